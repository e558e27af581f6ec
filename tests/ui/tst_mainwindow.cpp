// The main window's form, states, message boxes, consoles, configuration and language switch.
#include "windowfixture.h"

#include "apptranslation.h"
#include "deviceconsoles.h"
#include "deviceexchanger.h"
#include "mainwindow.h"
#include "modellayout.h"
#include "onewiresensorsdialog.h"
#include "onewiresensorsmodel.h"
#include "settingsimage.h"
#include "settingssaver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// Every widget and layout the window's parts refer to by object name.
const char* const kNamedObjects[] = {
    // left column, page buttons, pages, consoles
    "TarnLogo",
    "DeviceModel",
    "deviceCom",
    "ConnectToDeviceBtn",
    "DisconnectFromDeviceBtn",
    "UpdateFirmwareBtn",
    "ftpButton",
    "DownloadSettingsBtn",
    "ApplySettingsBtn",
    "saveToFileButton",
    "loadFromFileButton",
    "DeviceInfoBtn",
    "SettingsButton",
    "ModBusSettingsButton",
    "OneWireSettingsButton",
    "DeviceButton",
    "AppLanguage",
    "tabWidget",
    "DeviceOutput",
    "DeviceOutput2",
    "DeviceOutput2_2",
    // Settings page
    "Uspd2Settings",
    "itfSelectSetting",
    "Uspd2Settings2",
    "rxcSet",
    "priorityModeWdg",
    "RXM_BandConfigWidget",
    "RXM_BandLayout",
    "extSensorGroup",
    "resistanceControl",
    "hallSettings",
    "modbusSettings",
    "modbusFunctions",
    "dnsSettingsGroup",
    "dnsGroupBox",
    "settingsVMQTTGroup",
    "bolidSettingsGroup",
    "inputsSettingsGroup",
    "serverTxScheduleGroup",
    "serverCollectScheduleGroup",
    "transmissionPeriodWidget",
    "colPeriodWidget",
    "colWhenOutWdg",
    "timeZoneWidget",
    "topicNameLabel",
    "clientNameLabel",
    "authGroup",
    "sesTimeoutWidget",
    "mqttQosSettings",
    "MQTT_GroupBox",
    "mqttSetAuthGroup",
    "mqttSetWidget",
    "settingsToJsonButton",
    "passVision",
    "passVision_2",
    "warmUpSettings",
    "warmUpSettings_2",
    "groupBox_8",
    "rxdGuardSettings",
    "Activate8vCheckBox",
    "NetworkTimeoutBox",
    "hallFieldDetected",
    "hallFieldLoss",
    "TransmissionPeriodBox",
    "CollectionPeriodBox",
    "TimeZoneBox",
    "ApnTextBox",
    "UsernameTextBox",
    "PasswordTextBox",
    "IpProtocolBox",
    "MQTTBrockerIp",
    "MQTTTopicName",
    "MQTTClientName",
    "MQTTBrockerPort",
    "mqttUsername",
    "mqttPassword",
    "settingsMqttIp",
    "settingsMqttTopic",
    "settingsMqttUser",
    "settingsMqttPassword",
    "settingsMqttPort",
    "qosSpinBox",
    "retainCheckBox",
    "netStatCheckBox",
    "settingsTopicEnable",
    "ackSettingChange",
    "updateTimeFromOp",
    "mqttSubscribePeriod",
    "mainDnsEdit",
    "altDnsEdit",
    "InterfaceSpeedBox",
    "InterfaceParityBox",
    "InterfaceDataBitsBox",
    "InterfaceStopBitsBox",
    "AnswerTimeoutBox",
    "InterfaceTypeBox",
    "gsmPriorityMode",
    "sendDataThreshold",
    "enableCLoop",
    "currentLowThresholdDoubleSpinBox",
    "currentHighThresholdDoubleSpinBox",
    "startupTime",
    "startupTime_2",
    "rThresholdA",
    "rThresholdB",
    "awCheckBox",
    "aiCheckBox",
    "bwCheckBox",
    "biCheckBox",
    "enableResistanceControl",
    "operationModeComboBox",
    "sesTimeoutCheckBox",
    "sesTimeoutSpinBox",
    "colWhenOut",
    "modbusSlaveId",
    "modbusSpeed",
    "modbusParity",
    "modbusDataBits",
    "modbusStopBits",
    "modbusAnswerTimeout",
    "modbusSensorType",
    "bolidEnable",
    "bolidAddress",
    "bolidPollingPeriod",
    "bolidAlarmLevel",
    "label_80",
    "label_81",
    "label_82",
    // ModBus page
    "modbusUse8V",
    "label_72",
    "modbusWarmUp",
    "extModbusEnable",
    "extModbusSlaveId",
    "label_21",
    "modBusGroupBox",
    "modbusLayout_2",
    "modbusPollButton",
    // 1-Wire page
    "ext1WireEnable",
    "oneWirePeriod",
    "oneWirePollingLabel",
    "oneWireControls",
    "oneWireGB",
    "editOneWireSensors",
    "addAllSesorsButton",
    "addOneSesorsButton",
    "OneWireDeleteAllSensorsBtn",
    // System page
    "DevModelLabel",
    "FirmwareVerLabel",
    "ModemFmwLabel",
    "ImeiLabel",
    "IccSimLabel",
    "ImsiSimLabel",
    "DeviceTimeLabel",
    "BbRecordsLabel",
    "uidLabel",
    "modemModelLabel",
    "wmxStatesWidget",
    "readingsLabel",
    "diameterLabel",
    "wmxSerialNumber",
    "changeWmxSnBtn",
    "wmxVerifDate",
    "changeWmxVerifBtn",
    "wmxOperTime",
    "wmxDeviceMode",
    "hardwareVersionWidget",
    "hardwareVersion",
    // Device page
    "statesLayout",
    "networkWdg",
    "connectionStateTxt",
    "connectionStateImg",
    "signalQualityLabel",
    "SqLabel",
    "RsrpLabel",
    "RsrqLabel",
    "RssiLabel",
    "SnrLabel",
    "MccLabel",
    "MncLabel",
    "TacLabel",
    "CidLabel",
    "BandLabel",
    "LocalIpLabel",
    "ConnectionTimeLabel",
    "RegisterButton",
    "DisconnectNetworkButton",
    "SendButton",
    "OneWireGroupBox",
    "Temperature1",
    "Temperature2",
    "Temperature3",
    "Temperature4",
    "Temperature5",
    "Temperature6",
    "Temperature7",
    "Temperature8",
    "Temperature9",
    "Temperature10",
    "Atdd1GroupBox",
    "commandsGroupBox",
    "resetBlockButton",
    "calModeBtn",
    "resetDataBtn",
    "pswdLineEdit",
    "keldaPassVision",
    "sendPswdBtn",
    "pulseCounts12",
    "pulseCounts34",
    "pulseCounts56",
    "Input1PulseCntLabel",
    "Input2PulseCntLabel",
    "Input3PulseCntLabel",
    "Input4PulseCntLabel",
    "Input5PulseCntLabel",
    "Input6PulseCntLabel",
    "pulseReset1Button",
    "pulseReset2Button",
    "pulseReset3Button",
    "pulseReset4Button",
    "pulseReset5Button",
    "pulseReset6Button",
    "temperatureWidget",
    "TemperatureLabel",
    "hallSensor",
    "HallStateLabel",
    "batteryStates",
    "BatteryLevelLabel",
    "BatteryVoltageLabel",
    "powerStates",
    "powerVoltage",
    "output8VLabel",
    "Uspd3States",
    "CurrentLoopLabel",
    "rxbAdc",
    "Uspd4States",
    "Input1ResistLabel",
    "ra1Label",
    "ra2Label",
    "Input2ResistLabel",
    "Input3ResistLabel",
    "rb1Label",
    "rb2Label",
    "Input4ResistLabel",
    "keldaGroup",
    "rxmStates",
    "adc1Label",
    "adc2Label",
    "bbCountLabel",
    "WarrantyPacketsLabel",
    "AddbbDataButton",
    "clearBBButton",
};

