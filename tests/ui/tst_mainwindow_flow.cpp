// The window's connection flow against an emulated device on a pseudo-terminal.
#include "windowfixture.h"

#include "deniedaccess.h"
#include "helpmenu.h"
#include "runlog.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "linktimings.h"
#include "mainwindow.h"
#include "portdiscovery.h"
#include "settingregistry.h"
#include "settingsimage.h"
#include "settingstransfer.h"
#include "windowtimings.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {

// Upper bound in milliseconds for each QTRY wait below; the paced settings read and the write with
// its read-back multiply it by 4 and 8.
constexpr int kWaitMs = 8000;
// Exact text of the prompt the window shows when Apply is pressed without settings it may write;
// the tests match it with hasText, so it must follow the window's wording.
const QString kRefusal = QStringLiteral("No settings specified. Read the settings before saving!");

// The name QSerialPort reports for a device path.
QString portNameOf(QString path)
{
    // Only a leading /dev/ is cut, so /dev/pts/3 becomes pts/3 and any other path is returned
    // unchanged; the argument is taken by value because QString::remove edits in place.
    return path.remove(QRegularExpression(QStringLiteral("^/dev/")));
}

} // namespace

// init gives each slot a fresh emulator, port lister and window, and cleanup removes them again;
// windowTimings and linkTimings are process-wide, so a value one slot sets stays for the later
// slots unless that slot puts it back.
class TestMainWindowFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectJumpsToTheDeviceModelAndPolls();
    void applyRefusedAfterAModelChangeUntilReconnect();
    void settingsReadAndAppliedToTheDevice();
    void waterMeterConnectsThroughTheChosenPort();
    void otherModelsIgnoreTheChosenPort();
    void debugTextReachesTheConsoles();
    void chattyDeviceKeepsThePollRhythm();
    void settingsTransferShowsProgressAndRunsOnce();
    void unpluggedDeviceLeavesGreyedValues();
    void firmwareUpdateReconnectsAndShowsTheNewVersion();
    void portWithoutPermissionSaysHowToGetAccess();
    void diagnosticReportFromTheHelpMenu();

private:
    // Clicks Connect and waits up to kWaitMs for the window to report a connection; when the wait
    // runs out the failure is recorded here and the calling slot goes on to its next check.
    void connectWindow();

    // Reset in cleanup only after the fixture, so the window is gone before the emulated device it
    // talks to.
    std::unique_ptr<DeviceEmulator> emulator;
    std::unique_ptr<WindowFixture> fixture;
};

void TestMainWindowFlow::initTestCase()
{
    // A short state poll for the whole run; checks that wait for a few polls read
    // windowTimings().statePoll back rather than repeating 300.
    windowTimings().statePoll = 300;
}

void TestMainWindowFlow::init()
{
    // The emulator identifies as model 33, the number the selector is compared with after
    // connecting.
    emulator = std::make_unique<DeviceEmulator>(33);
    QVERIFY(emulator->start());
    // The emulator's pseudo-terminal as a port candidate; it is listed behind the decoy, so a
    // lookup that took the first listed port would reach /dev/null-port instead.
    const PortCandidate port = devicePort(emulator->slavePath());
    // A decoy port first: the chosen port and the USB identity are what count.
    PortCandidate decoy;
    decoy.portName = decoy.systemLocation = QStringLiteral("/dev/null-port");
    // The lambda holds copies of both candidates, so it stays valid after init returns.
    setPortLister([port, decoy] { return QList<PortCandidate>{decoy, port}; });
    fixture = std::make_unique<WindowFixture>();
    // Writes and loads go on past the review of what they change.
    fixture->answerReviews();
    // Every prompt and log text compared below is English, so the language is fixed before any
    // test runs.
    fixture->selectLanguage(QStringLiteral("English"));
}

void TestMainWindowFlow::cleanup()
{
    fixture.reset();
    // A default PortLister replaces the test lister before the emulator whose port it describes is
    // destroyed.
    setPortLister(PortLister());
    emulator.reset();
}

void TestMainWindowFlow::connectWindow()
{
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture->window()->isDeviceConnected(), kWaitMs);
}

