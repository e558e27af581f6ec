/*
 * Exercises the device page's command panel against a widget tree built by object name, a
 * DeviceExchanger and scripted prompts. Each test starts from cleared settings with default values
 * and the RX-A device type. It then presses a button or calls a panel slot and compares what was
 * queued on the exchanger, which prompts were raised and which fields were written into
 * settingsImage. Dialogs are answered through prompts.answer and prompts.dialogHandler, which must
 * be set before the action that raises them.
 */
#include "activitylog.h"
#include "commandpanel.h"
#include "exchangerhelpers.h"
#include "settingsimage.h"
#include "statepanel.h"
#include "testprompts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Object names of the buttons CommandForm creates; the data rows and panel->buttonClicked use
// these same strings.
const char* const kButtons[] = {"RegisterButton",     "DisconnectNetworkButton",
                                "SendButton",         "AddbbDataButton",
                                "clearBBButton",      "pulseReset1Button",
                                "pulseReset2Button",  "pulseReset3Button",
                                "pulseReset4Button",  "pulseReset5Button",
                                "pulseReset6Button",  "resetBlockButton",
                                "modbusPollButton",   "addOneSesorsButton",
                                "addAllSesorsButton", "OneWireDeleteAllSensorsBtn",
                                "sendPswdBtn",        "keldaPassVision",
                                "changeWmxSnBtn",     "changeWmxVerifBtn"};

using Queue = QList<QPair<int, int>>;

} // namespace

// The Device page's command, password and meter-service widgets, by name.
class CommandForm : public QWidget
{
public:
    // Creates a push button for each name in kButtons, then the password entry and the
    // inspection-date label, all as children that are later found by object name.
    CommandForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : kButtons) {
            auto* button = new QPushButton(QLatin1String(name), this);
            button->setObjectName(QLatin1String(name));
            layout->addWidget(button);
        }
        password = new QLineEdit(this);
        password->setObjectName(QStringLiteral("pswdLineEdit"));
        // Starts hidden, so passwordEchoToggles can check that the first toggle reveals the text.
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(password);
        auto* date = new QLabel(this);
        date->setObjectName(QStringLiteral("wmxVerifDate"));
        layout->addWidget(date);
    }

    // Returns null when no child has that object name.
    QWidget* button(const char* name) const { return findChild<QWidget*>(QLatin1String(name)); }

    QLineEdit* password;
};