// Widgets that start disabled in the form.
const char* const kStartDisabled[] = {"sesTimeoutSpinBox", "sendDataThreshold",
                                      "groupBox_8",        "warmUpSettings",
                                      "rxdGuardSettings",  "warmUpSettings_2",
                                      "label_21",          "extModbusSlaveId",
                                      "modbusUse8V",       "label_72",
                                      "modbusWarmUp",      "modbusPollButton",
                                      "modBusGroupBox",    "label_80",
                                      "label_81",          "label_82",
                                      "bolidAddress",      "bolidPollingPeriod",
                                      "bolidAlarmLevel",   "changeWmxSnBtn",
                                      "changeWmxVerifBtn", "DisconnectFromDeviceBtn"};

// Builds the expected logo: the resource scaled to 150 px wide with smooth scaling, as a QImage so
// that comparisons go pixel by pixel. The label's pixmap must match this scaling exactly to
// compare equal.
QImage logoImage(const char* resource)
{
    return QPixmap(QLatin1String(resource)).scaledToWidth(150, Qt::SmoothTransformation).toImage();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyNamedObjectExists();
    void layoutTablesNameOnlyExistingWidgets();
    void editorLimitsFromTheForm();
    void startState();
    void connectedAndDisconnectedStates();
    void repeatedIdentificationKeepsTheSession();
    void applyIsRefusedWithoutSettings();
    void applyIsRefusedAfterAModelChange();
    void applyWritesWhenSettingsWereReadForThisModel();
    void sessionTimeoutAndCurrentLoopRules();
    void modbusPowerAndBolidRules();
    void rxeKeepsModbusAndOneWireApart();
    void nonIpDisablesTheMqttServer();
    void passwordEyesToggleTheEcho();
    void sensorOrderIsStoredAndSentAlone();
    void cancelledSensorOrderChangesNothing();
    void debugTextLosesOnlyTheFirstCarriageReturn();
    void endlessDebugTextIsCutIntoLines_data();
    void endlessDebugTextIsCutIntoLines();
    void consolesStayBounded();
    void messageBoxes();
    void meterServiceButtonsLockAgainAfterDisconnect();
    void lastFoldersComeFromTheConfiguration();
    void foldersAreStoredWhenTheWindowCloses();
    void iconsResolveInBothSpellings();
    void englishShowsTheSourceTexts();
    void russianIsTheStartLanguage();
    void languageSwitchKeepsModelPageAndValues();
    void qtOwnTextsFollowTheLanguage();

private:
    std::unique_ptr<WindowFixture> fixture;
};

