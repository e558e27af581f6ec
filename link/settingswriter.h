#pragma once

#include "settingsdiff.h"
#include "settingsimage.h"

#include <QObject>
#include <functional>

class DeviceExchanger;

// Writes the device settings of the link's image to the connected device as one block and, when
// asked, reads the model's settings back and compares them with what was sent: a device that
// answers "applied" but did not take every value is caught. The window, tarnctl and the production
// line write settings this way.
class SettingsWriter : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Verified,     // applied, and every setting read back as sent
        Applied,      // applied; not read back
        NotTaken,     // applied, but settings read back differ: differences()
        AccessDenied, // the device refused the block
        Failed,       // the device could not save the block
        LinkLost,     // the device went away before the write was done
    };
    Q_ENUM(Outcome)

    explicit SettingsWriter(DeviceExchanger& link, QObject* parent = nullptr);

    // How the block is sent and the settings are read back: the link's SaveSettings and
    // LoadSettings unless the owner drives them itself (to follow their progress).
    void setSteps(std::function<void()> send, std::function<void()> readBack);

    // Sends the block; with `verify`, the settings are read back once the device applied them.
    void start(bool verify);
    bool isRunning() const { return state != State::Idle; }
    // True between "applied" and the end of the read-back: the link's SettingsLoaded then
    // belongs to this write, and its owner hands it on with settingsRead().
    bool isReadingBack() const { return state == State::ReadingBack; }
    // The link read the settings: while reading back, they are compared with what was sent.
    void settingsRead();

    // What was sent, by setting ID, and what differed when read back (a: sent, b: read back).
    const SettingValues& sentSettings() const { return sent; }
    const SettingsImage& sentImage() const { return sentCopy; }
    const QList<SettingDifference>& differences() const { return notTaken; }

signals:
    // The device applied the block; the read-back follows when verifying.
    void applied();
    void finished(SettingsWriter::Outcome outcome);

private:
    enum class State
    {
        Idle,
        Writing,
        ReadingBack,
    };

    void answered(quint8 status);
    void finish(Outcome outcome);

    DeviceExchanger& link; // its image is the one written and read back
    std::function<void()> send;
    std::function<void()> readBack;
    State state = State::Idle;
    bool verify = false;
    SettingsImage sentCopy{};
    SettingValues sent;
    QList<SettingDifference> notTaken;
};
