// Settings nobody edited reach the device exactly as the device held them: an RX-C GSM whose
// Modbus read data changes between state polls is read, left alone and written back; for every
// model, images of defaults, of valid values and of random bytes survive polls, relayouts,
// language and page switches, wheel turns and a store byte for byte; editors that cannot show
// a value keep it and say so; the wheel edits only a focused editor.
#include "windowfixture.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "editormarks.h"
#include "linktimings.h"
#include "mainwindow.h"
#include "portdiscovery.h"
#include "schedule.h"
#include "settingsimage.h"
#include "windowtimings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstring>

namespace {

constexpr int kWaitMs = 10000;

QByteArray filled(int width, char value = '\0')
{
    return QByteArray(width, value);
}

enum class ImageKind
{
    Defaults,    // the start-up defaults
    ValidValues, // values the editors produced from random inputs
    RandomBytes, // every field random: codes no list has, numbers out of range, bad texts
};

// The device settings of the image.
QByteArray deviceSettings()
{
    const auto* image = reinterpret_cast<const char*>(&settingsImage);
    QByteArray bytes;
    for (int row = 0; row < kDeviceSettingRowCount; ++row)
        bytes += QByteArray(image + (settingFieldAt(row) - reinterpret_cast<const uint8_t*>(image)),
                            settingSizeAt(row));
    return bytes;
}

void setDeviceSettings(const QByteArray& bytes)
{
    int at = 0;
    for (int row = 0; row < kDeviceSettingRowCount; ++row) {
        std::memcpy(settingFieldAt(row), bytes.constData() + at, settingSizeAt(row));
        at += settingSizeAt(row);
    }
}

// The settings whose bytes differ between two deviceSettings() copies.
QStringList changedSettings(const QByteArray& before, const QByteArray& after)
{
    QStringList changed;
    int at = 0;
    for (int row = 0; row < kDeviceSettingRowCount; ++row) {
        const int width = settingSizeAt(row);
        if (before.mid(at, width) != after.mid(at, width))
            changed += QStringLiteral("%1 %2 -> %3")
                           .arg(settingTable().at(size_t(row)).name)
                           .arg(QString(before.mid(at, width).toHex(' ')))
                           .arg(QString(after.mid(at, width).toHex(' ')));
        at += width;
    }
    return changed;
}

void fillRandomly(uint8_t* bytes, int width, QRandomGenerator& random)
{
    for (int i = 0; i < width; ++i)
        bytes[i] = uint8_t(random.bounded(256));
}

// A wheel turn over `widget`, as the mouse sends it.
void turnWheel(QWidget* widget, int steps)
{
    const QPoint centre = widget->rect().center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class TestUntouchedSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applyWithoutEditsWritesWhatTheDeviceHeld();
    void imageSurvivesEverythingButAnEdit_data();
    void imageSurvivesEverythingButAnEdit();
    void editorsThatCannotShowAValueKeepIt_data();
    void editorsThatCannotShowAValueKeepIt();
    void anEditStoresOnlyItsOwnPart();
    void consequencesOfAnEditAreStoredWithIt();
    void wheelEditsOnlyAFocusedEditor();

private:
    void fillWithValidValues(QRandomGenerator& random);
    void pollWithRandomState(QRandomGenerator& random, int polls);
    void connectAndRead();
    void pollWithChangingState(int polls);
    void apply();
    MainWindow* window() const { return fixture->window(); }

    std::unique_ptr<DeviceEmulator> device;
    std::unique_ptr<WindowFixture> fixture;
};

void TestUntouchedSettings::initTestCase()
{
    windowTimings().statePoll = 200;
    LinkTimings& timings = linkTimings();
    timings.reconnectDelay = 100;
    timings.deviceTypeDelay = 20;
}

void TestUntouchedSettings::init()
{
    device = std::make_unique<DeviceEmulator>(RXC_GSM);
    QVERIFY(device->start());
    setPortLister([this] { return QList<PortCandidate>{devicePort(device->slavePath())}; });
    fixture = std::make_unique<WindowFixture>();
    // Writes and loads go on past the review of what they change.
    fixture->answerReviews();
    fixture->selectLanguage(QStringLiteral("English"));
}

void TestUntouchedSettings::cleanup()
{
    fixture.reset();
    setPortLister(PortLister());
    device.reset();
}

void TestUntouchedSettings::connectAndRead()
{
    fixture->selectModel(device->model());
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(window()->isDeviceConnected(), kWaitMs);
    QSignalSpy loaded(window()->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
}

// The device's Modbus read data and counters move between polls, as a device in service does.
void TestUntouchedSettings::pollWithChangingState(int polls)
{
    QSignalSpy state(window()->deviceExchanger(), &DeviceExchanger::StateLoaded);
    for (int poll = 0; poll < polls; ++poll) {
        QByteArray readData(80, '\0');
        for (int i = 0; i < readData.size(); ++i)
            readData[i] = char(poll * 37 + i * 11);
        device->setValue(SettingId::extModbusValues, readData);
        QByteArray simpleReadData(20, '\0');
        simpleReadData[0] = char(poll + 1);
        device->setValue(SettingId::param1054, simpleReadData);
        const int seen = state.count();
        QTRY_VERIFY_WITH_TIMEOUT(state.count() > seen, kWaitMs);
    }
}

void TestUntouchedSettings::apply()
{
    const int stored = device->settingsBlocksStored();
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(device->settingsBlocksStored(), stored + 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(fixture->logged(ActivityLog::Outcome::Success)
                                 .contains(QStringLiteral("Device settings applied")),
                             kWaitMs);
}

// The device of the report: unused Modbus poll entries with a count of 0, no Modbus warm-up, no
// pulse filters, an empty settings-topic port, no 1-Wire poll period and no subscribe period.
// None of them is a value its editor can show, and none may change.
void TestUntouchedSettings::applyWithoutEditsWritesWhatTheDeviceHeld()
{
    device->setValue(SettingId::modbusPolls, filled(40));
    device->setValue(SettingId::modbusWarmUp, filled(1));
    device->setValue(SettingId::pulseFilter1, filled(4));
    device->setValue(SettingId::pulseFilter2, filled(4));
    device->setValue(SettingId::settingsMqttPort, filled(7));
    device->setValue(SettingId::oneWirePollPeriod, filled(1));
    device->setValue(SettingId::settingsSubscribePeriod, filled(1));
    QMap<uint16_t, QByteArray> held;
    for (uint16_t id : supportedSettingIds(device->model()))
        held.insert(id, device->value(id));

    connectAndRead();
    pollWithChangingState(4);
    apply();

    QStringList changed;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (device->value(it.key()) != it.value())
            changed += QStringLiteral("%1 %2 -> %3")
                           .arg(findSetting(it.key())->name)
                           .arg(QString(it.value().toHex(' ')))
                           .arg(QString(device->value(it.key()).toHex(' ')));
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
}

void TestUntouchedSettings::imageSurvivesEverythingButAnEdit_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("seed");
    for (EDeviceType model : allDeviceTypes()) {
        const QString name = QString::number(model);
        QTest::newRow(qPrintable(name + " defaults"))
            << int(model) << int(ImageKind::Defaults) << 0u;
        for (quint32 seed : {1u, 2u}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 valid values %2").arg(name).arg(seed)))
                << int(model) << int(ImageKind::ValidValues) << seed;
            QTest::newRow(qPrintable(QStringLiteral("%1 random bytes %2").arg(name).arg(seed)))
                << int(model) << int(ImageKind::RandomBytes) << seed;
        }
    }
}

// Loaded as if read from a device, polled with changing state, laid out for another model and
// back, switched to Russian and back, shown page by page, scrolled over with the wheel and
// stored: the device settings of the image are what they were.
void TestUntouchedSettings::imageSurvivesEverythingButAnEdit()
{
    QFETCH(int, model);
    QFETCH(int, kind);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    fixture->selectModel(uint8_t(model));

    switch (ImageKind(kind)) {
    case ImageKind::Defaults:
        applySettingDefaults();
        break;
    case ImageKind::ValidValues: {
        fillWithValidValues(random);
        const QByteArray valid = deviceSettings();
        applySettingDefaults();
        window()->ChangeFrontendSettings();
        setDeviceSettings(valid);
        break;
    }
    case ImageKind::RandomBytes:
        for (int row = 0; row < kDeviceSettingRowCount; ++row)
            fillRandomly(settingFieldAt(row), settingSizeAt(row), random);
        break;
    }
    const QByteArray loaded = deviceSettings();
    window()->ChangeFrontendSettings();
    QCOMPARE(changedSettings(loaded, deviceSettings()), QStringList());

    pollWithRandomState(random, 3);
    const uint8_t other = model == RXC ? RXA : RXC;
    fixture->selectModel(other);
    fixture->selectModel(uint8_t(model));
    fixture->selectLanguage(QStringLiteral("Russian"));
    fixture->selectLanguage(QStringLiteral("English"));
    for (const char* page : {"SettingsButton", "ModBusSettingsButton", "OneWireSettingsButton",
                             "DeviceButton", "DeviceInfoBtn", "SettingsButton"})
        fixture->click(QLatin1String(page));
    pollWithRandomState(random, 2);
    auto* pages = fixture->find<QTabWidget>(QStringLiteral("tabWidget"));
    for (QWidget* editor : pages->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(editor) || qobject_cast<QAbstractSpinBox*>(editor))
            turnWheel(editor, random.bounded(2) ? 1 : -1);
    }
    window()->ChangeBackendSettings();
    QCOMPARE(changedSettings(loaded, deviceSettings()), QStringList());
}

// Random inputs in every editor of the pages, each an edit that the window stores.
void TestUntouchedSettings::fillWithValidValues(QRandomGenerator& random)
{
    auto* pages = fixture->find<QTabWidget>(QStringLiteral("tabWidget"));
    for (QWidget* editor : pages->findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->count() > 0)
                combo->setCurrentIndex(random.bounded(combo->count()));
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(spin->minimum() +
                           int(random.bounded(quint32(qMin<qint64>(
                               qint64(spin->maximum()) - spin->minimum() + 1, 1 << 30)))));
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            spin->setValue(spin->minimum() + random.bounded(spin->maximum() - spin->minimum()));
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(random.bounded(2));
        } else if (auto* group = qobject_cast<QGroupBox*>(editor)) {
            if (group->isCheckable())
                group->setChecked(random.bounded(2));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (edit->isReadOnly() || !edit->isEnabled() ||
                edit->parent()->inherits("QAbstractSpinBox"))
                continue;
            if (!edit->inputMask().isEmpty()) {
                edit->setText(QStringLiteral("%1.%2.%3.%4")
                                  .arg(random.bounded(256))
                                  .arg(random.bounded(256))
                                  .arg(random.bounded(256))
                                  .arg(random.bounded(256)));
            } else if (edit->validator() && !edit->validator()->inherits("Utf8LengthValidator")) {
                edit->setText(QString::number(random.bounded(256)));
            } else {
                QString text;
                for (int i = random.bounded(7); i > 0; --i)
                    text += QChar('a' + random.bounded(26));
                edit->setText(text);
            }
        }
    }
}

