#include "commandpanel.h"

#include "deviceexchanger.h"
#include "mainwindowtr.h"
#include "meterdatedialog.h"
#include "serialnumberdialog.h"
#include "settingsimage.h"
#include "stateformatter.h"
#include "statelog.h"
#include "userprompts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum class Flow
{
    Immediate,
    ClearBlackBox,
    AddAllSensors
};

struct CommandButton
{
    const char* objectName;
    si_cmd_e command;
    Flow flow;
};

const CommandButton kCommandButtons[] = {
    {"RegisterButton", SI_CMD_NET_REGISTER, Flow::Immediate},
    {"DisconnectNetworkButton", SI_CMD_NET_DEREGISTER, Flow::Immediate},
    {"SendButton", SI_CMD_FORCE_MQTT, Flow::Immediate},
    {"AddbbDataButton", SI_CMD_ADD_BB_RECORD, Flow::Immediate},
    {"clearBBButton", SI_CMD_CLEAR_BB, Flow::ClearBlackBox},
    {"pulseReset1Button", SI_CMD_RESET_PULSE_1, Flow::Immediate},
    {"pulseReset2Button", SI_CMD_RESET_PULSE_2, Flow::Immediate},
    {"pulseReset3Button", SI_CMD_RESET_PULSE_3, Flow::Immediate},
    {"pulseReset4Button", SI_CMD_RESET_PULSE_4, Flow::Immediate},
    {"pulseReset5Button", SI_CMD_RESET_PULSE_5, Flow::Immediate},
    {"pulseReset6Button", SI_CMD_RESET_PULSE_6, Flow::Immediate},
    {"resetBlockButton", SI_CMD_LOCK_RESET, Flow::Immediate},
    {"modbusPollButton", SI_CMD_MODBUS_POLL, Flow::Immediate},
    {"addOneSesorsButton", SI_CMD_ONEWIRE_AUTO_ADD, Flow::Immediate},
    {"addAllSesorsButton", SI_CMD_ONEWIRE_ADD_ALL, Flow::AddAllSensors},
    {"OneWireDeleteAllSensorsBtn", SI_CMD_ONEWIRE_DELETE_ALL, Flow::Immediate},
};

} // namespace

CommandPanel::CommandPanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent)
    : QObject(parent), root(root), exchanger(exchanger),
      passwordEdit(root->findChild<QLineEdit*>(QStringLiteral("pswdLineEdit"))),
      serialNumberButton(root->findChild<QWidget*>(QStringLiteral("changeWmxSnBtn"))),
      inspectionDateButton(root->findChild<QWidget*>(QStringLiteral("changeWmxVerifBtn")))
{
    for (const CommandButton& button : kCommandButtons) {
        const QString name = QLatin1String(button.objectName);
        auto* widget = root->findChild<QPushButton*>(name);
        if (!widget) {
            qCWarning(lcState) << "Command button missing:" << button.objectName;
            continue;
        }
        connect(widget, &QPushButton::clicked, this, [this, name] { buttonClicked(name); });
    }
    if (!passwordEdit || !serialNumberButton || !inspectionDateButton)
        qCWarning(lcState) << "Password or meter-service widgets missing";
    setMeterServiceEnabled(false);
}

void CommandPanel::buttonClicked(const QString& objectName)
{
    for (const CommandButton& button : kCommandButtons) {
        if (objectName != QLatin1String(button.objectName))
            continue;
        switch (button.flow) {
        case Flow::Immediate:
            sendCommand(button.command);
            break;
        case Flow::ClearBlackBox:
            clearBlackBox(button.command);
            break;
        case Flow::AddAllSensors:
            addAllSensors(button.command);
            break;
        }
        return;
    }
    qCWarning(lcState) << "Not a command button:" << objectName;
}

void CommandPanel::sendCommand(si_cmd_e command)
{
    exchanger->SendCommand(command);
}

void CommandPanel::clearBlackBox(si_cmd_e command)
{
    const QMessageBox::StandardButton answer =
        userPrompts().ask(root, QMessageBox::Warning, MainWindowTr::tr("Warning"),
                          MainWindowTr::tr("Are you sure you want to clear the black box?"),
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    if (!exchanger->isConnected()) {
        userPrompts().showMessage(root, QMessageBox::Critical, MainWindowTr::tr("Error"),
                                  MainWindowTr::tr("Device not connected"));
        return;
    }
    sendCommand(command);
}

void CommandPanel::addAllSensors(si_cmd_e command)
{
    sendCommand(command);
    settingsImage.oneWireStatus = 1;
    emit stateChanged();
}

void CommandPanel::sendPassword()
{
    const QString text = passwordEdit ? passwordEdit->text() : QString();
    if (text.isEmpty()) {
        showError(MainWindowTr::tr("Password required"));
        return;
    }
    bool ok = false;
    const ushort password = text.toUShort(&ok, 16);
    if (!ok) {
        showError(MainWindowTr::tr("Wrong input"));
        return;
    }
    exchanger->sendPassword(password);
}

void CommandPanel::togglePasswordEcho()
{
    if (!passwordEdit)
        return;
    passwordEdit->setEchoMode(
        passwordEdit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void CommandPanel::pinCorrect()
{
    setMeterServiceEnabled(true);
    pinAccepted = true;
}

void CommandPanel::deviceDisconnected()
{
    setMeterServiceEnabled(false);
    pinAccepted = false;
}

void CommandPanel::changeSerialNumber()
{
    SerialNumberDialog dialog(root);
    dialog.setText(QString::number(settingsImage.meterSerialNumber));
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    bool ok = false;
    const uint serialNumber = dialog.text().toUInt(&ok, 10);
    if (!ok) {
        // An empty entry would otherwise write serial number 0 to the meter.
        showError(MainWindowTr::tr("Wrong input"));
        return;
    }
    settingsImage.meterSerialNumber = serialNumber;
    exchanger->clearQueue();
    exchanger->setParam(SettingId::meterSerialNumber);
    emit stateChanged();
}

void CommandPanel::changeInspectionDate()
{
    InspectionDateDialog dialog(root);
    const QDate stored = StateFormatter::inspectionDate(settingsImage);
    dialog.setDate(stored.isValid() ? stored : QDate::currentDate());
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    StateFormatter::setInspectionDate(settingsImage, dialog.date());
    exchanger->setParam(SettingId::meterInspectionDate);
    emit stateChanged();
}

void CommandPanel::setMeterServiceEnabled(bool enabled)
{
    for (QWidget* button : {serialNumberButton, inspectionDateButton}) {
        if (button)
            button->setEnabled(enabled);
    }
}

void CommandPanel::showError(const QString& text) const
{
    userPrompts().showNonModalMessage(root, QMessageBox::Critical, MainWindowTr::tr("Error"), text);
}
