// End to end against the emulated device: the settings of an RX-C in service are read into every
// page, edited across the pages, written back, and only the edited settings change on the device;
// the settings file carries them to a device of another model; a firmware file fetched from the
// file server reaches the device.
#include "windowfixture.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "linktimings.h"
#include "mainwindow.h"
#include "portdiscovery.h"
#include "settingsimage.h"
#include "windowtimings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Upper bound in milliseconds for each QTRY wait on the window or an emulator; only the firmware
// transfer waits longer, three times this.
constexpr int kWaitMs = 10000;

// Builds a fixed-width text field: the value, then zero bytes up to width. For example,
// text("8883", 7) gives the four characters and three zeros, which is the exact size seed() checks
// against the setting's size.
QByteArray text(const char* value, int width)
{
    QByteArray bytes(width, '\0');
    bytes.replace(0, int(qstrlen(value)), value);
    return bytes;
}

// Packs each int into one byte, keeping its low 8 bits, so bytes({0xFB}) yields the single byte
// that expectedAfterEdits uses for a minimum of -5.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Encodes the value as two little-endian bytes: u16(1000) gives E8 03. A negative value wraps, so
// u16(-180) gives 4C FF, the bytes of 65356.
QByteArray u16(int value)
{
    QByteArray result(2, '\0');
    qToLittleEndian<quint16>(quint16(value), result.data());
    return result;
}

// An RX-C in service: every supported setting holds a valid value the editors can show, most of
// them not the configurator's defaults.
QMap<uint16_t, QByteArray> rxcInService()
{
    // Ten 4-byte poll entries. The spot check and the edits read byte 0 as the function, byte 1 as
    // the count and bytes 2-3 as a little-endian address, so entry 1 shows 0x2000 = 8192 in the
    // second address editor.
    QByteArray polls(40, '\0');
    polls.replace(0, 4, bytes({3, 2, 100, 0}));
    polls.replace(4, 4, bytes({4, 1, 0x00, 0x20}));
    for (int entry = 2; entry < 10; ++entry)
        polls[4 * entry + 1] = 1;
    // Ten 4-byte 1-Wire entries. The spot check and the edits read byte 0 as the maximum, byte 1
    // as the minimum, byte 2 as the difference and byte 3 as the mode: entry 0 shows a maximum of
    // 40, entry 1 a difference of 2 and mode 2.
    QByteArray thresholds(40, '\0');
    thresholds.replace(0, 4, bytes({40, 5, 3, 1}));
    thresholds.replace(4, 4, bytes({0, 0, 2, 2}));
    QByteArray transmit(13, '\0');
    transmit[0] = 2; // daily at 06:00 and 18:00
    // Bytes 7 to 10 hold one bit per hour, low byte first. Bits 6 and 18 give 0x00040040, which
    // the spot check reads as hour 18 checked and hour 12 clear.
    qToLittleEndian<quint32>((1u << 6) | (1u << 18), transmit.data() + 7);
    QByteArray collect(13, '\0');
    collect[0] = 1; // hourly at :00 and :30
    qToLittleEndian<quint16>(0x41, collect.data() + 11);

    // Keys are setting IDs. seed() requires each key to be a setting of the model and each value
    // to match that setting's size exactly, so widths such as 51, 40 and 30 cannot change freely.
    return {
        {38, bytes({2})},
        {39, bytes({3})},
        {105, bytes({0x09})},
        {106, bytes({0})},
        {104, bytes({2})},
        {20, bytes({10})},
        {21, u16(1000)},
        {34, bytes({1})},
        {37, bytes({2})},
        {35, bytes({2})},
        {55, u16(330)},
        {94, bytes({0x2B})},
        {107, u16(180)},
        {66, text("broker.example.org", 51)},
        {67, text("8883", 7)},
        {68, text("tarn/rx-c/42", 51)},
        {69, text("rx-c-42", 51)},
        {74, text("iot.operator", 40)},
        {75, text("user", 30)},
        {76, text("secret", 30)},
        {77, bytes({2})},
        {91, bytes({17})},
        {93, polls},
        {126, text("mqtt-user", 51)},
        {127, text("mqtt-pass", 51)},
        {135, bytes({1})},
        {136, u16(30)},
        {151, bytes({0x01})},
        {152, bytes({15})},
        {137, bytes({0x5A})},
        {242, bytes({1, 5, 100, 0, 0, 0, 6, 7, 0, 0, 0})},
        {243, bytes({0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0})},
        {154, bytes({16, 0, 32, 0})},
        {155, bytes({20, 0, 40, 0})},
        {12, bytes({1})},
        {13, bytes({2})},
        {251, bytes({1})},
        {250, thresholds},
        {210, transmit},
        {211, collect},
        {212, bytes({3, 60, 0})},
        {237, text("settings.example.org", 51)},
        {238, text("1884", 7)},
        {239, text("tarn/settings/42", 51)},
        {240, text("cfg-user", 51)},
        {241, text("cfg-pass", 51)},
        {255, bytes({12})},
        {256, bytes({6})},
        {257, bytes({1, 1, 1, 1, 9, 9, 9, 9})},
    };
}