void TestMainWindow::init()
{
    // Unlike the layout tests, no language is chosen here. Every test therefore starts in the
    // window's start language, which russianIsTheStartLanguage relies on.
    fixture = std::make_unique<WindowFixture>();
}

void TestMainWindow::cleanup()
{
    fixture.reset();
}

void TestMainWindow::everyNamedObjectExists()
{
    // findChild searches all descendants by default, so a name only has to exist somewhere under
    // the window. The failure message is the missing name.
    for (const char* name : kNamedObjects)
        QVERIFY2(fixture->window()->findChild<QObject*>(QLatin1String(name)), name);
}

void TestMainWindow::layoutTablesNameOnlyExistingWidgets()
{
    // missingWidgets returns each name the layout tables use that the window lacks, so an empty
    // list means every table entry resolves.
    QCOMPARE(ModelLayout::missingWidgets(fixture->window()), QStringList());
}

void TestMainWindow::editorLimitsFromTheForm()
{
    struct Limit
    {
        const char* name;
        int maxLength;
        const char* placeholder;
    };
    // The placeholders below are the English source texts, so English is selected first.
    fixture->selectLanguage(QStringLiteral("English"));
    // Each line edit's maximum length must agree with its placeholder, for example 39 and "up to
    // 39 characters" for the APN.
    const Limit limits[] = {{"ApnTextBox", 39, "up to 39 characters"},
                            {"UsernameTextBox", 29, "up to 29 characters"},
                            {"PasswordTextBox", 29, "up to 29 characters"},
                            {"MQTTBrockerIp", 50, "up to 50 characters"},
                            {"MQTTTopicName", 50, "up to 50 characters"},
                            {"MQTTClientName", 50, "up to 50 characters"},
                            {"mqttUsername", 50, "up to 50 characters"},
                            {"mqttPassword", 50, "up to 50 characters"},
                            {"settingsMqttIp", 50, "up to 50 characters"},
                            {"settingsMqttTopic", 50, "up to 50 characters"},
                            {"settingsMqttUser", 50, "up to 50 characters"},
                            {"settingsMqttPassword", 50, "up to 50 characters"}};
    for (const Limit& limit : limits) {
        auto* edit = fixture->find<QLineEdit>(QLatin1String(limit.name));
        QCOMPARE(edit->maxLength(), limit.maxLength);
        QCOMPARE(edit->placeholderText(), QLatin1String(limit.placeholder));
    }
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("mqttPassword"))->echoMode(),
             QLineEdit::Password);
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("pswdLineEdit"))->maxLength(), 4);
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("modbusSlaveId"))->maxLength(), 3);
    // In a Qt input mask each 0 allows an optional digit, so each of the four parts takes up to
    // three digits.
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("mainDnsEdit"))->inputMask(),
             QStringLiteral("000.000.000.000"));
    // Everything in kStartDisabled must be disabled before any model, connection or check box has
    // changed it.
    for (const char* name : kStartDisabled)
        QVERIFY2(!fixture->find(QLatin1String(name))->isEnabled(), name);
    QVERIFY(fixture->find<QTabWidget>(QStringLiteral("tabWidget"))->tabBar()->isHidden());
    // Item 0 of the language selector carries data 1, and item 1 reads English.
    QCOMPARE(fixture->find<QComboBox>(QStringLiteral("AppLanguage"))->itemData(0).toInt(), 1);
    QCOMPARE(fixture->find<QComboBox>(QStringLiteral("AppLanguage"))->itemText(1),
             QStringLiteral("English"));
}

void TestMainWindow::startState()
{
    MainWindow* w = fixture->window();
    QVERIFY(fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("DisconnectFromDeviceBtn"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    // The state poll stays off until a device connects, while the port scan runs once a second
    // from the start.
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("stateTimer"))->isActive());
    auto* portsTimer = w->findChild<QTimer*>(QStringLiteral("portsTimer"));
    QVERIFY(portsTimer->isActive());
    QCOMPARE(portsTimer->interval(), 1000);
    QCOMPARE(fixture->currentPage(), 0);
    QVERIFY(fixture->find<QPushButton>(QStringLiteral("DeviceInfoBtn"))->isChecked());
    QVERIFY(!w->isDeviceConnected());
    QVERIFY(!w->areSettingsLoaded());
    QVERIFY(w->areWidgetsReady());
    // 1280 x 800 or the screen's free area, whichever is smaller; the minimum leaves room for a
    // frame and a panel on a 1024 x 768 screen.
    QCOMPARE(w->size(), QSize(1280, 800)
                            .boundedTo(w->screen()->availableGeometry().size())
                            .expandedTo(w->minimumSize()));
    // The bounds a 1024 × 768 screen can hold once a frame and a panel take their share.
    QVERIFY(w->minimumSize().width() <= 1000);
    QVERIFY(w->minimumSize().height() <= 680);
}

