#pragma once

#include "settingsdiff.h"
#include "settingsimage.h"

#include <QObject>
#include <QString>
#include <optional>

// What the device holds, as last read from it (or written to it and read back), beside the
// editor's settings in the image: the changes not yet applied to the device, and the way back to
// the device's values.
class UnappliedChanges : public QObject
{
    Q_OBJECT

public:
    explicit UnappliedChanges(QObject* parent = nullptr);

    // The image's device settings are what the device holds (read from it just now).
    void deviceRead();
    // `device` is what the device holds (read back after a write).
    void setDeviceSettings(const SettingsImage& device);
    // Another device is connected (its IMEI differs from the one read): nothing is known of it.
    void deviceIdentified(const QString& imei);

    bool knowsDevice() const { return device.has_value(); }
    // What the device holds; nullptr while nothing was read.
    const SettingsImage* deviceSettings() const { return device ? &*device : nullptr; }

    // The device's settings (a) against the editor's (b), for the selected model; empty while
    // nothing was read.
    SettingsComparison changes() const;
    int count() const { return shownCount; }

    // The editor's device settings go back to what the device holds; false while nothing was
    // read.
    bool revert();

    // Counts again after an edit, a load or a relayout; countChanged() when the count moved.
    void update();

signals:
    void countChanged(int count);
    // What the device holds was read, or is no longer known.
    void deviceSettingsChanged();

private:
    std::optional<SettingsImage> device;
    QString deviceImei;
    int shownCount = 0;
};
