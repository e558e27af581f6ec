// The per-model layout, the selector lists and the page rules of the main window.
#include "windowfixture.h"

#include "inputssettingswidget.h"
#include "mainwindow.h"
#include "settingsimage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The ten model codes in the selector's order, which matters because
// modelSelectorHoldsTheTenModels compares the selector's item data with this list. The names per
// code are in modelExtras_data, for example 32 is RX-A and 36 is WQ.
const QList<int> kAllModels = {32, 61, 34, 62, 33, 56, 63, 35, 29, 36};

// Returns a copy of kAllModels without the given codes. removeAll drops every occurrence and
// ignores codes that are not in the list, so allBut({29, 36}) leaves eight models.
QList<int> allBut(std::initializer_list<int> excluded)
{
    QList<int> models = kAllModels;
    for (int m : excluded)
        models.removeAll(m);
    return models;
}

// Models for which each widget is visible, written out from the layout description.
struct Expected
{
    // The object name given to the fixture's find(). A null result fails the test with this name
    // as the message.
    const char* widget;
    // The models for which the widget must not be hidden. An empty list means it is hidden for
    // every model.
    QList<int> visibleFor;
};

// A function-local static built on the first call. The hundred model pairs of
// layoutDoesNotDependOnThePreviousModel therefore reuse one table instead of rebuilding every
// QList.
const QList<Expected>& expectedVisibility()
{
    static const QList<Expected> table = {
        // shown by the baseline unless a model hides them
        {"OneWireSettingsButton", allBut({32, 61})},
        {"DeviceButton", kAllModels},
        {"itfSelectSetting", allBut({29})},
        {"OneWireGroupBox", allBut({32, 61, 36})},
        {"batteryStates", allBut({33, 56, 63})},
        {"hallSensor", allBut({29, 36})},
        {"AddbbDataButton", kAllModels},
        {"temperatureWidget", kAllModels},
        {"hallSettings", allBut({29, 36})},
        {"band1CheckBox", allBut({61, 62, 56, 63})},
        {"settingsVMQTTGroup", allBut({36})},
        {"modbusUse8V", allBut({29})},
        {"label_72", allBut({29})},
        {"modbusWarmUp", allBut({29})},
        {"RXM_BandConfigWidget", kAllModels},
        {"dnsSettingsGroup", allBut({61, 62, 63})},
        {"RegisterButton", kAllModels},
        // hidden by the baseline unless a model shows them
        {"ModBusSettingsButton", {33, 56, 63, 29}},
        {"pulseCounts12", allBut({36})},
        {"pulseCounts34", {32, 61}},
        {"pulseCounts56", {32, 61}},
        {"Uspd4States", {35}},
        {"Uspd2Settings", {33, 56, 63, 29}},
        {"Uspd2Settings2", allBut({36})},
        {"Uspd3States", {34, 62}},
        {"powerStates", {33, 56, 63}},
        {"commandsGroupBox", {36}},
        {"keldaGroup", {36}},
        {"deviceCom", {36}},
        {"modbusSettings", {}},
        {"rxmStates", {29}},
        {"resistanceControl", {35}},
        {"extSensorGroup", {34, 62}},
        {"rxcSet", {33, 56, 63}},
        {"wmxStatesWidget", {36}},
        {"hardwareVersionWidget", {36}},
        {"resetBlockButton", {}},
        {"Activate8vCheckBox", {33, 56, 63}},
        {"priorityModeWdg", {61, 62, 56, 63}},
        {"serverTxScheduleGroup", allBut({36})},
        {"serverCollectScheduleGroup", allBut({36})},
        {"transmissionPeriodWidget", {36}},
        {"colPeriodWidget", {36}},
        {"colWhenOutWdg", {}},
        {"bolidSettingsGroup", {}},
        {"inputsSettingsGroup", allBut({36})},
        {"calModeBtn", {}},
        {"resetDataBtn", {}},
        // shown by some models and never hidden: the form shows them from the start
        {"editOneWireSensors", kAllModels},
        {"addAllSesorsButton", kAllModels},
        {"addOneSesorsButton", kAllModels},
    };
    return table;
}

// Widgets the baseline enables; for the RX-C family the operation mode decides (checked apart).
const QStringList kBaselineEnabled = {"colPeriodWidget",  "transmissionPeriodWidget",
                                      "timeZoneWidget",   "topicNameLabel",
                                      "clientNameLabel",  "MQTTTopicName",
                                      "MQTTClientName",   "authGroup",
                                      "sesTimeoutWidget", "Uspd2Settings",
                                      "mqttQosSettings"};