void TestMainWindow::connectedAndDisconnectedStates()
{
    MainWindow* w = fixture->window();
    fixture->selectModel(32);
    // 32 was selected, but the device reports RXC. The selector follows to 33, currentDeviceType
    // follows too, and isDeviceChanged records that the selection differed.
    w->DeviceConnected(RXC);
    QCOMPARE(int(fixture->selectedModel()), 33);
    QCOMPARE(int(currentDeviceType), 33);
    QVERIFY(w->isDeviceChanged());
    // While connected, the model is locked and only disconnect is offered. The state poll runs
    // every 2 s in place of the port scan.
    QVERIFY(!fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("DisconnectFromDeviceBtn"))->isEnabled());
    auto* stateTimer = w->findChild<QTimer*>(QStringLiteral("stateTimer"));
    QVERIFY(stateTimer->isActive());
    QCOMPARE(stateTimer->interval(), 2000);
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("portsTimer"))->isActive());
    // The layout followed the connected model.
    QVERIFY(!fixture->find(QStringLiteral("ModBusSettingsButton"))->isHidden());

    // Disconnecting reverses the buttons and timers but keeps the model the device reported (33).
    w->DeviceDisconnected();
    QVERIFY(fixture->find(QStringLiteral("DeviceModel"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("DisconnectFromDeviceBtn"))->isEnabled());
    QVERIFY(!stateTimer->isActive());
    QVERIFY(w->findChild<QTimer*>(QStringLiteral("portsTimer"))->isActive());
    QCOMPARE(int(fixture->selectedModel()), 33);
}

void TestMainWindow::repeatedIdentificationKeepsTheSession()
{
    MainWindow* w = fixture->window();
    // The selected model matches the device, so isDeviceChanged stays false, even when the device
    // identifies itself a second time.
    fixture->selectModel(61);
    w->DeviceConnected(RXA_R2);
    QVERIFY(!w->isDeviceChanged());
    w->DeviceConnected(RXA_R2);
    QVERIFY(!w->isDeviceChanged());

    w->DeviceDisconnected();
    // Selecting 32 before an RXA_R2 device connects sets the flag and moves the selector to 61.
    // The next identification then finds the models equal, yet the flag must stay.
    fixture->selectModel(32);
    w->DeviceConnected(RXA_R2);
    QVERIFY(w->isDeviceChanged());
    QCOMPARE(int(fixture->selectedModel()), 61);
    // Every state poll identifies the device again: the model change is remembered.
    w->DeviceConnected(RXA_R2);
    QVERIFY(w->isDeviceChanged());
}

void TestMainWindow::applyIsRefusedWithoutSettings()
{
    // The spy counts saveSettings emissions, and zero shows that nothing was written.
    QSignalSpy save(fixture->window(), &MainWindow::saveSettings);
    fixture->selectLanguage(QStringLiteral("English"));
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QCOMPARE(save.count(), 0);
    // Exactly one message box: critical, modal, and with the English text selected above.
    QCOMPARE(fixture->prompts().messages().size(), 1);
    const TestPrompts::Prompt box = fixture->prompts().messages().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("No settings specified. Read the settings before saving!"));
    QVERIFY(box.modal);
}

void TestMainWindow::applyIsRefusedAfterAModelChange()
{
    MainWindow* w = fixture->window();
    QSignalSpy save(w, &MainWindow::saveSettings);
    fixture->selectLanguage(QStringLiteral("English"));
    // RX-B (34) is selected and then an RXC device connects, so the model changed. Even after a
    // finished read, checkSettingsReadyToSave refuses, and Apply shows the same refusal as with no
    // settings at all.
    fixture->selectModel(34);
    w->DeviceConnected(RXC);
    // Emitting the exchanger's signal directly stands for a finished settings read, with no device
    // on the line.
    emit w->deviceExchanger()->SettingsLoaded();
    QVERIFY(w->areSettingsLoaded());
    QVERIFY(!w->checkSettingsReadyToSave());
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QCOMPARE(save.count(), 0);
    QVERIFY(fixture->prompts().hasText(
        QStringLiteral("No settings specified. Read the settings before saving!")));
}

void TestMainWindow::applyWritesWhenSettingsWereReadForThisModel()
{
    MainWindow* w = fixture->window();
    QSignalSpy save(w, &MainWindow::saveSettings);
    // The selected model matches the device, so a read followed by Apply may write.
    fixture->selectModel(33);
    w->DeviceConnected(RXC);
    QVERIFY(!w->isDeviceChanged());
    emit w->deviceExchanger()->SettingsLoaded();
    QVERIFY(w->checkSettingsReadyToSave());
    // answerReviews arranges an answer for the review shown before writing. Exactly one review is
    // shown and then saveSettings is emitted once.
    fixture->answerReviews();
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QCOMPARE(fixture->reviewsShown().size(), 1);
    QCOMPARE(save.count(), 1);
    QVERIFY(!fixture->prompts().hasText(
        QStringLiteral("No settings specified. Read the settings before saving!")));
}

