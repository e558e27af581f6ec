#pragma once

#include <QObject>
#include <QString>

class ActivityLog;
class DeviceExchanger;
class SettingsTransfer;
class WindowStatus;

// Tells the engineer what happens to the device session: it writes the connection, the device's
// identity, settings transfers and their ends into the activity log, keeps the connection shown
// in the status bar, and shows the progress of a settings transfer there.
class SessionActivity : public QObject
{
    Q_OBJECT

public:
    SessionActivity(DeviceExchanger* exchanger, SettingsTransfer* transfer, ActivityLog* log,
                    WindowStatus* status, QObject* parent = nullptr);

    // The status bar's text for the connection, in the current language.
    QString connectionText() const;

public slots:
    // Re-applies the status bar's texts after a language switch.
    void retranslate();

private:
    void deviceConnected();
    void stateLoaded();
    void deviceDisconnected();
    void transferStarted();
    void transferProgressed();
    void transferFinished(int operation, bool completed);
    void firmwarePercent(int percent);
    QString deviceName() const;

    DeviceExchanger* exchanger;
    SettingsTransfer* transfer;
    ActivityLog* log;
    WindowStatus* status;
    bool connected = false;
    bool identified = false;
    QString firmwareMessage; // the firmware window's last text
    QString versionBefore;   // while a finished update waits for the device to come back
    bool firmwareUpdated = false;
};