// State polls as the link delivers them: new state values in the image, then StateLoaded.
void TestUntouchedSettings::pollWithRandomState(QRandomGenerator& random, int polls)
{
    for (int poll = 0; poll < polls; ++poll) {
        for (const SettingInfo& setting : settingTable()) {
            if (setting.group == StateGroup && setting.id != SettingId::deviceTypeParam &&
                setting.id != SettingId::oneWireOrder)
                fillRandomly(setting.field(), setting.width, random);
        }
        window()->UpdateStateWidgets();
    }
}

void TestUntouchedSettings::editorsThatCannotShowAValueKeepIt_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("told");
    QTest::newRow("warm-up 0") << int(RXC_GSM) << "modbusWarmUp" << int(SettingId::modbusWarmUp)
                               << filled(1) << "1 to 60";
    QTest::newRow("QoS 2 on an r2 model")
        << int(RXC_R2) << "qosSpinBox" << int(SettingId::mqttFlags) << QByteArray("\x02", 1)
        << "0 to 1";
    QTest::newRow("period no list has")
        << int(WQ) << "TransmissionPeriodBox" << int(SettingId::transmitPeriod)
        << QByteArray("\x08", 1) << "no entry";
    QTest::newRow("empty port") << int(RXA) << "settingsMqttPort"
                                << int(SettingId::settingsMqttPort) << filled(7) << "(empty)";
    QTest::newRow("count 0") << int(RXC_GSM) << "extModbusCount3" << int(SettingId::modbusPolls)
                             << filled(40) << "1 to 4";
    QTest::newRow("pulse filter 0")
        << int(RXC) << "inputPause1" << int(SettingId::pulseFilter1) << filled(4) << "2 to 65535";
    QTest::newRow("schedule type unset")
        << int(RXB) << "scheduleTypeCombo" << int(SettingId::transmitSchedule) << filled(13)
        << "no entry";
    QTest::newRow("text of 40 bytes")
        << int(RXA) << "ApnTextBox" << int(SettingId::apn) << QByteArray(40, 'x') << "Too long";
}