void TestMainWindow::sessionTimeoutAndCurrentLoopRules()
{
    auto* timeout = fixture->find<QCheckBox>(QStringLiteral("sesTimeoutCheckBox"));
    auto* minutes = fixture->find<QSpinBox>(QStringLiteral("sesTimeoutSpinBox"));
    // Checking enables the minutes box and sets it to 1. Unchecking disables it and blanks its
    // text, though it keeps a value.
    timeout->setChecked(true);
    QVERIFY(minutes->isEnabled());
    QCOMPARE(minutes->value(), 1);
    timeout->setChecked(false);
    QVERIFY(!minutes->isEnabled());
    QCOMPARE(minutes->text(), QString());

    auto* loop = fixture->find<QCheckBox>(QStringLiteral("enableCLoop"));
    auto* send = fixture->find<QCheckBox>(QStringLiteral("sendDataThreshold"));
    QWidget* thresholds = fixture->find(QStringLiteral("groupBox_8"));
    // The current loop enables the send box and its warm-up settings. The threshold group needs
    // both the loop and the send box, and turning the loop off disables both again.
    loop->setChecked(true);
    QVERIFY(send->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("warmUpSettings"))->isEnabled());
    QVERIFY(!thresholds->isEnabled());
    send->setChecked(true);
    QVERIFY(thresholds->isEnabled());
    loop->setChecked(false);
    QVERIFY(!thresholds->isEnabled());
    QVERIFY(!send->isEnabled());

    // Resistance control enables both its guard settings and its warm-up settings.
    fixture->find<QCheckBox>(QStringLiteral("enableResistanceControl"))->setChecked(true);
    QVERIFY(fixture->find(QStringLiteral("rxdGuardSettings"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("warmUpSettings_2"))->isEnabled());
}

void TestMainWindow::modbusPowerAndBolidRules()
{
    // RX-C (33) is a model that shows the ModBus page.
    fixture->selectModel(33);
    auto* modbus = fixture->find<QCheckBox>(QStringLiteral("extModbusEnable"));
    auto* power = fixture->find<QCheckBox>(QStringLiteral("modbusUse8V"));
    auto* output = fixture->find<QCheckBox>(QStringLiteral("Activate8vCheckBox"));
    // ModBus enables its group, poll button, ID and 8 V option, but the warm-up still waits for
    // the 8 V option itself.
    modbus->setChecked(true);
    for (const char* name :
         {"modBusGroupBox", "modbusPollButton", "label_21", "extModbusSlaveId", "modbusUse8V"})
        QVERIFY2(fixture->find(QLatin1String(name))->isEnabled(), name);
    QVERIFY(!fixture->find(QStringLiteral("modbusWarmUp"))->isEnabled());
    // The 8 V output is turned on first to show that checking ModBus 8 V power clears and locks
    // it. Turning ModBus off then clears the power option and frees the output again.
    output->setChecked(true);
    power->setChecked(true);
    QVERIFY(fixture->find(QStringLiteral("modbusWarmUp"))->isEnabled());
    QVERIFY(!output->isChecked());
    QVERIFY(!output->isEnabled());
    modbus->setChecked(false);
    QVERIFY(!power->isChecked());
    QVERIFY(output->isEnabled());

    modbus->setChecked(true);
    auto* bolid = fixture->find<QCheckBox>(QStringLiteral("bolidEnable"));
    // Enabling the other bus unchecks and locks ModBus. Turning it off restores ModBus exactly as
    // it was, checked and enabled, and disables that bus's labels again.
    bolid->setChecked(true);
    QVERIFY(!modbus->isChecked());
    QVERIFY(!modbus->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("bolidAddress"))->isEnabled());
    bolid->setChecked(false);
    QVERIFY(modbus->isChecked());
    QVERIFY(modbus->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("label_80"))->isEnabled());
}

void TestMainWindow::rxeKeepsModbusAndOneWireApart()
{
    auto* modbus = fixture->find<QCheckBox>(QStringLiteral("extModbusEnable"));
    auto* oneWire = fixture->find<QCheckBox>(QStringLiteral("ext1WireEnable"));
    // On RX-C (33), ModBus and 1-Wire may both be on.
    fixture->selectModel(33);
    modbus->setChecked(true);
    oneWire->setChecked(true);
    QVERIFY(modbus->isChecked());
    QVERIFY(fixture->find(QStringLiteral("oneWireControls"))->isEnabled());

    // On RX-E (29) they exclude each other. The 1-Wire box is turned off and on again because
    // setChecked with the current state emits no toggled signal, so the rule would not run.
    fixture->selectModel(29);
    oneWire->setChecked(false);
    oneWire->setChecked(true);
    QVERIFY(!modbus->isChecked());
    modbus->setChecked(true);
    QVERIFY(!oneWire->isChecked());
    QVERIFY(!fixture->find(QStringLiteral("oneWireControls"))->isEnabled());
}

void TestMainWindow::nonIpDisablesTheMqttServer()
{
    fixture->selectModel(61);
    auto* protocol = fixture->find<QComboBox>(QStringLiteral("IpProtocolBox"));
    // Data 3 is the Non-IP entry, which only 61 and 62 offer. With it the MQTT server group is
    // disabled, and it comes back with data 2.
    protocol->setCurrentIndex(protocol->findData(3));
    QVERIFY(!fixture->find(QStringLiteral("MQTT_GroupBox"))->isEnabled());
    protocol->setCurrentIndex(protocol->findData(2));
    QVERIFY(fixture->find(QStringLiteral("MQTT_GroupBox"))->isEnabled());
}