void TestMainWindowFlow::connectJumpsToTheDeviceModelAndPolls()
{
    MainWindow* w = fixture->window();
    // The spy is attached before connecting so the first state answer, sent at once, is counted
    // too.
    QSignalSpy states(w->deviceExchanger(), &DeviceExchanger::StateLoaded);
    fixture->selectModel(32);
    connectWindow();
    // Model 32 was selected but the device answered as 33: the selector follows the device, and
    // the window records the change.
    QCOMPARE(int(fixture->selectedModel()), 33);
    QVERIFY(!fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("DisconnectFromDeviceBtn"))->isEnabled());
    QVERIFY(w->isDeviceChanged());
    // While connected only the state timer runs; after the disconnect below the two timers swap
    // back.
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("portsTimer"))->isActive());
    QVERIFY(w->findChild<QTimer*>(QStringLiteral("stateTimer"))->isActive());
    // The first state request goes at once, the timer repeats it.
    QTRY_VERIFY_WITH_TIMEOUT(states.count() >= 2, kWaitMs);
    // The Modbus page button is shown for the connected model.
    QVERIFY(!fixture->find(QStringLiteral("ModBusSettingsButton"))->isHidden());

    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->isDeviceConnected(), kWaitMs);
    QVERIFY(fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("DisconnectFromDeviceBtn"))->isEnabled());
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("stateTimer"))->isActive());
    QVERIFY(w->findChild<QTimer*>(QStringLiteral("portsTimer"))->isActive());
}

void TestMainWindowFlow::applyRefusedAfterAModelChangeUntilReconnect()
{
    MainWindow* w = fixture->window();
    // Model 35 is selected against a device that answers as 33, so this connection counts as a
    // model change.
    fixture->selectModel(35);
    connectWindow();
    // Attached after connecting, so the count is that of the one read started by the click.
    QSignalSpy loaded(w->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
    // State polls keep identifying the device; the refusal holds all the same.
    QTest::qWait(3 * windowTimings().statePoll);
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // With the model changed, Apply only shows the refusal, even though settings are loaded.
    QVERIFY(fixture->prompts().hasText(kRefusal));
    // No block reached the emulator: the refusal stops the write itself, not only its success
    // message.
    QCOMPARE(emulator->settingsBlocksStored(), 0);

    // The second connect finds the same model: writing is allowed again.
    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->isDeviceConnected(), kWaitMs);
    connectWindow();
    // The selector now holds the model the device reported, so this connection is no change and
    // saving is allowed.
    QVERIFY(!w->isDeviceChanged());
    QVERIFY(w->checkSettingsReadyToSave());
}