// The editor shows what it can, is tinted and tells what the device holds and why; until the
// user edits it the stored value stays. An edit stores the editor's value and lifts the mark.
void TestUntouchedSettings::editorsThatCannotShowAValueKeepIt()
{
    QFETCH(int, model);
    QFETCH(QString, editor);
    QFETCH(int, id);
    QFETCH(QByteArray, stored);
    QFETCH(QString, told);
    fixture->selectModel(uint8_t(model));
    const SettingInfo& setting = settingInfo(SettingId::Id(id));
    std::memcpy(setting.field(), stored.constData(), size_t(stored.size()));
    window()->ChangeFrontendSettings();

    QWidget* widget = fixture->find(editor);
    QVERIFY(widget);
    QCOMPARE(EditorMarks::markOf(widget), EditorMarks::Mark::Kept);
    QVERIFY2(widget->toolTip().contains(told), qPrintable(widget->toolTip()));
    QCOMPARE(widget->palette().color(QPalette::Base), QColor(255, 214, 214));

    const QByteArray before = deviceSettings();
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(EditorMarks::markOf(widget), EditorMarks::Mark::Kept);
    fixture->selectLanguage(QStringLiteral("English"));
    window()->ChangeBackendSettings();
    QCOMPARE(changedSettings(before, deviceSettings()), QStringList());

    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(spin->value() == spin->maximum() ? spin->minimum() : spin->maximum());
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(QStringLiteral("m2m"));
    QVERIFY(QByteArray(reinterpret_cast<const char*>(setting.field()), setting.width) != stored);
    QCOMPARE(EditorMarks::markOf(widget), EditorMarks::Mark::None);
}