void TestMainWindow::passwordEyesToggleTheEcho()
{
    const QPair<const char*, const char*> pairs[] = {{"passVision", "mqttPassword"},
                                                     {"passVision_2", "settingsMqttPassword"}};
    // The settings topic is turned on before the second pair, the settings server's password, is
    // tried.
    fixture->find<QCheckBox>(QStringLiteral("settingsTopicEnable"))->setChecked(true);
    for (const auto& pair : pairs) {
        auto* edit = fixture->find<QLineEdit>(QLatin1String(pair.second));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // Each click on the eye flips the echo mode, so two clicks give Password again.
        fixture->click(QLatin1String(pair.first));
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        fixture->click(QLatin1String(pair.first));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

void TestMainWindow::sensorOrderIsStoredAndSentAlone()
{
    fixture->selectModel(33);
    fixture->window()->DeviceConnected(RXC);
    fixture->find<QCheckBox>(QStringLiteral("ext1WireEnable"))->setChecked(true);
    int runs = 0;
    // The handler runs in place of the dialog's event loop. It moves row 2 to the top, giving the
    // order 2, 0, 1, 3 … 9, and accepts.
    fixture->prompts().dialogHandler = [&runs](QDialog* dialog) {
        auto* order = qobject_cast<OneWireSensorsDialog*>(dialog);
        ++runs;
        order->model()->moveRows(QModelIndex(), 2, 1, QModelIndex(), 0);
        return int(QDialog::Accepted);
    };
    QVERIFY(fixture->find(QStringLiteral("editOneWireSensors"))->isEnabled());
    fixture->click(QStringLiteral("editOneWireSensors"));
    QCOMPARE(runs, 1);
    const uint8_t expected[] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9};
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.oneWireOrder), 10),
             QByteArray(reinterpret_cast<const char*>(expected), 10));
    // Exactly one request is queued: a KindSetParam for parameter 1154 alone, not a write of all
    // settings.
    const QList<ExchangeRequest> queued = fixture->window()->deviceExchanger()->pendingRequests();
    QCOMPARE(queued.size(), 1);
    QCOMPARE(int(queued.first().param), 1154);
    QCOMPARE(queued.first().kind, KindSetParam);
}

void TestMainWindow::cancelledSensorOrderChangesNothing()
{
    fixture->window()->DeviceConnected(RXC);
    fixture->find<QCheckBox>(QStringLiteral("ext1WireEnable"))->setChecked(true);
    // The handler makes the same move but rejects the dialog, so the stored order stays 0 … 9 and
    // nothing is queued.
    fixture->prompts().dialogHandler = [](QDialog* dialog) {
        qobject_cast<OneWireSensorsDialog*>(dialog)->model()->moveRows(QModelIndex(), 2, 1,
                                                                       QModelIndex(), 0);
        return int(QDialog::Rejected);
    };
    fixture->click(QStringLiteral("editOneWireSensors"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(settingsImage.oneWireOrder[i]), i);
    QVERIFY(fixture->window()->deviceExchanger()->pendingRequests().isEmpty());
}

void TestMainWindow::debugTextLosesOnlyTheFirstCarriageReturn()
{
    fixture->window()->PrintfReceived(QStringLiteral("one\rtwo"));
    fixture->window()->PrintfReceived(QStringLiteral(" three\r\r"));
    // All three consoles get the same text and must be read-only.
    for (const char* name : {"DeviceOutput", "DeviceOutput2", "DeviceOutput2_2"}) {
        auto* console = fixture->find<QPlainTextEdit>(QLatin1String(name));
        QVERIFY(console->isReadOnly());
        // The remaining carriage return starts a new line in the console.
        QCOMPARE(console->toPlainText(), QStringLiteral("onetwo three\n"));
    }
}

void TestMainWindow::endlessDebugTextIsCutIntoLines_data()
{
    QTest::addColumn<int>("lineBefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("lineAfter");
    // The "cut at the limit" row implies a limit of 4096 characters: 4095 already on the line plus
    // a makes 4096, a break follows, and bc leaves the count at 2.
    const QString full(DeviceConsoles::kMaxLineLength, QLatin1Char('a'));
    QTest::newRow("short text") << 0 << "abc"
                                << "abc" << 3;
    // A line end or carriage return resets the count, so these rows end with the length after the
    // last break, 2 and 1.
    QTest::newRow("line end resets") << 4000 << "ab\ncd"
                                     << "ab\ncd" << 2;
    QTest::newRow("carriage return resets") << 4000 << "ab\rc"
                                            << "ab\rc" << 1;
    QTest::newRow("cut at the limit") << 4095 << "abc"
                                      << "a\nbc" << 2;
    QTest::newRow("exactly full") << 0 << full << full << DeviceConsoles::kMaxLineLength;
    // A break follows each full line, and the final z leaves the count at 1. A text of exactly the
    // limit gets no break.
    QTest::newRow("twice the limit") << 0 << full + full + "z" << full + "\n" + full + "\nz" << 1;
}

void TestMainWindow::endlessDebugTextIsCutIntoLines()
{
    QFETCH(int, lineBefore);
    QFETCH(QString, text);
    QFETCH(QString, cut);
    QFETCH(int, lineAfter);
    int line = lineBefore;
    // cutLongLines takes the count by reference and leaves it at the length of the text's last
    // line.
    QCOMPARE(DeviceConsoles::cutLongLines(text, line), cut);
    QCOMPARE(line, lineAfter);
}

// A megabyte of debug text without a line break: no line in a console is longer than the limit,
// each keeps its last lines only, and nothing is kept for undo.
void TestMainWindow::consolesStayBounded()
{
    // 1000 pieces of 1000 characters give 1,000,000 characters with no line break.
    const QString piece(1000, QLatin1Char('x'));
    for (int i = 0; i < 1000; ++i)
        fixture->window()->PrintfReceived(piece);
    for (const char* name : {"DeviceOutput", "DeviceOutput2", "DeviceOutput2_2"}) {
        auto* console = fixture->find<QPlainTextEdit>(QLatin1String(name));
        QTextDocument* document = console->document();
        QVERIFY(!document->isUndoRedoEnabled());
        QVERIFY(document->blockCount() <= console->maximumBlockCount());
        int longest = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            longest = qMax(longest, block.length() - 1);
        QCOMPARE(longest, DeviceConsoles::kMaxLineLength);
        // With a limit of 4096 the text makes 244 full lines plus one of 576 characters, so there
        // are 245 blocks.
        QCOMPARE(document->blockCount(), 1000000 / DeviceConsoles::kMaxLineLength + 1);
    }
}

void TestMainWindow::messageBoxes()
{
    MainWindow* w = fixture->window();
    fixture->selectLanguage(QStringLiteral("English"));
    // Each of the three signals takes a different path. The info message goes only to the log and
    // the status bar, the error message becomes a non-modal box, and the exchange error becomes a
    // modal box.
    emit w->deviceExchanger()->InfoMessage(QStringLiteral("Device settings applied"));
    emit w->deviceExchanger()->ErrorMessage(QStringLiteral("Access denied"));
    emit w->deviceExchanger()->ExchangeError(QStringLiteral("Connection error"));
    // Successes do not pile up as boxes: they go to the activity log and the status bar.
    const QList<TestPrompts::Prompt> boxes = fixture->prompts().messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!boxes[0].modal);
    QCOMPARE(boxes[1].title, QStringLiteral("Error"));
    QVERIFY(boxes[1].modal);
    // Both failures are logged in the order they were emitted.
    QCOMPARE(fixture->logged(ActivityLog::Outcome::Success),
             QStringList{QStringLiteral("Device settings applied")});
    QCOMPARE(fixture->logged(ActivityLog::Outcome::Failure),
             QStringList({QStringLiteral("Access denied"), QStringLiteral("Connection error")}));
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("statusMessage"))->text(),
             QStringLiteral("Device settings applied"));
    // None of them changes the connection state.
    QVERIFY(fixture->find(QStringLiteral("ConnectToDeviceBtn"))->isEnabled());
}