// Finds a descendant of parent by object name, searching recursively and returning the first match
// cast to T, or null when none matches.
template <typename T = QWidget> T* inside(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

} // namespace

// Drives the real main window through WindowFixture against two emulated devices. Only the
// emulator in plugged is on the port list, so setting plugged chooses which device a connect
// finds.
class TestEndToEndSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editedSettingsReachTheDeviceAndNothingElse();
    void settingsFileCarriesThemToAnotherModel();
    void fileServerFirmwareReachesTheDevice();

private:
    void connectTo(DeviceEmulator& device);
    void disconnect();
    void getSettings();
    void apply(DeviceEmulator& device);
    void seed(DeviceEmulator& device, const QMap<uint16_t, QByteArray>& values);
    QStringList spotCheckFailures();
    void editAcrossThePages();
    QMap<uint16_t, QByteArray> expectedAfterEdits();
    MainWindow* window() const { return fixture->window(); }

    std::unique_ptr<DeviceEmulator> rxc;
    std::unique_ptr<DeviceEmulator> rxa;
    // Points into rxc or rxa. The port lister dereferences it on every call, so it must stay valid
    // while that lister is installed.
    DeviceEmulator* plugged = nullptr;
    std::unique_ptr<WindowFixture> fixture;
};

// Runs once before all tests and shortens the window's state poll and the link's reconnect and
// device-type delays, so connects finish well within kWaitMs.
void TestEndToEndSettings::initTestCase()
{
    windowTimings().statePoll = 300;
    LinkTimings& timings = linkTimings();
    timings.reconnectDelay = 100;
    timings.deviceTypeDelay = 20;
    timings.deviceTypeDelayFirmware = 40;
}

void TestEndToEndSettings::init()
{
    // Fresh emulators for every test, so values seeded or written in one test never reach the
    // next.
    rxc = std::make_unique<DeviceEmulator>(RXC);
    rxa = std::make_unique<DeviceEmulator>(RXA);
    QVERIFY(rxc->start());
    QVERIFY(rxa->start());
    plugged = rxc.get();
    // Only the plugged device is on the port list.
    setPortLister([this] { return QList<PortCandidate>{devicePort(plugged->slavePath())}; });
    fixture = std::make_unique<WindowFixture>();
    // Writes and loads go on past the review of what they change.
    fixture->answerReviews();
    fixture->selectLanguage(QStringLiteral("English"));
}

void TestEndToEndSettings::cleanup()
{
    // Teardown runs in reverse order: first the window, then the port lister that dereferences
    // plugged, and only then the emulators plugged points into.
    fixture.reset();
    setPortLister(PortLister());
    rxc.reset();
    rxa.reset();
}

void TestEndToEndSettings::connectTo(DeviceEmulator& device)
{
    // plugged is switched before the click, so the port list already names this device when the
    // window looks for one.
    plugged = &device;
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(window()->isDeviceConnected(), kWaitMs);
    // Besides the connection, the model the window detected must be the emulator's own model.
    QCOMPARE(int(fixture->selectedModel()), int(device.model()));
}