void TestMainWindowFlow::settingsReadAndAppliedToTheDevice()
{
    MainWindow* w = fixture->window();
    fixture->selectModel(33);
    connectWindow();
    // The selected model matches the device, so the only thing that blocks Apply below is that
    // nothing has been read yet.
    QVERIFY(!w->isDeviceChanged());
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QVERIFY(fixture->prompts().hasText(kRefusal)); // nothing read yet
    QSignalSpy loaded(w->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
    QVERIFY(w->areSettingsLoaded());
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // One Apply stores exactly one settings block on the device.
    QTRY_COMPARE_WITH_TIMEOUT(emulator->settingsBlocksStored(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(fixture->logged(ActivityLog::Outcome::Success)
                                 .contains(QStringLiteral("Device settings applied")),
                             kWaitMs);
}

void TestMainWindowFlow::waterMeterConnectsThroughTheChosenPort()
{
    // Emulator and selector are set to the same model 36, so the port choice is the only thing
    // under test.
    emulator->setModel(36);
    fixture->selectModel(36);
    auto* ports = fixture->find<QComboBox>(QStringLiteral("deviceCom"));
    QVERIFY(!ports->isHidden());
    // Two entries: the decoy and the emulator's port listed by init.
    QCOMPARE(ports->count(), 2);
    // The combo lists ports by their system path, so the emulator's entry is found by its slave
    // path.
    ports->setCurrentIndex(ports->findText(emulator->slavePath()));
    connectWindow();
    // The exchanger reports the port name without /dev/, hence portNameOf.
    QCOMPARE(fixture->window()->deviceExchanger()->portName(), portNameOf(emulator->slavePath()));
    QCOMPARE(int(fixture->selectedModel()), 36);
}

void TestMainWindowFlow::otherModelsIgnoreTheChosenPort()
{
    fixture->selectModel(33);
    auto* ports = fixture->find<QComboBox>(QStringLiteral("deviceCom"));
    // Index 0 is the decoy because init lists it first.
    ports->setCurrentIndex(0); // the decoy: not used for models with a USB identity
    connectWindow();
    // Connected on the emulator's port all the same, found by the device's identity and not by the
    // combo.
    QCOMPARE(fixture->window()->deviceExchanger()->portName(), portNameOf(emulator->slavePath()));
}

void TestMainWindowFlow::debugTextReachesTheConsoles()
{
    connectWindow();
    emulator->sendDebugText("modem ready\r\n");
    auto* console = fixture->find<QPlainTextEdit>(QStringLiteral("DeviceOutput2_2"));
    // Waits for the text in one console, then checks the second without waiting.
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().contains(QLatin1String("modem ready")),
                             kWaitMs);
    QVERIFY(fixture->find<QPlainTextEdit>(QStringLiteral("DeviceOutput"))
                ->toPlainText()
                .contains(QLatin1String("modem ready")));
}

// A device that answers normally but prints 10 KB/s of debug text without line breaks: the
// consoles grew one endless line and the window stalled; the state poll must keep its rhythm and
// the consoles stay bounded.
void TestMainWindowFlow::chattyDeviceKeepsThePollRhythm()
{
    constexpr int kPollMs = 2000;
    constexpr int kRunMs = 14000;
    // The long poll is set before connecting; the gaps below are measured against kPollMs.
    windowTimings().statePoll = kPollMs;
    connectWindow();
    // Set back to the short poll so later slots get 300 ms again.
    windowTimings().statePoll = 300;
    // The device starts its endless line output, as the comment above this test describes.
    emulator->setChattyOutput(10000);

    QElapsedTimer clock;
    clock.start();
    QList<qint64> polls;
    connect(fixture->window()->deviceExchanger(), &DeviceExchanger::StateLoaded, this,
            [&] { polls << clock.elapsed(); });
    QTest::qWait(kRunMs);
    // Output stops before the consoles are measured, so their contents no longer grow during the
    // checks.
    emulator->setChattyOutput(0);

    qint64 longestGap = 0;
    // The largest gap between successive polls; with fewer than two polls it stays 0.
    for (int i = 1; i < polls.size(); ++i)
        longestGap = qMax(longestGap, polls[i] - polls[i - 1]);
    qInfo() << "polls" << polls.size() << "longest gap" << longestGap << "ms";
    // At least 14000 / 2000 - 2 = 5 polls must arrive in the 14 s run.
    QVERIFY2(polls.size() >= kRunMs / kPollMs - 2, qPrintable(QString::number(polls.size())));
    // No gap may reach 2000 + 1000 = 3000 ms, one and a half poll intervals.
    QVERIFY2(longestGap < kPollMs + kPollMs / 2, qPrintable(QString::number(longestGap)));

    for (const char* name : {"DeviceOutput", "DeviceOutput2", "DeviceOutput2_2"}) {
        auto* console = fixture->find<QPlainTextEdit>(QLatin1String(name));
        int longestLine = 0;
        for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next())
            longestLine = qMax(longestLine, block.length() - 1);
        // The device sends no line breaks, so no line over 4096 characters means the consoles
        // break long output themselves.
        QVERIFY2(longestLine <= 4096, qPrintable(QString::number(longestLine)));
        // About 10000 characters a second for 14 s gives some 140000, so more than 100000 kept
        // shows the consoles break the output up rather than drop it.
        QVERIFY(console->document()->characterCount() > 100000);
    }
}

void TestMainWindowFlow::settingsTransferShowsProgressAndRunsOnce()
{
    MainWindow* w = fixture->window();
    const QByteArray secret = QByteArrayLiteral("S3cret-Pa55");
    QByteArray password = secret;
    // The password is given the setting's field width before it is stored in the emulator.
    password.resize(settingWidth(SettingId::mqttPassword));
    emulator->setValue(SettingId::mqttPassword, password);
    fixture->selectModel(33);
    connectWindow();
    // A slow line, so the read is seen under way.
    emulator->setPaceBaud(9600);
    SettingsTransfer* transfer = w->settingsTransfer();
    auto* bar = fixture->find<QProgressBar>(QStringLiteral("operationProgress"));
    auto* get = fixture->find(QStringLiteral("DownloadSettingsBtn"));
    QList<int> values;
    // Records the bar's value at each progress step so the steps can be checked to rise and to end
    // at the total.
    connect(transfer, &SettingsTransfer::progressed, this,
            [&values, bar] { values << bar->value(); });
    // Both the read and the later write with its read-back report through this spy, which is why
    // it reaches 3 below.
    QSignalSpy finished(transfer, &SettingsTransfer::finished);

    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QVERIFY(transfer->isBusy());
    QVERIFY(bar->isVisibleTo(w));
    QCOMPARE(bar->maximum(), transfer->total());
    QVERIFY(!get->isEnabled());
    // Both Get and Apply are disabled while a transfer runs.
    QVERIFY(!fixture->find(QStringLiteral("ApplySettingsBtn"))->isEnabled());
    // A second read is not started meanwhile, whatever way it is asked for.
    const int queued = w->deviceExchanger()->pendingRequests().size();
    w->readSettingsFromDevice();
    // startReading returns false while a transfer is busy.
    QVERIFY(!transfer->startReading());
    QVERIFY(w->deviceExchanger()->pendingRequests().size() <= queued);

    // Four times the usual wait, since the line is paced at 9600 baud.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 4 * kWaitMs);
    // The second argument of finished must be true for the read.
    QVERIFY(finished.first().at(1).toBool());
    QVERIFY(!bar->isVisibleTo(w));
    QVERIFY(get->isEnabled());
    // More than 10 steps, never going back, and ending at total: the bar moved during the read
    // instead of jumping.
    QVERIFY2(values.size() > 10, qPrintable(QString::number(values.size())));
    for (int i = 1; i < values.size(); ++i)
        QVERIFY(values[i] >= values[i - 1]);
    QCOMPARE(values.last(), transfer->total());

    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // Apply starts a write, not a read, and shows the bar again.
    QCOMPARE(transfer->operation(), SettingsTransfer::Operation::Writing);
    QVERIFY(bar->isVisibleTo(w));
    // The write, then the read-back that verifies it.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 8 * kWaitMs);
    QVERIFY(fixture->logged(ActivityLog::Outcome::Success)
                .contains(QStringLiteral("Device settings applied")));
    QTRY_VERIFY_WITH_TIMEOUT(fixture->logged(ActivityLog::Outcome::Success)
                                 .contains(QStringLiteral("Settings written and verified")),
                             kWaitMs);
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("statusMessage"))->text(),
             QStringLiteral("Settings written and verified"));

    const QString log = w->activityLog()->text();
    QVERIFY2(log.contains(QStringLiteral("Connected to Tarn RX-C on ")), qPrintable(log));
    // The log names the number of settings the model supports, so the count comes from
    // supportedSettingIds.
    QVERIFY(log.contains(QStringLiteral("Reading %1 settings from the device")
                             .arg(supportedSettingIds(RXC).size())));
    QVERIFY(log.contains(QStringLiteral("Device settings received")));
    QVERIFY(log.contains(QStringLiteral("Writing the settings to the device")));
    QVERIFY(log.contains(QStringLiteral("Reading the settings back to verify them")));
    // Secret values never reach the log.
    QVERIFY(!log.contains(QString::fromLatin1(secret)));
}