void TestMainWindow::meterServiceButtonsLockAgainAfterDisconnect()
{
    MainWindow* w = fixture->window();
    fixture->selectModel(36);
    w->DeviceConnected(WQ);
    // Emitting correctPin directly stands for an accepted PIN and unlocks the two meter service
    // buttons.
    emit w->deviceExchanger()->correctPin();
    QVERIFY(w->isPinAccepted());
    QVERIFY(fixture->find(QStringLiteral("changeWmxSnBtn"))->isEnabled());
    QVERIFY(fixture->find(QStringLiteral("changeWmxVerifBtn"))->isEnabled());
    // Disconnecting clears the accepted PIN and locks the buttons again. A new connection does not
    // unlock them without a new correctPin.
    w->DeviceDisconnected();
    QVERIFY(!w->isPinAccepted());
    QVERIFY(!fixture->find(QStringLiteral("changeWmxSnBtn"))->isEnabled());
    QVERIFY(!fixture->find(QStringLiteral("changeWmxVerifBtn"))->isEnabled());
    w->DeviceConnected(WQ);
    QVERIFY(!fixture->find(QStringLiteral("changeWmxSnBtn"))->isEnabled());
}

void TestMainWindow::lastFoldersComeFromTheConfiguration()
{
    // The fixture's window is destroyed first, so the window built below is the only one.
    fixture.reset();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("settings.cfg"));
    // Writes both keys to the file before the window is built from it.
    SettingsSaver saver(config);
    saver.setValue(QStringLiteral("firmwareDir"), QStringLiteral("/srv/firmware/rx-c.tbf"));
    saver.setValue(QStringLiteral("settingsDir"), QStringLiteral("/srv/settings"));
    QVERIFY(saver.save());
    ScopedTestPrompts prompts;
    MainWindow window(new DeviceExchanger, config);
    prompts.answer = QMessageBox::Yes; // upload after connection: go on to the file dialog
    // Only the folder the file dialog opens in is checked. It is the stored firmwareDir value,
    // even though that value names a file.
    prompts.fileName = QString();
    window.findChild<QPushButton*>(QStringLiteral("UpdateFirmwareBtn"))->click();
    QCOMPARE(prompts.fileDialogs().last().dir, QStringLiteral("/srv/firmware/rx-c.tbf"));
}

