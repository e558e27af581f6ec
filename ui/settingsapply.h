#pragma once

#include "settingswriter.h"

#include <QObject>
#include <QString>
#include <functional>

class ActivityLog;
class DeviceExchanger;
class QWidget;
class SettingsTransfer;
class UnappliedChanges;
class WindowStatus;

// What " Apply settings" does once the editor may be written: the review of what will change on
// the device, the write, and the check that the device took every value (the settings are read
// back and compared with what was sent). "Settings written and verified" goes to the activity log
// and the status bar; what the device did not take is listed in an error box and stays in the
// editor as unapplied changes.
class SettingsApply : public QObject
{
    Q_OBJECT

public:
    struct Window
    {
        QWidget* dialogParent;
        SettingsTransfer* transfer;
        UnappliedChanges* changes;
        ActivityLog* log;
        WindowStatus* status;
        std::function<void()> sendBlock;            // the window's saveSettings signal
        std::function<QString(uint16_t id)> pageOf; // where a setting is edited
    };

    SettingsApply(DeviceExchanger& link, const Window& window, QObject* parent = nullptr);

    // Whether the review comes before a write (the settings.cfg key "reviewBeforeWrite").
    void setReviewEnabled(bool on) { reviewEnabled = on; }
    bool isReviewEnabled() const { return reviewEnabled; }

    // The review (unless it is turned off), then the write and its check.
    void apply();
    // The unapplied changes in the review dialog, to look at; the review can be turned on or off
    // there.
    void showChanges();

    const SettingsWriter& lastWrite() const { return writer; }

    // The link read the settings: true when that was this write's read-back, handled here.
    bool takeReadBack();

signals:
    // Every write from the window ends here, once, whatever its outcome; lastWrite() holds what
    // was sent and, when the device did not take everything, what differed on reading back.
    void writeFinished(SettingsWriter::Outcome outcome);
    void reviewEnabledChanged(bool on);
    // The editor's settings changed under the editors (values the device did not take were put
    // back): they are to be shown again.
    void editorChanged();

private:
    bool review();
    void reportNotTaken();
    void finished(SettingsWriter::Outcome outcome);

    SettingsWriter writer;
    Window window;
    bool reviewEnabled = true;
};