// Collects item texts in index order; an empty combo gives an empty list.
QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts += combo->itemText(i);
    return texts;
}

// Collects item data in index order as ints. An item without data gives 0 from toInt(), which
// would show up in the comparisons.
QList<int> comboData(QComboBox* combo)
{
    QList<int> data;
    for (int i = 0; i < combo->count(); ++i)
        data += combo->itemData(i).toInt();
    return data;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void visibilityPerModel_data();
    void visibilityPerModel();
    void layoutDoesNotDependOnThePreviousModel();
    void enabledStatePerModel_data();
    void enabledStatePerModel();
    void modelExtras_data();
    void modelExtras();

    void modelSelectorHoldsTheTenModels();
    void rebuildingTheListsKeepsTheModel();
    void nonIpOnlyForTheR2ModelsOfRxaAndRxb_data();
    void nonIpOnlyForTheR2ModelsOfRxaAndRxb();
    void lowSpeedsOnlyForRxcAndRxe_data();
    void lowSpeedsOnlyForRxcAndRxe();
    void periodsPerModel_data();
    void periodsPerModel();
    void fixedSelectorLists();

    void pageRestore_data();
    void pageRestore();
    void selectingRxaOnTheOneWirePageMovesToSettings();

private:
    // A fresh fixture per test function and per data row, so no model, page or language carries
    // over between them.
    std::unique_ptr<WindowFixture> fixture;
};

void TestLayout::init()
{
    // Qt calls init before each data row as well. The English language makes the texts compared
    // below the source texts rather than translations.
    fixture = std::make_unique<WindowFixture>();
    fixture->selectLanguage(QStringLiteral("English"));
}

void TestLayout::cleanup()
{
    // The window is destroyed here, before init builds the next one.
    fixture.reset();
}

void TestLayout::visibilityPerModel_data()
{
    QTest::addColumn<int>("model");
    for (int model : kAllModels)
        QTest::addRow("model %d", model) << model;
}

void TestLayout::visibilityPerModel()
{
    QFETCH(int, model);
    fixture->selectModel(uint8_t(model));
    for (const Expected& row : expectedVisibility()) {
        QWidget* w = fixture->find(QLatin1String(row.widget));
        QVERIFY2(w, row.widget);
        // isHidden() reads the widget's own hide flag, so the check works without showing the
        // window. The widget must be hidden exactly when the model is missing from visibleFor.
        QVERIFY2(w->isHidden() != row.visibleFor.contains(model),
                 qPrintable(QStringLiteral("%1 for model %2").arg(row.widget).arg(model)));
    }
}

void TestLayout::layoutDoesNotDependOnThePreviousModel()
{
    // All 100 ordered pairs, including each model after itself. Anything one model shows or hides
    // must therefore be set back or overridden by the next.
    for (int previous : kAllModels) {
        for (int model : kAllModels) {
            fixture->selectModel(uint8_t(previous));
            fixture->selectModel(uint8_t(model));
            for (const Expected& row : expectedVisibility()) {
                QVERIFY2(fixture->find(QLatin1String(row.widget))->isHidden() !=
                             row.visibleFor.contains(model),
                         qPrintable(QStringLiteral("%1: %2 after %3")
                                        .arg(row.widget)
                                        .arg(model)
                                        .arg(previous)));
            }
        }
    }
}

void TestLayout::enabledStatePerModel_data()
{
    // Reuses the ten model rows; the same is done for the three tests further down.
    visibilityPerModel_data();
}

void TestLayout::enabledStatePerModel()
{
    QFETCH(int, model);
    fixture->selectModel(uint8_t(model));
    // 33, 56 and 63 are RX-C, RX-C GSM and RX-C r2 in modelExtras_data.
    const bool rxcFamily = model == 33 || model == 56 || model == 63;
    // The mode counts as transparent when its current item's data is 2. fixedSelectorLists shows
    // that 2 is the first item of that selector.
    const bool transparent =
        fixture->find<QComboBox>(QStringLiteral("operationModeComboBox"))->currentData().toInt() ==
        2;
    // Outside the RX-C family every listed widget must be enabled. Within it, sesTimeoutWidget is
    // enabled only in mode 2, Uspd2Settings stays enabled, and the others are enabled only outside
    // mode 2.
    for (const QString& name : kBaselineEnabled) {
        bool expected = true;
        if (rxcFamily && name == QLatin1String("sesTimeoutWidget"))
            expected = transparent;
        else if (rxcFamily && name != QLatin1String("Uspd2Settings"))
            expected = !transparent;
        QCOMPARE(fixture->find(name)->isEnabled(), expected);
    }
}

