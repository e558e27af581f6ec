/*
 * Wires the command buttons found under the root widget to device commands and runs the password
 * and meter-service actions. A table maps each button's object name to a command and a flow: sent
 * at once, sent after a confirmation, or the add-all case that also sets the 1-Wire status in the
 * settings image. Sent commands are remembered by code in awaited until the exchanger acknowledges
 * them, so acknowledgements are logged only for commands sent from here; a disconnect forgets
 * them. The serial-number and inspection-date buttons stay disabled from construction until
 * pinCorrect() and again after deviceDisconnected().
 */
#include "commandpanel.h"

#include "activitylog.h"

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
#include <QRegularExpression>

namespace {

// How a click turns into a command.
enum class Flow
{
    Immediate,
    Confirmed, // asks first: the command destroys data on the device
    AddAllSensors
};

// One command button: the object name links the widget to its command; name and question are
// untranslated source texts, translated where they are used.
struct CommandButton
{
    const char* objectName;
    si_cmd_e command;
    Flow flow;
    const char* name;     // for the activity log
    const char* question; // of a confirmed command
};

// Shared by all six pulse resets; question() fills %1 with the counter's digit.
const char kResetQuestion[] = QT_TRANSLATE_NOOP(
    "MainWindow", "Are you sure you want to reset pulse counter %1? Its count is lost.");

const CommandButton kCommandButtons[] = {
    {"RegisterButton", SI_CMD_NET_REGISTER, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Register in the network"), nullptr},
    {"DisconnectNetworkButton", SI_CMD_NET_DEREGISTER, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Disconnect from the network"), nullptr},
    {"SendButton", SI_CMD_FORCE_MQTT, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Send data now"), nullptr},
    {"AddbbDataButton", SI_CMD_ADD_BB_RECORD, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Compose a black-box record"), nullptr},
    {"clearBBButton", SI_CMD_CLEAR_BB, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Clear the black box"),
     QT_TRANSLATE_NOOP("MainWindow", "Are you sure you want to clear the black box?")},
    {"pulseReset1Button", SI_CMD_RESET_PULSE_1, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 1"), kResetQuestion},
    {"pulseReset2Button", SI_CMD_RESET_PULSE_2, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 2"), kResetQuestion},
    {"pulseReset3Button", SI_CMD_RESET_PULSE_3, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 3"), kResetQuestion},
    {"pulseReset4Button", SI_CMD_RESET_PULSE_4, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 4"), kResetQuestion},
    {"pulseReset5Button", SI_CMD_RESET_PULSE_5, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 5"), kResetQuestion},
    {"pulseReset6Button", SI_CMD_RESET_PULSE_6, Flow::Confirmed,
     QT_TRANSLATE_NOOP("MainWindow", "Reset pulse counter 6"), kResetQuestion},
    {"resetBlockButton", SI_CMD_LOCK_RESET, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Lock reset"), nullptr},
    {"modbusPollButton", SI_CMD_MODBUS_POLL, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "ModBus poll"), nullptr},
    {"addOneSesorsButton", SI_CMD_ONEWIRE_AUTO_ADD, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Add one 1-Wire sensor"), nullptr},
    {"addAllSesorsButton", SI_CMD_ONEWIRE_ADD_ALL, Flow::AddAllSensors,
     QT_TRANSLATE_NOOP("MainWindow", "Add all 1-Wire sensors"), nullptr},
    {"OneWireDeleteAllSensorsBtn", SI_CMD_ONEWIRE_DELETE_ALL, Flow::Immediate,
     QT_TRANSLATE_NOOP("MainWindow", "Delete all 1-Wire sensors"), nullptr},
};

// The first row with the command, or nullptr; sendCommand then logs the command's number instead
// of a name.
const CommandButton* findCommand(si_cmd_e command)
{
    for (const CommandButton& button : kCommandButtons) {
        if (button.command == command)
            return &button;
    }
    return nullptr;
}

// A reset question names its counter: the digit the button's name carries.
QString question(const CommandButton& button)
{
    // A question without %1 is returned as translated.
    const QString text = MainWindowTr::tr(button.question);
    if (!text.contains(QLatin1String("%1")))
        return text;
    const QString name = QLatin1String(button.objectName);
    // Example: "pulseReset3Button" gives "3", the first digit found in the object name.
    return text.arg(name.mid(name.indexOf(QRegularExpression(QStringLiteral("\\d"))), 1));
}

} // namespace

CommandPanel::CommandPanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent)
    : QObject(parent), root(root), exchanger(exchanger),
      passwordEdit(root->findChild<QLineEdit*>(QStringLiteral("pswdLineEdit"))),
      serialNumberButton(root->findChild<QWidget*>(QStringLiteral("changeWmxSnBtn"))),
      inspectionDateButton(root->findChild<QWidget*>(QStringLiteral("changeWmxVerifBtn")))
{
    // A missing button is only logged; the other buttons are still connected.
    for (const CommandButton& button : kCommandButtons) {
        const QString name = QLatin1String(button.objectName);
        auto* widget = root->findChild<QPushButton*>(name);
        if (!widget) {
            qCWarning(lcState) << "Command button missing:" << button.objectName;
            continue;
        }
        // The handler captures the object name, and buttonClicked looks the row up again by it.
        connect(widget, &QPushButton::clicked, this, [this, name] { buttonClicked(name); });
    }
    connect(exchanger, &DeviceExchanger::CommandAcknowledged, this,
            &CommandPanel::commandAcknowledged);
    // Each of these three widgets may be null, and the methods that use them check before touching
    // them.
    if (!passwordEdit || !serialNumberButton || !inspectionDateButton)
        qCWarning(lcState) << "Password or meter-service widgets missing";
    // The meter-service buttons start disabled and are enabled only by pinCorrect().
    setMeterServiceEnabled(false);
}

void CommandPanel::buttonClicked(const QString& objectName)
{
    // The first row whose object name matches decides the flow; an unknown name falls through to
    // the warning.
    for (const CommandButton& button : kCommandButtons) {
        if (objectName != QLatin1String(button.objectName))
            continue;
        switch (button.flow) {
        case Flow::Immediate:
            sendCommand(button.command);
            break;
        case Flow::Confirmed:
            if (confirm(question(button)))
                sendCommand(button.command);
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
    // Without a connection nothing is sent or remembered, and the user gets an error.
    if (!exchanger->isConnected()) {
        showDeviceNotConnected();
        return;
    }
    exchanger->SendCommand(command);
    const CommandButton* button = findCommand(command);
    const QString name = button ? MainWindowTr::tr(button->name) : QString::number(command);
    // Remembered under the command code until the acknowledgement for it arrives.
    awaited.insert(command, name);
    if (log)
        log->info(MainWindowTr::tr("Command \u201c%1\u201d sent").arg(name));
}

void CommandPanel::commandAcknowledged(int command)
{
    // take removes the entry; an acknowledgement for a command not awaited gives an empty name and
    // is not logged.
    const QString name = awaited.take(command);
    if (log && !name.isEmpty())
        log->success(MainWindowTr::tr("Command \u201c%1\u201d acknowledged").arg(name));
}

bool CommandPanel::confirm(const QString& question)
{
    const QMessageBox::StandardButton answer =
        userPrompts().ask(root, QMessageBox::Warning, MainWindowTr::tr("Warning"), question,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Ok;
}

void CommandPanel::showDeviceNotConnected() const
{
    userPrompts().showMessage(root, QMessageBox::Critical, MainWindowTr::tr("Error"),
                              MainWindowTr::tr("Device not connected"));
}

void CommandPanel::addAllSensors(si_cmd_e command)
{
    // Checked here as well as in sendCommand, so the 1-Wire status is set only when the command is
    // actually sent.
    if (!exchanger->isConnected()) {
        showDeviceNotConnected();
        return;
    }
    sendCommand(command);
    // The status in the image is set to 1 at once, without waiting for the device, and announced
    // through stateChanged.
    settingsImage.oneWireStatus = 1;
    emit stateChanged();
}

void CommandPanel::sendPassword()
{
    // A missing edit counts as an empty entry.
    const QString text = passwordEdit ? passwordEdit->text() : QString();
    if (text.isEmpty()) {
        showError(MainWindowTr::tr("Password required"));
        return;
    }
    bool ok = false;
    // Read as hexadecimal: "FF" gives 255, while non-hex characters or a value above FFFF fail as
    // wrong input.
    const ushort password = text.toUShort(&ok, 16);
    if (!ok) {
        showError(MainWindowTr::tr("Wrong input"));
        return;
    }
    // The entry is checked before the connection, so bad input is reported even with no device.
    if (!exchanger->isConnected()) {
        showDeviceNotConnected();
        return;
    }
    exchanger->sendPassword(password);
    // The password itself never goes to the log.
    if (log)
        log->info(MainWindowTr::tr("Access password sent"));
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
    // Commands still awaited are forgotten, so a late acknowledgement after a reconnect is not
    // logged.
    awaited.clear();
}

void CommandPanel::changeSerialNumber()
{
    SerialNumberDialog dialog(root);
    // The dialog starts with the stored serial number in decimal, the base it is read back in.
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
    // The exchanger's queue is cleared before the serial number is queued for writing.
    exchanger->clearQueue();
    exchanger->setParam(SettingId::meterSerialNumber);
    emit stateChanged();
}

void CommandPanel::changeInspectionDate()
{
    InspectionDateDialog dialog(root);
    const QDate stored = StateFormatter::inspectionDate(settingsImage);
    // An invalid stored date falls back to today's date.
    dialog.setDate(stored.isValid() ? stored : QDate::currentDate());
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    StateFormatter::setInspectionDate(settingsImage, dialog.date());
    // Unlike the serial number, this write does not clear the queue first.
    exchanger->setParam(SettingId::meterInspectionDate);
    emit stateChanged();
}

void CommandPanel::setMeterServiceEnabled(bool enabled)
{
    // Either button may be missing; a null one is skipped.
    for (QWidget* button : {serialNumberButton, inspectionDateButton}) {
        if (button)
            button->setEnabled(enabled);
    }
}

void CommandPanel::showError(const QString& text) const
{
    // Non-modal, unlike the other messages here, so an input error does not hold up the window.
    userPrompts().showNonModalMessage(root, QMessageBox::Critical, MainWindowTr::tr("Error"), text);
}