// An edit writes its editor's part of its setting and nothing else, however many other editors
// hold values they cannot show.
void TestUntouchedSettings::anEditStoresOnlyItsOwnPart()
{
    fixture->selectModel(RXC_R2);
    QRandomGenerator random(7);
    for (int row = 0; row < kDeviceSettingRowCount; ++row)
        fillRandomly(settingFieldAt(row), settingSizeAt(row), random);
    settingsImage.mqttFlags = 0x02; // QoS 2, more than the r2 QoS editor offers
    window()->ChangeFrontendSettings();
    const QByteArray before = deviceSettings();

    fixture->find<QCheckBox>(QStringLiteral("retainCheckBox"))->setChecked(true);
    QCOMPARE(changedSettings(before, deviceSettings()),
             QStringList{QStringLiteral("mqttFlags 02 -> 06")});
}

// What follows from an edit is stored with it: a poll's read count with its function (the
// function's range moved it), the type "daily" with an hour of an unset schedule shown as daily,
// the alarm switches of an input set to guard.
void TestUntouchedSettings::consequencesOfAnEditAreStoredWithIt()
{
    fixture->selectModel(RXC_GSM);
    std::memset(settingsImage.modbusPolls, 0, sizeof(settingsImage.modbusPolls));
    std::memset(settingsImage.transmitSchedule, 0, sizeof(settingsImage.transmitSchedule));
    settingsImage.inputMode1 = 1;
    settingsImage.pulseAlarm1[0] = 0x03;
    window()->ChangeFrontendSettings();

    auto* function = fixture->find<QComboBox>(QStringLiteral("extModbusFunction3"));
    function->setCurrentIndex(function->findData(3));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.modbusPolls + 8), 4),
             QByteArray("\x03\x01\x00\x00", 4));

    QWidget* transmit = fixture->find(QStringLiteral("serverTxScheduleGroup"));
    transmit->findChild<QCheckBox*>(QStringLiteral("hourCheck6"))->setChecked(true);
    QCOMPARE(int(settingsImage.transmitSchedule[0]), int(ScheduleDaily));
    QCOMPARE(int(settingsImage.transmitSchedule[7]), 0x40);

    auto* mode = fixture->find<QComboBox>(QStringLiteral("inputMode1"));
    mode->setCurrentIndex(mode->findData(2));
    QCOMPARE(int(settingsImage.inputMode1), 2);
    QCOMPARE(int(settingsImage.pulseAlarm1[0]), 0);
}