void TestLayout::modelExtras_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("deviceButton");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("qosMaximum");
    QTest::newRow("RX-A") << 32 << "Tarn RX-A" << 6 << 2;
    QTest::newRow("RX-A r2") << 61 << "Tarn RX-A v2" << 6 << 1;
    QTest::newRow("RX-B") << 34 << "Tarn RX-B" << 2 << 2;
    QTest::newRow("RX-B r2") << 62 << "Tarn RX-B v2" << 2 << 1;
    QTest::newRow("RX-C") << 33 << "Tarn RX-C" << 2 << 2;
    QTest::newRow("RX-C GSM") << 56 << "Tarn RX-C GSM" << 2 << 2;
    QTest::newRow("RX-C r2") << 63 << "Tarn RX-C v2" << 2 << 1;
    QTest::newRow("RX-D") << 35 << "Tarn RX-D" << 2 << 2;
    QTest::newRow("RX-E") << 29 << "Tarn RX-E" << 2 << 2;
    // An input count of -1 skips the check for WQ, whose inputsSettingsGroup the visibility table
    // hides.
    QTest::newRow("WQ") << 36 << "Kelda Tarn WMX" << -1 << 2;
}

void TestLayout::modelExtras()
{
    QFETCH(int, model);
    QFETCH(QString, deviceButton);
    QFETCH(int, inputs);
    QFETCH(int, qosMaximum);
    fixture->selectModel(uint8_t(model));
    // The page button carries the model's name, which can differ from the selector's text: 61
    // reads "v2" here but "r2" in the selector.
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("DeviceButton"))->text(), deviceButton);
    QCOMPARE(fixture->find<QSpinBox>(QStringLiteral("qosSpinBox"))->maximum(), qosMaximum);
    // Looked up by type rather than by name, so it must be the only InputsSettingsWidget in the
    // window.
    auto* inputsWidget = fixture->window()->findChild<InputsSettingsWidget*>();
    QVERIFY(inputsWidget);
    if (inputs >= 0)
        QCOMPARE(inputsWidget->inputCount(), inputs);
    // Each minimum is checked only for the model that sets it: 1 for startupTime on RX-B (34) and
    // 0 for startupTime_2 on RX-D (35).
    if (model == 34)
        QCOMPARE(fixture->find<QSpinBox>(QStringLiteral("startupTime"))->minimum(), 1);
    if (model == 35)
        QCOMPARE(fixture->find<QSpinBox>(QStringLiteral("startupTime_2"))->minimum(), 0);
}

void TestLayout::modelSelectorHoldsTheTenModels()
{
    auto* combo = fixture->find<QComboBox>(QStringLiteral("DeviceModel"));
    QCOMPARE(comboData(combo), kAllModels);
    // Only the first nine texts are compared exactly. The tenth only has to contain the WQ-1/WQ-2
    // part.
    QCOMPARE(comboTexts(combo).mid(0, 9),
             QStringList({"Tarn RX-A", "Tarn RX-A r2", "Tarn RX-B", "Tarn RX-B r2", "Tarn RX-C",
                          "Tarn RX-C GSM", "Tarn RX-C r2", "Tarn RX-D", "Tarn RX-E"}));
    QVERIFY(combo->itemText(9).contains(QLatin1String("WQ-1/WQ-2")));
}

void TestLayout::rebuildingTheListsKeepsTheModel()
{
    // Switching the language rebuilds the selector lists, and the chosen model must survive that.
    // Selecting a model afterwards must still update the selector and currentDeviceType.
    fixture->selectModel(62);
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(int(fixture->selectedModel()), 62);
    fixture->selectModel(35);
    QCOMPARE(int(fixture->selectedModel()), 35);
    QCOMPARE(int(currentDeviceType), 35);
}

void TestLayout::nonIpOnlyForTheR2ModelsOfRxaAndRxb_data()
{
    visibilityPerModel_data();
}

void TestLayout::nonIpOnlyForTheR2ModelsOfRxaAndRxb()
{
    QFETCH(int, model);
    fixture->selectModel(uint8_t(model));
    auto* combo = fixture->find<QComboBox>(QStringLiteral("IpProtocolBox"));
    // Only 61 and 62 (RX-A r2 and RX-B r2) get a third protocol, with data 3 and the text Non-IP.
    // All others have just data 1 and 2.
    const bool withNonIp = model == 61 || model == 62;
    QCOMPARE(comboData(combo), withNonIp ? QList<int>({1, 2, 3}) : QList<int>({1, 2}));
    QCOMPARE(comboTexts(combo).contains(QLatin1String("Non-IP")), withNonIp);
}