// Unplugged: the values stay but are marked as old, the status bar says so, and what needs a
// device says that it is missing instead of doing nothing.
void TestMainWindowFlow::unpluggedDeviceLeavesGreyedValues()
{
    MainWindow* w = fixture->window();
    fixture->selectModel(33);
    connectWindow();
    auto* imei = fixture->find<QLabel>(QStringLiteral("ImeiLabel"));
    auto* counter = fixture->find<QLabel>(QStringLiteral("Input1PulseCntLabel"));
    auto* notice = fixture->find<QLabel>(QStringLiteral("systemStaleNotice"));
    auto* connection = fixture->find<QLabel>(QStringLiteral("connectionStatus"));
    // The first state poll fills in the IMEI; later checks need these live values first.
    QTRY_VERIFY_WITH_TIMEOUT(imei->text() == QLatin1String("861234051234568"), kWaitMs);
    QVERIFY(imei->isEnabled());
    QVERIFY(!notice->isVisibleTo(w));
    QVERIFY2(connection->text().contains(QLatin1String("IMEI 861234051234568")) &&
                 connection->text().contains(QLatin1String("firmware 1.8.9")) &&
                 connection->text().startsWith(QLatin1String("Tarn RX-C on ")),
             qPrintable(connection->text()));
    // The counter's live text is kept to prove it is still shown after the unplug.
    const QString count = counter->text();

    // The emulator drops its side of the line, which the window must notice by itself.
    emulator->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!w->isDeviceConnected(), kWaitMs);
    QVERIFY(fixture->prompts().hasText(QStringLiteral("Connection with device is lost")));
    QCOMPARE(imei->text(), QStringLiteral("861234051234568"));
    QCOMPARE(counter->text(), count);
    // The kept values and the connection state are disabled, which greys them, rather than
    // cleared.
    for (QLabel* value :
         {imei, counter, fixture->find<QLabel>(QStringLiteral("connectionStateTxt"))})
        QVERIFY2(!value->isEnabled(), qPrintable(value->objectName()));
    QVERIFY(fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    // Both notices are shown and name the missing device.
    for (const char* name : {"systemStaleNotice", "deviceStaleNotice"}) {
        auto* label = fixture->find<QLabel>(QLatin1String(name));
        QVERIFY(!label->isHidden());
        QVERIFY2(label->text().startsWith(QLatin1String("The device is not connected.")),
                 qPrintable(label->text()));
    }
    QCOMPARE(connection->text(), QStringLiteral("Disconnected"));
    QVERIFY(w->activityLog()->text().contains(QLatin1String("Disconnected from Tarn RX-C")));
    QVERIFY(fixture->logged(ActivityLog::Outcome::Failure)
                .contains(QStringLiteral("Connection with device is lost")));

    // Buttons that need a device say so.
    for (const char* button : {"SendButton", "DownloadSettingsBtn", "RegisterButton"}) {
        // Forgetting the prompts before each click keeps only that button's message for the
        // checks.
        fixture->prompts().forget();
        fixture->click(QLatin1String(button));
        const QList<TestPrompts::Prompt> boxes = fixture->prompts().messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Device not connected"));
    }
    // None of those clicks left a request waiting for a device.
    QVERIFY(w->deviceExchanger()->pendingRequests().isEmpty());

    // Connected again: live values, nothing greyed.
    QVERIFY(emulator->reopen());
    const PortCandidate port = devicePort(emulator->slavePath());
    // The lister is rebuilt from the slave path read after reopen, this time without the decoy.
    setPortLister([port] { return QList<PortCandidate>{port}; });
    connectWindow();
    // Values are enabled again once fresh ones arrive, and the stale notice is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(imei->isEnabled(), kWaitMs);
    QVERIFY(!notice->isVisibleTo(w));
}