void TestEndToEndSettings::disconnect()
{
    // Changes not written to the device stay in the editor: disconnect all the same.
    fixture->prompts().answer = QMessageBox::Yes;
    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!window()->isDeviceConnected(), kWaitMs);
}

void TestEndToEndSettings::getSettings()
{
    // The spy is attached before the click so a quickly emitted SettingsLoaded is not missed;
    // exactly one emission ends the wait.
    QSignalSpy loaded(window()->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
}

void TestEndToEndSettings::apply(DeviceEmulator& device)
{
    // Both counters are read before the click, so the waits below require one new stored block and
    // one new success entry rather than matching earlier ones.
    const int stored = device.settingsBlocksStored();
    const int applied = fixture->logged(ActivityLog::Outcome::Success)
                            .count(QStringLiteral("Device settings applied"));
    fixture->prompts().forget();
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // The write counts as done only when the emulator has stored one more settings block and the
    // activity log shows one more success.
    QTRY_COMPARE_WITH_TIMEOUT(device.settingsBlocksStored(), stored + 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(fixture->logged(ActivityLog::Outcome::Success)
                                     .count(QStringLiteral("Device settings applied")) ==
                                 applied + 1,
                             kWaitMs);
}

void TestEndToEndSettings::seed(DeviceEmulator& device, const QMap<uint16_t, QByteArray>& values)
{
    // Every value must belong to a setting of the device's model and have exactly that setting's
    // size; a failing check names the setting ID.
    const QList<uint16_t> supported = supportedSettingIds(device.model());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QVERIFY2(supported.contains(it.key()), qPrintable(QString::number(it.key())));
        QCOMPARE(it.value().size(), int(settingSizeAt(settingIndexOf(it.key()))));
        device.setValue(it.key(), it.value());
    }
}

// One editor per page and kind shows what the device holds.
QStringList TestEndToEndSettings::spotCheckFailures()
{
    // Gathers every mismatch by name instead of stopping at the first, so one run reports all
    // editors that disagree with the seeded device.
    QStringList failures;
    auto expect = [&failures](bool holds, const char* what) {
        if (!holds)
            failures += QLatin1String(what);
    };
    auto* w = window();
    // The two schedule groups narrow the hour, type, attempts and pause lookups to the
    // transmission or the collection schedule.
    QWidget* tx = fixture->find(QStringLiteral("serverTxScheduleGroup"));
    QWidget* collect = fixture->find(QStringLiteral("serverCollectScheduleGroup"));
    expect(inside<QLineEdit>(w, "ApnTextBox")->text() == "iot.operator", "APN");
    expect(inside<QLineEdit>(w, "MQTTTopicName")->text() == "tarn/rx-c/42", "topic");
    // The port is seeded as the text "8883" yet must show as the number 8883 in a spin box.
    expect(inside<QSpinBox>(w, "MQTTBrockerPort")->value() == 8883, "port");
    expect(inside<QSpinBox>(w, "settingsMqttPort")->value() == 1884, "settings port");
    // Combo boxes are compared by item data, not text: 330 is the u16 value the seed holds under
    // the key the time-zone edit later changes.
    expect(inside<QComboBox>(w, "TimeZoneBox")->currentData().toInt() == 330, "time zone");
    expect(inside<QComboBox>(w, "NetworkTimeoutBox")->currentData().toInt() == 180, "time-out");
    expect(inside<QComboBox>(w, "hallFieldLoss")->currentData().toInt() == 2, "Hall loss");
    expect(inside<QCheckBox>(w, "band8CheckBox")->isChecked(), "band 8");
    expect(!inside<QCheckBox>(w, "band5CheckBox")->isChecked(), "band 5");
    expect(inside<QComboBox>(w, "InterfaceSpeedBox")->currentData().toInt() == 10, "speed");
    expect(inside<QComboBox>(w, "operationModeComboBox")->currentData().toInt() == 1, "mode");
    expect(inside<QCheckBox>(w, "sesTimeoutCheckBox")->isChecked(), "time-out switch");
    expect(inside<QSpinBox>(w, "sesTimeoutSpinBox")->value() == 30, "time-out minutes");
    expect(inside<QSpinBox>(w, "qosSpinBox")->value() == 2, "QoS");
    expect(inside<QCheckBox>(w, "netStatCheckBox")->isChecked(), "statistics");
    expect(inside<QCheckBox>(w, "settingsTopicEnable")->isChecked(), "settings topic");
    expect(!inside<QGroupBox>(w, "dnsGroupBox")->isChecked(), "DNS switch");
    expect(inside<QLineEdit>(w, "altDnsEdit")->text() == "9.9.9.9", "DNS");
    expect(inside<QComboBox>(w, "inputMode2")->currentData().toInt() == 2, "input 2 mode");
    expect(inside<QComboBox>(w, "inputGuard2")->currentData().toInt() == 3, "input 2 edge");
    expect(inside<QSpinBox>(w, "inputPulse1")->value() == 16, "input 1 pulse");
    expect(inside<QCheckBox>(w, "inputMoreOn1")->isChecked(), "input 1 alarm");
    expect(inside<QSpinBox>(w, "inputMoreCount1")->value() == 100, "input 1 count");
    // Hour 18 set and hour 12 clear come from bits 18 and 6 of the mask; editAcrossThePages later
    // turns hour 12 on.
    expect(inside<QCheckBox>(tx, "hourCheck18")->isChecked(), "transmission hour");
    expect(!inside<QCheckBox>(tx, "hourCheck12")->isChecked(), "transmission hour off");
    expect(inside<QComboBox>(collect, "scheduleTypeCombo")->currentData().toInt() == 1,
           "collection type");
    expect(inside<QSpinBox>(tx, "attemptsSpin")->value() == 3, "attempts");
    expect(inside<QSpinBox>(tx, "pauseSpin")->value() == 60, "pause");
    // ModBus page
    expect(inside<QCheckBox>(w, "extModbusEnable")->isChecked(), "Modbus on");
    expect(inside<QSpinBox>(w, "extModbusSlaveId")->value() == 17, "slave ID");
    expect(inside<QSpinBox>(w, "modbusWarmUp")->value() == 15, "Modbus warm-up");
    expect(inside<QComboBox>(w, "extModbusFunction1")->currentData().toInt() == 3, "function");
    expect(inside<QSpinBox>(w, "extModbusCount1")->value() == 2, "count");
    expect(inside<QLineEdit>(w, "extModbusAddress2")->text() == "8192", "address");
    // 1-Wire page
    expect(inside<QCheckBox>(w, "ext1WireEnable")->isChecked(), "1-Wire on");
    expect(inside<QSpinBox>(w, "oneWirePeriod")->value() == 60, "1-Wire period");
    // The enabled state is checked as well, not only the value.
    expect(inside<QSpinBox>(w, "oneWirePeriod")->isEnabled(), "1-Wire period enabled");
    expect(inside<QSpinBox>(w, "oneWireMax1")->value() == 40, "1-Wire max");
    expect(inside<QSpinBox>(w, "oneWireDiff2")->value() == 2, "1-Wire diff");
    expect(inside<QComboBox>(w, "oneWireMode2")->currentData().toInt() == 2, "1-Wire mode");
    return failures;
}

// Several settings across the pages, as a user edits them.
void TestEndToEndSettings::editAcrossThePages()
{
    auto* w = window();
    inside<QLineEdit>(w, "ApnTextBox")->setText(QStringLiteral("internet.new"));
    inside<QCheckBox>(w, "band20CheckBox")->setChecked(true);
    auto* zone = inside<QComboBox>(w, "TimeZoneBox");
    // findData selects the item whose data is -180; on the device this must appear as u16(-180).
    zone->setCurrentIndex(zone->findData(-180));
    // click() toggles the box and emits clicked as a user's click does, turning hour 12 on so the
    // mask gains bit 12.
    inside<QCheckBox>(fixture->find(QStringLiteral("serverTxScheduleGroup")), "hourCheck12")
        ->click();
    auto* mode = inside<QComboBox>(w, "inputMode2");
    mode->setCurrentIndex(mode->findData(1));

    // The ModBus page is opened first, as a user would, before its third row is edited.
    fixture->click(QStringLiteral("ModBusSettingsButton"));
    auto* function = inside<QComboBox>(w, "extModbusFunction3");
    function->setCurrentIndex(function->findData(1));
    auto* address = inside<QLineEdit>(w, "extModbusAddress3");
    // Clearing and then typing sends real key events, so the line edit also reports a user edit
    // (textEdited), which setText would not.
    address->clear();
    QTest::keyClicks(address, QStringLiteral("500"));
    // Row 3 ends as function 1, address 500 and count 16, which expectedAfterEdits places in poll
    // entry 2.
    inside<QSpinBox>(w, "extModbusCount3")->setValue(16);

    fixture->click(QStringLiteral("OneWireSettingsButton"));
    auto* oneWireMode = inside<QComboBox>(w, "oneWireMode2");
    oneWireMode->setCurrentIndex(oneWireMode->findData(1));
    inside<QSpinBox>(w, "oneWireMax2")->setValue(30);
    // Together with mode 1 and a maximum of 30, the minimum -5 is expected to land as the byte
    // 0xFB in 1-Wire entry 1.
    inside<QSpinBox>(w, "oneWireMin2")->setValue(-5);
}

QMap<uint16_t, QByteArray> TestEndToEndSettings::expectedAfterEdits()
{
    // Starts from the seeded values and overrides only what the edits touch; every other byte
    // stays as seeded.
    QMap<uint16_t, QByteArray> expected = rxcInService();
    expected[74] = text("internet.new", 40);
    // One more band checked means one more bit: 0x2B | 0x10 = 0x3B.
    expected[94] = bytes({0x3B});
    expected[55] = u16(-180);
    // Rewrites only bytes 7 to 10 of the transmission schedule, adding bit 12: 0x00040040 | 0x1000
    // = 0x00041040.
    qToLittleEndian<quint32>((1u << 6) | (1u << 12) | (1u << 18), expected[210].data() + 7);
    expected[13] = bytes({1});
    // Poll entry 2 at bytes 8 to 11: function 1, count 16, then 500 = 0x01F4 stored low byte first
    // as F4 01.
    expected[93].replace(8, 4, bytes({1, 16, 0xF4, 0x01}));
    // 1-Wire entry 1 at bytes 4 to 7: maximum 30, minimum -5 as 0xFB, difference 2 unchanged, mode
    // 1.
    expected[250].replace(4, 4, bytes({30, 0xFB, 2, 1}));
    return expected;
}

void TestEndToEndSettings::editedSettingsReachTheDeviceAndNothingElse()
{
    seed(*rxc, rxcInService());
    fixture->selectModel(RXC);
    connectTo(*rxc);
    getSettings();
    const QStringList failures = spotCheckFailures();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral(", "))));

    // Snapshot of every supported setting before the edits, so settings outside the expected map,
    // including any never seeded, must keep what the device held.
    QMap<uint16_t, QByteArray> before;
    for (uint16_t id : supportedSettingIds(RXC))
        before.insert(id, rxc->value(id));
    editAcrossThePages();
    apply(*rxc);

    const QMap<uint16_t, QByteArray> expected = expectedAfterEdits();
    for (uint16_t id : supportedSettingIds(RXC)) {
        // Edited settings must match expectedAfterEdits and all others the snapshot, so any extra
        // change apply writes fails here with both hex values shown.
        const QByteArray want = expected.value(id, before.value(id));
        QVERIFY2(rxc->value(id) == want, qPrintable(QStringLiteral("setting %1: %2, expected %3")
                                                        .arg(id)
                                                        .arg(QString(rxc->value(id).toHex(' ')))
                                                        .arg(QString(want.toHex(' ')))));
    }
}