void TestLayout::lowSpeedsOnlyForRxcAndRxe_data()
{
    visibilityPerModel_data();
}

void TestLayout::lowSpeedsOnlyForRxcAndRxe()
{
    QFETCH(int, model);
    fixture->selectModel(uint8_t(model));
    auto* combo = fixture->find<QComboBox>(QStringLiteral("InterfaceSpeedBox"));
    QStringList expected = {"4800", "9600", "14400", "19200", "38400", "57600", "115200"};
    // RX-C (33) and RX-E (29) get 1200 and 2400 in front of the common list. For them the first
    // item's data is 10, while for the others it is 1, on the 4800 item.
    if (model == 33 || model == 29)
        expected = QStringList({"1200", "2400"}) + expected;
    QCOMPARE(comboTexts(combo), expected);
    QCOMPARE(combo->itemData(0).toInt(), expected.first() == QLatin1String("1200") ? 10 : 1);
}

void TestLayout::periodsPerModel_data()
{
    visibilityPerModel_data();
}

void TestLayout::periodsPerModel()
{
    QFETCH(int, model);
    fixture->selectModel(uint8_t(model));
    for (const char* name : {"TransmissionPeriodBox", "CollectionPeriodBox"}) {
        auto* combo = fixture->find<QComboBox>(QLatin1String(name));
        const QList<int> data = comboData(combo);
        // Every model but WQ shares one ten-item list whose codes are not in ascending order. Its
        // first item, code 5, reads 5 minutes.
        if (model != 36) {
            QCOMPARE(data, QList<int>({5, 6, 7, 1, 9, 10, 11, 2, 3, 4}));
            QCOMPARE(comboTexts(combo).first(), QStringLiteral("5 minutes"));
            continue;
        }
        // WQ uses codes 2, 3 and 4 followed by 12 through 38, which makes 30 items. Index 3
        // therefore holds code 12, the even-days entry.
        QList<int> expected = {2, 3, 4};
        for (int code = 12; code <= 38; ++code)
            expected += code;
        QCOMPARE(data, expected);
        QCOMPARE(combo->itemText(3),
                 QStringLiteral("2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 days of the month"));
        QCOMPARE(combo->itemText(combo->findData(25)), QStringLiteral("15,30 days of the month"));
        QCOMPARE(combo->itemText(combo->findData(26)), QStringLiteral("16 day of the month"));
        QCOMPARE(combo->itemText(combo->findData(38)), QStringLiteral("28 day of the month"));
    }
}