// Each test function gets its own form, exchanger and panel from init, and every row of a
// data-driven test gets its own as well.
class TestCommandPanel : public QObject
{
    Q_OBJECT

private:
    ScopedTestPrompts prompts;
    CommandForm* form = nullptr;
    DeviceExchanger* exchanger = nullptr;
    CommandPanel* panel = nullptr;

private slots:
    // Builds fresh objects before every test function and data row, so queue contents and the pin
    // state do not carry over between rows.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = RXA;
        prompts.reset();
        form = new CommandForm;
        exchanger = new DeviceExchanger;
        panel = new CommandPanel(form, exchanger);
    }

    void cleanup()
    {
        // Prompts are checked while the panel still exists, before anything is deleted.
        prompts.verifyAllSeen();
        // The panel is deleted first because it was constructed on both the form and the
        // exchanger.
        delete panel;
        delete exchanger;
        delete form;
    }

    // Maps each button name to the command code expected on the queue;
    // commandWithoutADeviceIsRefused reuses these same rows.
    void buttonSendsItsCommand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("register") << "RegisterButton" << 19;
        QTest::newRow("deregister") << "DisconnectNetworkButton" << 20;
        QTest::newRow("send data") << "SendButton" << 12;
        QTest::newRow("compose") << "AddbbDataButton" << 17;
        QTest::newRow("reset 1") << "pulseReset1Button" << 4;
        QTest::newRow("reset 2") << "pulseReset2Button" << 5;
        QTest::newRow("reset 3") << "pulseReset3Button" << 6;
        QTest::newRow("reset 4") << "pulseReset4Button" << 7;
        QTest::newRow("reset 5") << "pulseReset5Button" << 38;
        QTest::newRow("reset 6") << "pulseReset6Button" << 39;
        QTest::newRow("lock reset") << "resetBlockButton" << 23;
        QTest::newRow("modbus poll") << "modbusPollButton" << 21;
        QTest::newRow("add one sensor") << "addOneSesorsButton" << 10;
        QTest::newRow("delete all sensors") << "OneWireDeleteAllSensorsBtn" << 11;
        QTest::newRow("add all sensors") << "addAllSesorsButton" << 37;
    }

    void buttonSendsItsCommand()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        // Connects first, because a disconnected exchanger refuses commands, as the next test
        // shows.
        connectExchanger(*exchanger, RXA);
        // Resetting a pulse counter loses its count: it asks first.
        const bool asks = button.startsWith(QLatin1String("pulseReset"));
        // Answering Ok lets the rows that ask go through to the send.
        if (asks)
            prompts.answer = QMessageBox::Ok;
        panel->buttonClicked(button);
        // Exactly one entry of the command kind is expected for each button.
        QCOMPARE(queued(*exchanger), (Queue{{code, KindCommand}}));
        // Buttons outside the pulse-reset group must not ask at all.
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question).size(), asks ? 1 : 0);
    }

    // Same buttons, but the exchanger is never connected.
    void commandWithoutADeviceIsRefused_data() { buttonSendsItsCommand_data(); }
    void commandWithoutADeviceIsRefused()
    {
        QFETCH(QString, button);
        QVERIFY(!exchanger->isConnected());
        // Answering Ok carries the rows that ask past their question, so every row reaches the
        // connection check.
        prompts.answer = QMessageBox::Ok;
        panel->buttonClicked(button);
        QVERIFY(queued(*exchanger).isEmpty());
        // Stays 0 even for the add-all-sensors row, which sets it to 1 when a device is connected.
        QCOMPARE(int(settingsImage.oneWireStatus), 0);
        const QList<TestPrompts::Prompt> boxes = prompts.ofKind(TestPrompts::Kind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text, QStringLiteral("Device not connected"));
        // The missing-device error is a modal box, unlike the password input errors.
        QVERIFY(boxes[0].modal);
    }

    // Counters 1 and 6 sit at the ends of the range, with codes 4 and 39 as in the button rows;
    // each is tried once confirmed and once cancelled.
    void pulseResetAsksFirst_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("answer");
        QTest::addColumn<Queue>("sent");
        QTest::newRow("1 confirmed") << 1 << int(QMessageBox::Ok) << Queue{{4, KindCommand}};
        QTest::newRow("1 cancelled") << 1 << int(QMessageBox::Cancel) << Queue{};
        QTest::newRow("6 confirmed") << 6 << int(QMessageBox::Ok) << Queue{{39, KindCommand}};
        QTest::newRow("6 cancelled") << 6 << int(QMessageBox::Cancel) << Queue{};
    }
    void pulseResetAsksFirst()
    {
        QFETCH(int, counter);
        QFETCH(int, answer);
        QFETCH(Queue, sent);
        // A local log attached to the panel; it lives to the end of the function, past every emit
        // below.
        ActivityLog log;
        panel->setActivityLog(&log);
        connectExchanger(*exchanger, RXA);
        prompts.answer = QMessageBox::StandardButton(answer);

        panel->buttonClicked(QStringLiteral("pulseReset%1Button").arg(counter));

        const QList<TestPrompts::Prompt> questions = prompts.ofKind(TestPrompts::Kind::Question);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QStringLiteral("Warning"));
        QCOMPARE(questions[0].text, QStringLiteral("Are you sure you want to reset pulse counter "
                                                   "%1? Its count is lost.")
                                        .arg(counter));
        QCOMPARE(questions[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(questions[0].defaultButton, QMessageBox::Cancel);
        QCOMPARE(queued(*exchanger), sent);
        // A cancelled reset must leave the log empty as well as the queue.
        if (sent.isEmpty()) {
            QVERIFY(log.entries().isEmpty());
            return;
        }
        // The log tells that it went out, and that the device took it.
        const QString name = QStringLiteral("Reset pulse counter %1").arg(counter);
        QCOMPARE(log.entries().size(), 1);
        QCOMPARE(log.entries()[0].text, QString::fromUtf8("Command \u201c%1\u201d sent").arg(name));
        // Acknowledges the code that was actually queued, taken from the expected queue.
        emit exchanger->CommandAcknowledged(sent.first().first);
        QCOMPARE(log.entries().size(), 2);
        QCOMPARE(log.entries()[1].outcome, ActivityLog::Outcome::Success);
        QCOMPARE(log.entries()[1].text,
                 QString::fromUtf8("Command \u201c%1\u201d acknowledged").arg(name));
        // An acknowledgement nobody waits for (the line's own commands) is not logged.
        emit exchanger->CommandAcknowledged(SI_CMD_WMX_BEFORE_COMMAND);
        QCOMPARE(log.entries().size(), 2);
    }

    // sendCommand takes a command constant directly rather than a button name; 16 is the code the
    // queue is expected to hold.
    void pollConnectedMeters()
    {
        connectExchanger(*exchanger, RXA);
        panel->sendCommand(SI_CMD_POLL_METERS);
        QCOMPARE(queued(*exchanger), (Queue{{16, KindCommand}}));
    }

    // sendPswdBtn is a real button name, but buttonClicked is expected to queue nothing for it;
    // the password goes out through sendPassword, which is tested below.
    void unknownButtonSendsNothing()
    {
        panel->buttonClicked(QStringLiteral("sendPswdBtn"));
        QVERIFY(queued(*exchanger).isEmpty());
    }

    void addAllSensorsMarksStatusAndRepaints()
    {
        connectExchanger(*exchanger, RXA);
        // stateChanged is the repaint signal; inspectionDate connects it to
        // StatePanel::UpdateStateWidgets.
        QSignalSpy repaint(panel, &CommandPanel::stateChanged);
        panel->buttonClicked(QStringLiteral("addAllSesorsButton"));
        // Status 1 is expected once the command has been queued while connected.
        QCOMPARE(int(settingsImage.oneWireStatus), 1);
        QCOMPARE(repaint.count(), 1);
    }

    // The question comes before the connection check: both disconnected rows are still asked, and
    // only the one answered Ok reaches the Device not connected error; 22 is the expected code
    // when confirmed.
    void clearBlackBox_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<Queue>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("confirmed")
            << true << int(QMessageBox::Ok) << Queue{{22, KindCommand}} << QString();
        QTest::newRow("cancelled") << true << int(QMessageBox::Cancel) << Queue{} << QString();
        QTest::newRow("disconnected")
            << false << int(QMessageBox::Ok) << Queue{} << "Device not connected";
        QTest::newRow("disconnected, cancelled")
            << false << int(QMessageBox::Cancel) << Queue{} << QString();
    }

    void clearBlackBox()
    {
        QFETCH(bool, connected);
        QFETCH(int, answer);
        QFETCH(Queue, sent);
        QFETCH(QString, error);
        if (connected)
            connectExchanger(*exchanger, RXA);
        prompts.answer = QMessageBox::StandardButton(answer);

        panel->buttonClicked(QStringLiteral("clearBBButton"));

        // Exactly one question is expected, whatever the connection or the answer.
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question).size(), 1);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].title, QStringLiteral("Warning"));
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].text,
                 QStringLiteral("Are you sure you want to clear the black box?"));
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].buttons,
                 QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].defaultButton, QMessageBox::Cancel);
        QCOMPARE(queued(*exchanger), sent);
        // Confirmed and cancelled rows alike must raise no message box.
        if (error.isEmpty()) {
            QVERIFY(prompts.ofKind(TestPrompts::Kind::Message).isEmpty());
        } else {
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message).size(), 1);
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].title, QStringLiteral("Error"));
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].text, error);
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].icon, QMessageBox::Critical);
            QVERIFY(prompts.ofKind(TestPrompts::Kind::Message)[0].modal);
        }
    }

    // Typed text is read as hexadecimal: 00FF gives 255, FFFF gives 65535, beef gives 0xBEEF in
    // lower case too, and a single 0 gives 0; each value is queued with the password kind.
    void password_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Queue>("sent");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("connected");
        QTest::newRow("00FF") << "00FF" << Queue{{255, KindPassword}} << QString() << true;
        QTest::newRow("FFFF") << "FFFF" << Queue{{65535, KindPassword}} << QString() << true;
        QTest::newRow("lower case") << "beef" << Queue{{0xBEEF, KindPassword}} << QString() << true;
        QTest::newRow("0") << "0" << Queue{{0, KindPassword}} << QString() << true;
        // G is not a hex digit, so nothing is sent and a Wrong input error is shown.
        QTest::newRow("G1") << "G1" << Queue{} << "Wrong input" << true;
        QTest::newRow("empty") << "" << Queue{} << "Password required" << true;
        // A valid password with no device is refused with the modal connection error.
        QTest::newRow("no device") << "00FF" << Queue{} << "Device not connected" << false;
    }

    void password()
    {
        QFETCH(QString, typed);
        QFETCH(Queue, sent);
        QFETCH(QString, error);
        QFETCH(bool, connected);
        if (connected)
            connectExchanger(*exchanger, RXA);
        form->password->setText(typed);

        panel->sendPassword();

        QCOMPARE(queued(*exchanger), sent);
        if (error.isEmpty()) {
            QVERIFY(prompts.ofKind(TestPrompts::Kind::Message).isEmpty());
        } else {
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message).size(), 1);
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].title, QStringLiteral("Error"));
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].text, error);
            // Input errors stay beside the entry; a missing device is the window's modal box.
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].modal, !connected);
        }
    }

    // Starts from Password, as set in CommandForm, so two toggles lead back to it.
    void passwordEchoToggles()
    {
        panel->togglePasswordEcho();
        QCOMPARE(form->password->echoMode(), QLineEdit::Normal);
        panel->togglePasswordEcho();
        QCOMPARE(form->password->echoMode(), QLineEdit::Password);
    }

    // QPushButton is created enabled, so the disabled start must come from the panel; pinCorrect
    // unlocks both buttons, and deviceDisconnected locks them again and clears isPinAccepted.
    void meterServiceLockedUntilPinAndAfterDisconnect()
    {
        QWidget* serial = form->button("changeWmxSnBtn");
        QWidget* date = form->button("changeWmxVerifBtn");
        QVERIFY(!serial->isEnabled());
        QVERIFY(!date->isEnabled());
        QVERIFY(!panel->isPinAccepted());

        panel->pinCorrect();
        QVERIFY(serial->isEnabled());
        QVERIFY(date->isEnabled());
        QVERIFY(panel->isPinAccepted());

        panel->deviceDisconnected();
        QVERIFY(!serial->isEnabled());
        QVERIFY(!date->isEnabled());
        QVERIFY(!panel->isPinAccepted());

        // A new connection alone does not unlock them.
        connectExchanger(*exchanger, WQ);
        QVERIFY(!serial->isEnabled());
        panel->pinCorrect();
        QVERIFY(serial->isEnabled());
    }

    // Same locking as above, driven by the exchanger's signals instead of direct slot calls.
    void pinFromTheLinkUnlocks()
    {
        connect(exchanger, &DeviceExchanger::correctPin, panel, &CommandPanel::pinCorrect);
        connect(exchanger, &DeviceExchanger::DeviceDisconnected, panel,
                &CommandPanel::deviceDisconnected);
        emit exchanger->correctPin();
        QVERIFY(form->button("changeWmxSnBtn")->isEnabled());
        // Disconnect is expected to emit DeviceDisconnected, which the connection above routes to
        // the panel.
        exchanger->Disconnect();
        QVERIFY(!form->button("changeWmxSnBtn")->isEnabled());
    }

    // A StatePanel on the same form repaints wmxVerifDate whenever the command panel emits
    // stateChanged.
    void inspectionDate()
    {
        StatePanel state(form, exchanger);
        connect(panel, &CommandPanel::stateChanged, &state, &StatePanel::UpdateStateWidgets);
        // Acts as the user: picks 15 March 2031 in the dialog's date edit and accepts.
        prompts.dialogHandler = [](QDialog* dialog) {
            dialog->findChild<QDateEdit*>()->setDate(QDate(2031, 3, 15));
            return int(QDialog::Accepted);
        };

        panel->changeInspectionDate();

        // The year is stored as an offset from 2020, so 2031 becomes 11; month 3 and day 15 are
        // stored as they are.
        QCOMPARE(int(settingsImage.meterInspectionDate[0]), 11);
        QCOMPARE(int(settingsImage.meterInspectionDate[1]), 3);
        QCOMPARE(int(settingsImage.meterInspectionDate[2]), 15);
        QCOMPARE(queued(*exchanger), (Queue{{1100, KindSetParam}}));
        // The label shows day.month.year with zero padding, repainted through stateChanged.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("wmxVerifDate"))->text(),
                 QStringLiteral("15.03.2031"));
    }

    // Reads the dialog's range and starting date, then rejects the dialog.
    void inspectionDateDialogLimits()
    {
        QDate minimum, maximum, shown;
        // A stored 5, 12, 31 stands for 31 December 2025 under the 2020 offset.
        settingsImage.meterInspectionDate[0] = 5;
        settingsImage.meterInspectionDate[1] = 12;
        settingsImage.meterInspectionDate[2] = 31;
        // Captures by reference; the handler runs inside changeInspectionDate, while these locals
        // still exist.
        prompts.dialogHandler = [&](QDialog* dialog) {
            auto* edit = dialog->findChild<QDateEdit*>();
            minimum = edit->minimumDate();
            maximum = edit->maximumDate();
            shown = edit->date();
            return int(QDialog::Rejected);
        };
        panel->changeInspectionDate();
        QCOMPARE(minimum, QDate(2020, 1, 1));
        QCOMPARE(maximum, QDate(2254, 1, 1));
        QCOMPARE(shown, QDate(2025, 12, 31));
        // Rejecting sends nothing and keeps the stored year offset of 5.
        QVERIFY(queued(*exchanger).isEmpty());
        QCOMPARE(int(settingsImage.meterInspectionDate[0]), 5);
    }

    // An accepted number is stored and only the set-parameter write is queued; the rejected and
    // empty rows keep 42 and leave the earlier queued command in place, and the empty row also
    // shows Wrong input.
    void serialNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<Queue>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted") << "12345678" << int(QDialog::Accepted) << 12345678u
                                  << Queue{{1099, KindSetParam}} << QString();
        QTest::newRow("rejected") << "12345678" << int(QDialog::Rejected) << 42u
                                  << Queue{{12, KindCommand}} << QString();
        QTest::newRow("empty") << "" << int(QDialog::Accepted) << 42u << Queue{{12, KindCommand}}
                               << "Wrong input";
    }

    void serialNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(uint, stored);
        QFETCH(Queue, sent);
        QFETCH(QString, error);
        // The dialog is expected to prefill from this stored value.
        settingsImage.meterSerialNumber = 42;
        // Something already waiting in the queue is dropped before the write.
        exchanger->SendCommand(SI_CMD_FORCE_MQTT);
        QSignalSpy repaint(panel, &CommandPanel::stateChanged);
        QString prefilled;
        int maxLength = 0;
        // Records what the dialog offered, then types the row's text and returns the row's result.
        prompts.dialogHandler = [&](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            prefilled = edit->text();
            maxLength = edit->maxLength();
            edit->setText(typed);
            return result;
        };

        panel->changeSerialNumber();

        QCOMPARE(prefilled, QStringLiteral("42"));
        // The entry allows at most 8 characters, the length of 12345678.
        QCOMPARE(maxLength, 8);
        QCOMPARE(uint(settingsImage.meterSerialNumber), stored);
        QCOMPARE(queued(*exchanger), sent);
        // A repaint is expected only when the write was queued; every row has at least one queued
        // entry, so first() always has something to read.
        QCOMPARE(repaint.count(), sent.first().first == 1099 ? 1 : 0);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message).size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].text, error);
    }
};

// QTEST_MAIN generates main() for this class, and the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestCommandPanel)
#include "tst_commandpanel.moc"