// Saved from the RX-C, offered to a connected RX-A: the question; Cancel leaves the editors,
// OK takes the file's settings, and after a fresh connect they are written to the RX-A.
void TestEndToEndSettings::settingsFileCarriesThemToAnotherModel()
{
    seed(*rxc, rxcInService());
    fixture->selectModel(RXC);
    connectTo(*rxc);
    getSettings();
    // The edits stay in the editors and are never applied, so the file carries them while the RX-C
    // keeps its seeded values.
    editAcrossThePages();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rx-c.tlsf"));
    fixture->prompts().fileName = file;
    fixture->click(QStringLiteral("saveToFileButton"));
    // The file must exist as soon as the click returns.
    QVERIFY(QFile::exists(file));
    disconnect();

    connectTo(*rxa);
    // Connecting to a device of another model marks the device as changed.
    QVERIFY(window()->isDeviceChanged());
    getSettings();
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    // The RX-A was not seeded, so after loading its own settings the APN editor shows the RX-A's
    // value.
    QCOMPARE(apn->text(), QStringLiteral("internet"));

    fixture->prompts().forget();
    fixture->prompts().answer = QMessageBox::Cancel;
    fixture->click(QStringLiteral("loadFromFileButton"));
    // Cancel must leave exactly one prompt, the Warning question, and the editors untouched.
    QCOMPARE(fixture->prompts().messages().size(), 1);
    QCOMPARE(fixture->prompts().messages().first().title, QStringLiteral("Warning"));
    QCOMPARE(apn->text(), QStringLiteral("internet"));

    fixture->prompts().forget();
    fixture->prompts().answer = QMessageBox::Ok;
    fixture->click(QStringLiteral("loadFromFileButton"));
    // The question, then the list of the file's settings that RX-A does not have.
    QCOMPARE(fixture->prompts().messages().size(), 2);
    QVERIFY(fixture->prompts().messages().last().text.contains(QStringLiteral("not a setting of")));
    // After OK the editors hold the file's edited APN and time zone, not the RX-A's.
    QCOMPARE(apn->text(), QStringLiteral("internet.new"));
    QCOMPARE(fixture->find<QComboBox>(QStringLiteral("TimeZoneBox"))->currentData().toInt(), -180);

    // The model changed at this connect; after the next one the file's settings can be written.
    disconnect();
    connectTo(*rxa);
    QVERIFY(!window()->isDeviceChanged());
    apply(*rxa);
    // The RX-A gets both an edited setting and the topic the file carried unchanged from the RX-C
    // seed.
    QCOMPARE(rxa->value(74), text("internet.new", 40));
    QCOMPARE(rxa->value(55), u16(-180));
    QCOMPARE(rxa->value(68), text("tarn/rx-c/42", 51));
}

// A firmware file the file-server window fetched goes to the connected device through the
// bootloader, as with " Update firmware" but without the file dialog.
void TestEndToEndSettings::fileServerFirmwareReachesTheDevice()
{
    // The device is not seeded; only a connection is needed.
    fixture->selectModel(RXC);
    connectTo(*rxc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temp_rx-c.tbf"));
    QByteArray image(2000, '\0');
    // Because 31 is odd, (i * 31 + 7) & 0xFF takes every byte value once in each run of 256
    // positions (7, 38, 69 for i = 0, 1, 2), so a blank or misplaced image does not compare equal.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();

    fixture->prompts().forget();
    // Called directly with the path, with no button click; the prompts recorded right after it
    // must be empty.
    window()->uploadFirmwareFile(path);
    QVERIFY(fixture->prompts().messages().isEmpty()); // connected: no question, no file dialog
    QVERIFY(fixture->prompts().fileDialogs().isEmpty());
    // The bootloader transfer gets three times the usual wait, and the emulator must end up with
    // exactly the written bytes.
    QTRY_COMPARE_WITH_TIMEOUT(rxc->firmwareReceived(), image, 3 * kWaitMs);
}

QTEST_MAIN(TestEndToEndSettings)
#include "tst_e2e_settings.moc"