// Scrolling the page over a selector or spin box leaves it alone: the wheel event goes back
// unaccepted, which makes Qt hand it on to the page's scroll area. Once the editor has the
// focus, the wheel changes it as before; a wheel turn alone never gives the focus.
void TestUntouchedSettings::wheelEditsOnlyAFocusedEditor()
{
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    fixture->click(QStringLiteral("SettingsButton"));
    auto* pages = fixture->find<QTabWidget>(QStringLiteral("tabWidget"));
    for (QWidget* editor : pages->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(editor) || qobject_cast<QAbstractSpinBox*>(editor))
            QVERIFY2(editor->focusPolicy() == Qt::StrongFocus, qPrintable(editor->objectName()));
    }

    auto* zone = fixture->find<QComboBox>(QStringLiteral("TimeZoneBox"));
    auto* qos = fixture->find<QSpinBox>(QStringLiteral("qosSpinBox"));
    const int zoneIndex = zone->currentIndex();
    const int qosValue = qos->value();
    const QByteArray before = deviceSettings();
    for (QWidget* editor : {static_cast<QWidget*>(zone), static_cast<QWidget*>(qos)}) {
        const QPoint centre = editor->rect().center();
        QWheelEvent wheel(centre, editor->mapToGlobal(centre), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor, &wheel);
        QVERIFY(!wheel.isAccepted());
    }
    QCOMPARE(zone->currentIndex(), zoneIndex);
    QCOMPARE(qos->value(), qosValue);
    QCOMPARE(changedSettings(before, deviceSettings()), QStringList());

    zone->setFocus();
    QVERIFY(zone->hasFocus());
    turnWheel(zone, -1);
    QVERIFY(zone->currentIndex() != zoneIndex);
}

QTEST_MAIN(TestUntouchedSettings)
#include "tst_untouched_settings.moc"