void TestMainWindow::foldersAreStoredWhenTheWindowCloses()
{
    fixture.reset();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("settings.cfg"));
    {
        ScopedTestPrompts prompts;
        MainWindow window(new DeviceExchanger, config);
        prompts.answer = QMessageBox::Yes;
        prompts.fileName = dir.filePath(QStringLiteral("chosen.tbf"));
        // The chosen file is created because it must exist when the upload button takes it.
        QFile file(*prompts.fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        window.findChild<QPushButton*>(QStringLiteral("UpdateFirmwareBtn"))->click();
    }
    SettingsSaver saver(config);
    QVERIFY(saver.load());
    QVariant firmwareDir;
    // firmwareDir holds the full path of the chosen file. settingsDir only has to be present.
    QVERIFY(saver.getValue(QStringLiteral("firmwareDir"), firmwareDir));
    QCOMPARE(firmwareDir.toString(), dir.filePath(QStringLiteral("chosen.tbf")));
    QVariant settingsDir;
    QVERIFY(saver.getValue(QStringLiteral("settingsDir"), settingsDir));
}

void TestMainWindow::iconsResolveInBothSpellings()
{
    const char* const icons[] = {"sig_1",       "sig_2",        "sig_3",         "sig_4",
                                 "sig_5",       "credstate",    "cgreystate",    "corangestate",
                                 "cgreenstate", "file",         "file_settings", "file_firmware",
                                 "folder",      "folder_up",    "up-arrow",      "down-arrow",
                                 "pulse_img",   "Tarn_logo_en", "Tarn_logo_ru"};
    for (const char* icon : icons) {
        // Each icon must load under both resource prefixes.
        for (const char* prefix : {":/icons/", "://icons/"}) {
            const QString path = QLatin1String(prefix) + QLatin1String(icon) + ".png";
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
        }
    }
    // Drawn at twice the size they are shown at.
    QCOMPARE(QPixmap(QStringLiteral(":/icons/credstate.png")).size(), QSize(32, 32));
    // 300 px is twice the 150 px that logoImage scales the logo to.
    QCOMPARE(QPixmap(QStringLiteral(":/icons/Tarn_logo_en.png")).width(), 300);
}

void TestMainWindow::englishShowsTheSourceTexts()
{
    fixture->selectLanguage(QStringLiteral("English"));
    // languageFlag is 1 for English and 0 for Russian.
    QCOMPARE(languageFlag, 1);
    QCOMPARE(fixture->window()->windowTitle(), QStringLiteral("Tarn NB-IoT configurator 1.8.9"));
    // The leading spaces are part of the source texts and must be kept.
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("ConnectToDeviceBtn"))->text(),
             QStringLiteral(" Connect"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("ftpButton"))->text(),
             QStringLiteral("   File server"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("DeviceInfoBtn"))->text(),
             QStringLiteral("System"));
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("languageCaption"))->text(),
             QStringLiteral(" Language: "));
    // The logo changes with the language, using the English resource here and the Russian one in
    // russianIsTheStartLanguage.
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("TarnLogo"))->pixmap(Qt::ReturnByValue).toImage(),
             logoImage(":/icons/Tarn_logo_en.png"));
}

void TestMainWindow::russianIsTheStartLanguage()
{
    QCOMPARE(languageFlag, 0);
    QCOMPARE(fixture->find<QComboBox>(QStringLiteral("AppLanguage"))->currentText(),
             QStringLiteral("Russian"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("ConnectToDeviceBtn"))->text(),
             QString::fromUtf8(" Подключить"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("DeviceInfoBtn"))->text(),
             QString::fromUtf8("Система"));
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("TarnLogo"))->pixmap(Qt::ReturnByValue).toImage(),
             logoImage(":/icons/Tarn_logo_ru.png"));
    // A round trip through English must bring back the Russian texts, including on pages not shown
    // yet.
    fixture->selectLanguage(QStringLiteral("English"));
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(languageFlag, 0);
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("SettingsButton"))->text(),
             QString::fromUtf8("Настройки"));
}

void TestMainWindow::languageSwitchKeepsModelPageAndValues()
{
    fixture->selectModel(34);
    fixture->click(QStringLiteral("SettingsButton"));
    // A typed value must survive the relayout that each language switch causes.
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("m2m.test"));
    fixture->selectLanguage(QStringLiteral("English"));
    QCOMPARE(int(fixture->selectedModel()), 34);
    QCOMPARE(fixture->currentPage(), 1);
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
             QStringLiteral("m2m.test"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("DeviceButton"))->text(),
             QStringLiteral("Tarn RX-B"));
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(int(fixture->selectedModel()), 34);
    QCOMPARE(fixture->currentPage(), 1);
    QVERIFY(fixture->find<QPushButton>(QStringLiteral("SettingsButton"))->isChecked());
}

// QTEST_MAIN supplies main, and the moc include provides the meta-object code for the slots. The
// slot defined further down is still found by name.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::qtOwnTextsFollowTheLanguage()
{
    // Standard buttons of message boxes and the file dialog's own labels.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // Qt's own texts, under the QPlatformTheme and QFileDialog contexts, must follow the language
    // selected in the window, starting in Russian.
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    QCOMPARE(cancel(), QString::fromUtf8("Отмена"));
    QCOMPARE(lookIn(), QString::fromUtf8("Перейти к:"));
    fixture->selectLanguage(QStringLiteral("English"));
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    QCOMPARE(lookIn(), QStringLiteral("Look in:"));
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(cancel(), QString::fromUtf8("Отмена"));
}
