#pragma once

#include "packet.h"

#include <QHash>
#include <QObject>
#include <QString>

class ActivityLog;
class DeviceExchanger;
class QLineEdit;
class QWidget;

// The device's command buttons, the access password and the meter-service operations it unlocks.
// Widgets are found once by object name under the root widget, which also parents the dialogs; the
// command buttons are wired here, from the command table. Commands need a connected device; those
// that destroy data on it ask first. It holds whether the device accepted the access password.
class CommandPanel : public QObject
{
    Q_OBJECT

public:
    CommandPanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent = nullptr);

    bool isPinAccepted() const { return pinAccepted; }
    // Commands sent and acknowledged are written here.
    void setActivityLog(ActivityLog* activity) { log = activity; }

public slots:
    // Runs what the command button with this object name does; other names are logged and ignored.
    void buttonClicked(const QString& objectName);
    void sendCommand(si_cmd_e command);
    void sendPassword();
    void togglePasswordEcho();
    // The device accepted the password: unlock the meter-service buttons.
    void pinCorrect();
    // Locks the meter-service buttons until the password is accepted again.
    void deviceDisconnected();
    void changeSerialNumber();
    void changeInspectionDate();

signals:
    // State values were changed locally; the state panel should repaint.
    void stateChanged();

private:
    bool confirm(const QString& question);
    void commandAcknowledged(int command);
    void showDeviceNotConnected() const;
    void addAllSensors(si_cmd_e command);
    void setMeterServiceEnabled(bool enabled);
    void showError(const QString& text) const;

    QWidget* root;
    DeviceExchanger* exchanger;
    QLineEdit* passwordEdit;
    QWidget* serialNumberButton;
    QWidget* inspectionDateButton;
    bool pinAccepted = false;
    ActivityLog* log = nullptr;
    QHash<int, QString> awaited; // commands sent, by code, with their names
};