void TestMainWindowFlow::portWithoutPermissionSaysHowToGetAccess()
{
    {
        // The connect is clicked only inside this scope; the checks after it run once denied is
        // destroyed.
        DeniedAccess denied(emulator->slavePath());
        QVERIFY(denied.isActive());
        fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    }
    // The refused open left the window disconnected.
    QVERIFY(!fixture->window()->isDeviceConnected());
    const QList<TestPrompts::Prompt> boxes = fixture->prompts().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.first().title, QStringLiteral("Error"));
    QVERIFY2(boxes.first().text.startsWith("Device is found, but this user may not open its port " +
                                           emulator->slavePath() + ".\n"),
             qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains("udev rule"));
    QVERIFY(boxes.first().text.contains("\"dialout\" group"));
    // The failure log holds exactly the box's text, once, and nothing else.
    QCOMPARE(fixture->logged(ActivityLog::Outcome::Failure), QStringList{boxes.first().text});

    // Once the port is open to the user, the same button connects.
    connectWindow();
}

void TestMainWindowFlow::diagnosticReportFromTheHelpMenu()
{
    QTemporaryDir dir;
    // The run log lives in the temporary folder, and the line written next must come out in the
    // report.
    RunLog runLog(dir.filePath("state"));
    RunLog::setActive(&runLog);
    runLog.write(QStringLiteral("2026-12-13 10:00:00.000 D tarn.link: a line of this run"));
    // A password typed into the editor, and shown by its eye button.
    auto* password = fixture->find<QLineEdit>(QStringLiteral("mqttPassword"));
    // The password is typed and made visible, so the report must leave it out even when it is
    // shown in the editor.
    password->setText(QStringLiteral("Mqtt-Pa55"));
    fixture->click(QStringLiteral("passVision"));
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    connectWindow();

    auto* help = fixture->find<QToolButton>(QStringLiteral("helpButton"));
    QVERIFY(help);
    QVERIFY(help->isVisibleTo(fixture->window()));
    QCOMPARE(help->accessibleName(), QStringLiteral("Help"));
    // The help menu holds two actions.
    QCOMPARE(help->menu()->actions().size(), 2);

    const QString path = dir.filePath("report.txt");
    // The file name the save dialog will be answered with.
    fixture->prompts().fileName = path;
    fixture->find<QAction>(QStringLiteral("saveDiagnosticReportAction"))->trigger();
    const QList<TestPrompts::Prompt> dialogs = fixture->prompts().fileDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().title, QStringLiteral("Save diagnostic report"));
    // The dialog is opened with a proposed name that ends in .txt.
    QVERIFY(dialogs.first().dir.endsWith(".txt"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    // The local run log stops being active before the checks below, any of which may leave the
    // function.
    RunLog::setActive(nullptr);
    for (const QString& expected :
         {QStringLiteral("tarn-configurator 1.8.9"), QStringLiteral("Qt "),
          QStringLiteral("Connection: "), QStringLiteral("Language: English"),
          QStringLiteral("Platform: offscreen"), QStringLiteral("== Activity log =="),
          fixture->logged(ActivityLog::Outcome::Info).value(0),
          QStringLiteral("== Application configuration =="),
          QStringLiteral("D tarn.link: a line of this run"), emulator->slavePath()})
        QVERIFY2(report.contains(expected), qPrintable(expected));
    // Even though the editor shows the password in plain text, it does not reach the report.
    QVERIFY(!report.contains("Mqtt-Pa55"));
    QVERIFY(fixture->logged(ActivityLog::Outcome::Info)
                .contains("Diagnostic report saved to " + QDir::toNativeSeparators(path)));
}

// After an update the device restarts with its new firmware: the window finds it again and shows
// the new version, and the log tells the change.
void TestMainWindowFlow::firmwareUpdateReconnectsAndShowsTheNewVersion()
{
    // linkTimings is copied here and put back at the end of the test.
    const LinkTimings saved = linkTimings();
    linkTimings().reconnectDelay = 100;
    linkTimings().deviceTypeDelayFirmware = 40;
    windowTimings().firmwareRestart = 100;
    windowTimings().firmwareReconnectRetry = 100;
    // After an upload the emulator reports the version 1.9.0.
    emulator->setFirmwareVersionAfterUpload(QByteArrayLiteral("1.9.0"));
    MainWindow* w = fixture->window();
    fixture->selectModel(33);
    connectWindow();
    auto* version = fixture->find<QLabel>(QStringLiteral("FirmwareVerLabel"));
    // Before the update the version label shows 1.8.9.
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("1.8.9"), kWaitMs);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.tbf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The firmware image is a 2000-byte file in the temporary folder; the file dialog is answered
    // with its path.
    file.write(QByteArray(2000, '\x5a'));
    file.close();
    fixture->prompts().fileName = path;
    fixture->click(QStringLiteral("UpdateFirmwareBtn"));

    // The log line with the old and new version appears only after the device restarted and the
    // window connected again.
    QTRY_VERIFY_WITH_TIMEOUT(
        w->activityLog()->text().contains(QString::fromUtf8("Firmware 1.8.9 \u2192 1.9.0")),
        4 * kWaitMs);
    // The window is connected again after the device's restart.
    QVERIFY(w->isDeviceConnected());
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("1.9.0"), kWaitMs);
    QVERIFY(version->isEnabled());
    QVERIFY(fixture->find<QLabel>(QStringLiteral("connectionStatus"))
                ->text()
                .contains(QLatin1String("firmware 1.9.0")));
    QVERIFY(
        w->activityLog()->text().contains(QLatin1String("Firmware upload of new.tbf requested")));
    // The whole update, including the device's restart, logged no failure.
    QVERIFY(fixture->logged(ActivityLog::Outcome::Failure).isEmpty());
    // Exactly one file dialog, the one that picked the image.
    QCOMPARE(fixture->prompts().fileDialogs().size(), 1);
    linkTimings() = saved;
}

QTEST_MAIN(TestMainWindowFlow)
#include "tst_mainwindow_flow.moc"