void TestLayout::fixedSelectorLists()
{
    // The lambda captures this so it can reach the fixture. It returns the combo by object name
    // and fails through find() when the name is missing.
    auto combo = [this](const char* name) { return fixture->find<QComboBox>(QLatin1String(name)); };
    QCOMPARE(comboData(combo("colWhenOut")), QList<int>({5, 6, 7, 1, 9, 10, 11, 2, 3, 4}));
    // 39 zones, with minutes as their data. For example, -720 is UTC-12:00, 345 = 5 × 60 + 45
    // reads UTC+05:45, and -570 reads UTC-09:30.
    QCOMPARE(combo("TimeZoneBox")->count(), 39);
    QCOMPARE(combo("TimeZoneBox")->itemText(0), QStringLiteral("UTC-12:00"));
    QCOMPARE(combo("TimeZoneBox")->itemData(0).toInt(), -720);
    QCOMPARE(combo("TimeZoneBox")->itemText(38), QStringLiteral("UTC+14:00"));
    QCOMPARE(combo("TimeZoneBox")->itemText(combo("TimeZoneBox")->findData(345)),
             QStringLiteral("UTC+05:45"));
    QCOMPARE(combo("TimeZoneBox")->itemText(combo("TimeZoneBox")->findData(-570)),
             QStringLiteral("UTC-09:30"));
    QCOMPARE(comboTexts(combo("hallFieldLoss")),
             QStringList({"Generate record", "Generate and send"}));
    QCOMPARE(comboTexts(combo("modbusParity")), QStringList({"none", "even", "odd"}));
    QCOMPARE(comboTexts(combo("InterfaceParityBox")), QStringList({"none", "even"}));
    QCOMPARE(comboTexts(combo("AnswerTimeoutBox")),
             QStringList({"100 ms", "500 ms", "1000 ms", "3000 ms", "5000 ms"}));
    QCOMPARE(comboData(combo("modbusAnswerTimeout")),
             QList<int>({100, 500, 1000, 3000, 5000, 10000}));
    QCOMPARE(comboData(combo("NetworkTimeoutBox")),
             QList<int>({60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
    // The data are seconds, while the text is the same value in minutes: item 9 holds 600 and
    // reads 10.
    QCOMPARE(combo("NetworkTimeoutBox")->itemText(9), QStringLiteral("10"));
    QCOMPARE(comboTexts(combo("InterfaceTypeBox")), QStringList({"RS-232", "RS-485"}));
    QCOMPARE(comboTexts(combo("InterfaceStopBitsBox")), QStringList({"1 stop bit", "2 stop bit"}));
    QCOMPARE(comboTexts(combo("modbusDataBits")), QStringList({"7 bit", "8 bit"}));
    QCOMPARE(comboData(combo("modbusSpeed")), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(combo("modbusSensorType")->itemText(1), QString::fromUtf8("СДВ \"НПК ВИП\""));
    // The mode data run 2 then 1, so a fresh window starts in mode 2, the case
    // enabledStatePerModel treats as transparent.
    QCOMPARE(comboData(combo("operationModeComboBox")), QList<int>({2, 1}));
    QCOMPARE(comboTexts(combo("gsmPriorityMode")), QStringList({"LTE CAT NB1", "GSM 3G"}));
    QCOMPARE(comboData(combo("gsmPriorityMode")), QList<int>({0, 1}));
}

void TestLayout::pageRestore_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedPage");
    // expectedPage indexes the buttons array in pageRestore: 0 System, 1 Settings, 2 ModBus, 3
    // 1-Wire, 4 Device.
    QTest::newRow("RX-C keeps ModBus") << 33 << "ModBusSettingsButton" << 33 << 2;
    QTest::newRow("RX-C keeps 1-Wire") << 33 << "OneWireSettingsButton" << 33 << 3;
    // Some rows expect Settings (1) even where the visibility table shows the page's button for
    // the target model, so more than visibility decides which page is kept.
    QTest::newRow("RX-C GSM leaves ModBus") << 33 << "ModBusSettingsButton" << 56 << 1;
    QTest::newRow("RX-E leaves ModBus") << 29 << "ModBusSettingsButton" << 29 << 1;
    QTest::newRow("RX-B leaves 1-Wire") << 34 << "OneWireSettingsButton" << 34 << 1;
    QTest::newRow("System stays") << 33 << "DeviceInfoBtn" << 36 << 0;
    QTest::newRow("Device stays") << 32 << "DeviceButton" << 29 << 4;
    QTest::newRow("Settings stays") << 36 << "SettingsButton" << 61 << 1;
}

void TestLayout::pageRestore()
{
    QFETCH(int, from);
    QFETCH(QString, pageButton);
    QFETCH(int, to);
    QFETCH(int, expectedPage);
    fixture->selectModel(uint8_t(from));
    fixture->click(pageButton);
    // A relayout for the same model (the language switch) or a model change.
    if (from == to)
        fixture->selectLanguage(QStringLiteral("Russian"));
    else
        fixture->selectModel(uint8_t(to));
    QCOMPARE(fixture->currentPage(), expectedPage);
    const char* buttons[] = {"DeviceInfoBtn", "SettingsButton", "ModBusSettingsButton",
                             "OneWireSettingsButton", "DeviceButton"};
    // The button of the expected page must be the checked one, not just the page shown.
    QVERIFY(fixture->find<QPushButton>(QLatin1String(buttons[expectedPage]))->isChecked());
}

void TestLayout::selectingRxaOnTheOneWirePageMovesToSettings()
{
    // Starting on RX-B (34), the 1-Wire page is index 3. RX-A (32) hides that page's button, so
    // the window must move to Settings and check its button.
    fixture->selectModel(34);
    fixture->click(QStringLiteral("OneWireSettingsButton"));
    QCOMPARE(fixture->currentPage(), 3);
    fixture->selectModel(32);
    QCOMPARE(fixture->currentPage(), 1);
    QVERIFY(fixture->find(QStringLiteral("OneWireSettingsButton"))->isHidden());
    QVERIFY(fixture->find<QPushButton>(QStringLiteral("SettingsButton"))->isChecked());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
