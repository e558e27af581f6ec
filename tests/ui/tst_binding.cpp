// The settings editor binding: a round trip through every row of the widget-to-setting table,
// the conversion edge cases, the model-dependent Modbus source and the load guard.
#include "windowfixture.h"

#include "devicetypes.h"
#include "mainwindow.h"
#include "rxmmodbusdevicewidget.h"
#include "settingconversions.h"
#include "settingsbinding.h"
#include "settingsimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <functional>

namespace {

using Row = SettingsBinding::Row;
using Conversion = SettingsBinding::Conversion;
using Scope = SettingsBinding::Scope;

// 0xA5 has set and clear bits alternating in each nibble, so any mask covers a mix of both kinds.
constexpr uint8_t kPattern = 0xA5; // bits around a row's own bits, which must survive a store

// Settings the self-contained editors load and store themselves.
const QMap<QString, QList<uint16_t>> kEditorSettings = {
    {"inputs", {12,  13,  14,  15,  100, 101, 38,  39,  40,  41,  102, 103,
                154, 155, 156, 157, 248, 249, 242, 243, 244, 245, 246, 247}},
    {"oneWireThresholds", {250}},
    {"oneWirePolling", {}},
    {"extendedModbus", {93, 150}},
    {"schedules", {210, 211, 212}},
};

QByteArray fieldBytes(uint16_t id)
{
    // The setting id is mapped to its row index, and the current bytes of that row are copied out
    // of the image.
    return settingBytes(settingIndexOf(id));
}

void setFieldBytes(uint16_t id, const QByteArray& bytes)
{
    // If the sizes differ, QCOMPARE returns before the memcpy, so a sample of the wrong width
    // fails instead of writing into the field.
    QCOMPARE(bytes.size(), int(settingSizeAt(settingIndexOf(id))));
    std::memcpy(settingFieldAt(settingIndexOf(id)), bytes.constData(), size_t(bytes.size()));
}

QByteArray numberBytes(int value, int width)
{
    // The bytes are little-endian and cut to the given width. numberBytes(300, 2) gives 2C 01, and
    // with width 1 only 2C remains.
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[i] = char(uint32_t(value) >> (8 * i));
    return bytes;
}

QByteArray textBytes(const QByteArray& text, int width)
{
    // The text is zero-padded to the width. The text must be no longer than width, because the
    // copy takes all of it.
    QByteArray bytes(width, '\0');
    std::memcpy(bytes.data(), text.constData(), size_t(text.size()));
    return bytes;
}

uint8_t modelFor(Scope scope)
{
    // Each row is tested on a model where its scope applies: RXA for the Settings-page Modbus
    // group, RXD for its warm-up row, and RXC for every other scope.
    switch (scope) {
    case Scope::SettingsPageModbus:
        return RXA;
    case Scope::WarmUpRxd:
        return RXD;
    default:
        return RXC;
    }
}

// The number a selector, spin box or switch shows.
int widgetValue(const QWidget* w)
{
    // A combo box gives its item data, not its index. Check boxes and checkable groups give 0 or
    // 1.
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentData().toInt();
    if (const auto* spin = qobject_cast<const QSpinBox*>(w))
        return spin->value();
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
        return check->isChecked();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->isChecked();
    // -1 marks a widget kind this helper cannot read.
    return -1;
}

// A value the widget can show that differs from `avoid`.
int otherValue(const QWidget* w, int avoid, int maximum = INT_MAX)
{
    // The search runs from the last item down, so the last item whose data differs and is not
    // above maximum wins. If no item qualifies, the combo box falls through to the final 0/1
    // answer.
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = combo->count() - 1; i >= 0; --i) {
            const int data = combo->itemData(i).toInt();
            if (data != avoid && data <= maximum)
                return data;
        }
    }
    if (const auto* spin = qobject_cast<const QSpinBox*>(w)) {
        const int top = qMin(spin->maximum(), maximum);
        // The result is the top of the range, capped at maximum, or the minimum if that top equals
        // avoid. For example, range 0..255 with avoid 255 gives 0.
        return top != avoid ? top : spin->minimum();
    }
    // Switches and any other widget kind get the other one of 0 and 1.
    return avoid == 0 ? 1 : 0;
}

// One row's round trip: the field as loaded, what the editor then shows, the field spoiled before
// the store, and the bytes the store must bring back.
struct Sample
{
    uint16_t id = 0;
    // These bytes are written into the setting before the load.
    QByteArray field;
    // These bytes are written after the load, so only the store can bring the field back.
    QByteArray spoiled;
    // When this is empty, the store must reproduce field.
    QByteArray expected;
    int offset = 0;
    // Together with offset, this chooses the bytes that are compared. -1 means up to the end, as
    // QByteArray::mid reads it.
    int length = -1;
    // This is called after the load and is true when the editor shows the sampled value.
    std::function<bool()> shown;
};

// Device settings whose bytes differ from an earlier copy of the image.
QStringList changedSettings(const QByteArray& earlier)
{
    QStringList changed;
    // Offsets are counted from the start of the image, so earlier must be a byte copy of the whole
    // image.
    const auto* image = reinterpret_cast<const uint8_t*>(&settingsImage);
    for (int row = 0; row < kDeviceSettingRowCount; ++row) {
        const int offset = int(settingFieldAt(row) - image);
        if (earlier.mid(offset, settingSizeAt(row)) != settingBytes(row))
            changed.append(QString::number(settingIdAt(row)));
    }
    return changed;
}

} // namespace

class TestBinding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTableWidgetExists();
    void everySupportedSettingIsBound();
    void roundTrip_data();
    void roundTrip();

    void bitPlacement_data();
    void bitPlacement();
    void textConversion_data();
    void textConversion();
    void textReadBack_data();
    void textReadBack();
    void dnsConversion_data();
    void dnsConversion();
    void slaveIdNormalisation_data();
    void slaveIdNormalisation();
    void currentRounding_data();
    void currentRounding();

    void apnOfFortyBytesIsCutAndMarked();
    void typingStopsAtTheFieldWidth();
    void cyrillicTextsSurviveStoreAndLoad();
    void dnsEditsStoreTheirParts();
    void slaveIdIsNormalisedInTheEdit();
    void oneWirePeriodInFiveMinuteSteps();
    void currentThresholdsInHundredths();
    void timeZoneIsSigned();
    void transparentTimeoutZeroLoadsUnchecked();
    void selectorWithoutItemKeepsTheStoredCode();
    void rxcStoresTheModbusPage();
    void rxaStoresTheSettingsPageModbus();
    void warmUpFollowsTheModel();
    void oneWirePollingFollowsTheThresholds();
    void loadingWritesNothingBack();
    void relayoutWritesNothingBack_data();
    void relayoutWritesNothingBack();

private:
    Sample sampleFor(const Row& row);
    Sample editorSample(const Row& row);
    MainWindow* window() const { return fixture->window(); }

    std::unique_ptr<WindowFixture> fixture;
};

void TestBinding::init()
{
    fixture = std::make_unique<WindowFixture>();
}

void TestBinding::cleanup()
{
    fixture.reset();
}

void TestBinding::everyTableWidgetExists()
{
    SettingsBinding binding;
    // attach returns the widget names it could not find. An empty list means every table row has
    // its widget.
    QCOMPARE(binding.attach(window()), QStringList());
    for (const Row& row : SettingsBinding::rows()) {
        // Each Editor row must be listed in kEditorSettings, which names the setting ids that
        // editor covers.
        if (row.conversion == Conversion::Editor)
            QVERIFY2(kEditorSettings.contains(QLatin1String(row.name)), row.name);
    }
}

// Every device setting some model supports has an editor.
void TestBinding::everySupportedSettingIsBound()
{
    QSet<uint16_t> bound;
    for (const Row& row : SettingsBinding::rows()) {
        bound.insert(row.id);
        // A setting is bound if some row carries its id or an Editor row lists it.
        for (uint16_t id : kEditorSettings.value(QLatin1String(row.name)))
            bound.insert(id);
    }
    QList<uint16_t> unbound;
    for (int i = 0; i < supportTableSize(); ++i) {
        const uint16_t id = supportTableIdAt(i);
        // An id that appears several times in the support table is reported only once.
        if (!bound.contains(id) && !unbound.contains(id))
            unbound.append(id);
    }
    QCOMPARE(unbound, QList<uint16_t>());
}

void TestBinding::roundTrip_data()
{
    QTest::addColumn<int>("index");
    const QVector<Row>& rows = SettingsBinding::rows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i;
}

// image -> widgets -> image for one row: the widget shows the value, a spoiled field is written
// back to that value, and bits of the same byte that belong to nobody are left alone.
void TestBinding::roundTrip()
{
    QFETCH(int, index);
    const Row& row = SettingsBinding::rows().at(index);
    fixture->selectModel(modelFor(row.scope));
    // The model is checked after selecting it, because a row is only active under the model its
    // scope needs.
    QCOMPARE(int(currentDeviceType), int(modelFor(row.scope)));

    // Editor rows get hand-made samples. Every other row gets a sample built from its conversion.
    const Sample sample = row.conversion == Conversion::Editor ? editorSample(row) : sampleFor(row);
    // An id of 0 means there is no sample: either the widget was not found or editorSample does
    // not know the name.
    QVERIFY(sample.id != 0);
    setFieldBytes(sample.id, sample.field);
    // ChangeFrontendSettings is the image-to-widgets step here, and ChangeBackendSettings below is
    // the widgets-to-image step.
    window()->ChangeFrontendSettings();
    QVERIFY2(sample.shown(), "the editor does not show the loaded value");

    // The field is spoiled after the load, so a store that skips this row leaves the spoiled bytes
    // and fails the comparison.
    setFieldBytes(sample.id, sample.spoiled);
    window()->ChangeBackendSettings();
    const QByteArray expected = sample.expected.isEmpty() ? sample.field : sample.expected;
    // Hex strings make a failing comparison readable byte by byte.
    QCOMPARE(fieldBytes(sample.id).mid(sample.offset, sample.length).toHex(' '),
             expected.mid(sample.offset, sample.length).toHex(' '));
}

Sample TestBinding::sampleFor(const Row& row)
{
    Sample s;
    s.id = row.id;
    QWidget* w = fixture->find(QLatin1String(row.name));
    if (!w)
        return {};
    const QByteArray current = fieldBytes(row.id);
    const int width = current.size();

    switch (row.conversion) {
    case Conversion::Number: {
        // The value differs from what the widget shows now, so a load that does nothing fails the
        // shown check.
        const int value = otherValue(w, widgetValue(w));
        s.field = numberBytes(value, width);
        s.shown = [w, value] { return widgetValue(w) == value; };
        break;
    }
    case Conversion::Bits: {
        // shift is the position of the mask's lowest set bit. For example, arg 0x0C gives shift 2.
        const int shift = qCountTrailingZeroBits(uint32_t(row.arg));
        // These are the pattern's bits inside the mask, shifted down. With mask 0x0C, 0xA5 & 0x0C
        // is 0x04, and shifted right by 2 that gives 1.
        const int patternBits = (kPattern & row.arg) >> shift;
        // The value must differ from the pattern bits and fit the mask. arg >> shift is the
        // largest value that fits, for example 3 for 0x0C.
        const int value = otherValue(w, patternBits, row.arg >> shift);
        s.field = current;
        // Only byte 0 is built: the pattern outside the mask and the chosen value inside it.
        s.field[0] = char((kPattern & ~row.arg) | (value << shift));
        s.spoiled = s.field;
        // XOR with the mask flips only the row's bits. Comparing the whole field then checks both
        // that the store restores those bits and that it keeps the pattern bits around them.
        s.spoiled[0] = char(s.field[0] ^ row.arg);
        s.shown = [w, value] { return widgetValue(w) == value; };
        break;
    }
    case Conversion::CheckedIsOne:
        // Only 1 is sampled, so after the load the widget must be checked.
        s.field = numberBytes(1, width);
        s.shown = [w] { return widgetValue(w) == 1; };
        break;
    case Conversion::Text: {
        // Cyrillic text makes the round trip go through UTF-8 bytes, not single-byte characters.
        const QString text = QStringLiteral("Проверка связи");
        s.field = textBytes(text.toUtf8(), width);
        s.spoiled = textBytes("zzz", width);
        s.shown = [w, text] { return static_cast<QLineEdit*>(w)->text() == text; };
        break;
    }
    case Conversion::PortText:
        // The port is stored as text but shown as a number.
        s.field = textBytes("8883", width);
        s.spoiled = textBytes("1", width);
        s.shown = [w] { return widgetValue(w) == 8883; };
        break;
    case Conversion::Hundredths:
        s.field = numberBytes(1234, width);
        // 1234 hundredths are shown as 12.34.
        s.shown = [w] { return qFuzzyCompare(static_cast<QDoubleSpinBox*>(w)->value(), 12.34); };
        break;
    case Conversion::Multiple:
        s.field = numberBytes(51, width);
        // The widget shows the stored number times arg. For example, 51 with arg 5 must show 255.
        s.shown = [w, row] { return widgetValue(w) == 51 * row.arg; };
        break;
    case Conversion::Dns: {
        s.field = current;
        const char address[] = {char(192), char(168), char(1), char(254)};
        std::memcpy(s.field.data() + row.arg, address, sizeof(address));
        // The spoiled field puts back the original bytes at the address, which differ from the
        // sample. Only those four bytes are compared, so the store must write the address again.
        s.spoiled = current;
        s.offset = row.arg;
        s.length = 4;
        s.shown = [w] { return static_cast<QLineEdit*>(w)->text() == "192.168.1.254"; };
        break;
    }
    case Conversion::DecimalText:
        s.field = numberBytes(17, width);
        // The stored number is shown as decimal text in a line edit.
        s.shown = [w] { return static_cast<QLineEdit*>(w)->text() == "17"; };
        break;
    case Conversion::SwitchedValue: {
        s.field = numberBytes(300, width);
        QWidget* partner = fixture->find(QLatin1String(row.partner));
        // The value counts as shown only if its partner switch is also on.
        s.shown = [w, partner] { return widgetValue(partner) == 1 && widgetValue(w) == 300; };
        break;
    }
    case Conversion::PollEntry: {
        auto* poll = static_cast<RXMModbusDeviceWidget*>(w);
        const int entry = row.arg;
        s.field = current;
        // Each poll entry is 4 bytes at 4 * entry: function, read count, then a 16-bit
        // little-endian address. Entry 1, for example, gets function 3, count 0x5A and address
        // 1235 in bytes 4 to 7.
        s.field[4 * entry] = char(3);
        s.field[4 * entry + 1] = char(0x5A); // the read count is not the simple row's
        qToLittleEndian<quint16>(quint16(1234 + entry), s.field.data() + 4 * entry + 2);
        s.spoiled = s.field;
        // The spoil clears the function and the address but keeps the count, and only this entry's
        // 4 bytes are compared.
        s.spoiled[4 * entry] = 0;
        s.spoiled[4 * entry + 2] = 0;
        s.spoiled[4 * entry + 3] = 0;
        s.offset = 4 * entry;
        s.length = 4;
        s.shown = [poll, entry] {
            return poll->functionSelector()->currentData().toInt() == 3 &&
                   poll->addressEdit()->text() == QString::number(1234 + entry);
        };
        break;
    }
    case Conversion::Editor:
        // Editor rows are sampled by editorSample instead, so an empty sample here makes roundTrip
        // fail on its id check.
        return {};
    }
    // A row without its own spoil gets every byte XORed with 0x5A, so every byte differs from the
    // field. For example, 00 becomes 5A.
    if (s.spoiled.isEmpty()) {
        s.spoiled = s.field;
        for (char& byte : s.spoiled)
            byte = char(byte ^ 0x5A);
    }
    return s;
}

Sample TestBinding::editorSample(const Row& row)
{
    Sample s;
    const QString name = QLatin1String(row.name);
    if (name == "inputs") {
        s.id = 12;
        s.field = numberBytes(2, 1); // guard
        s.spoiled = numberBytes(1, 1);
        // Mode 2 in setting 12 must appear as the selected data of the first input's mode
        // selector.
        auto* mode = fixture->find<QComboBox>("inputMode1");
        s.shown = [mode] { return mode->currentData().toInt() == 2; };
    } else if (name == "oneWireThresholds") {
        s.id = 250;
        s.field = fieldBytes(250);
        const char record[] = {char(10), char(-5), char(3), char(1)};
        // Only the first sensor's 4-byte record is set and compared. Its 10 and -5 must appear in
        // that sensor's max and min boxes.
        std::memcpy(s.field.data(), record, sizeof(record));
        s.spoiled = QByteArray(40, '\0');
        s.offset = 0;
        s.length = 4;
        auto* max = fixture->find<QSpinBox>("oneWireMax1");
        auto* min = fixture->find<QSpinBox>("oneWireMin1");
        s.shown = [max, min] { return max->value() == 10 && min->value() == -5; };
    } else if (name == "oneWirePolling") {
        s.id = 250;
        // The field is 40 bytes, ten 4-byte sensor records. With only sensor 3's last byte set,
        // the period editor must become enabled, and the whole field must come back from the
        // store.
        s.field = QByteArray(40, '\0');
        s.field[4 * 2 + 3] = char(2); // sensor 3 compares against a differential
        s.spoiled = QByteArray(40, '\0');
        QWidget* period = fixture->find("oneWirePeriod");
        s.shown = [period] { return period->isEnabled(); };
    } else if (name == "extendedModbus") {
        s.id = 93;
        s.field = fieldBytes(93);
        const char entry[] = {char(3), char(2), char(0x34), char(0x12)};
        // The first entry is function 3, count 2, then address 0x1234 in little-endian order.
        std::memcpy(s.field.data(), entry, sizeof(entry));
        s.spoiled = QByteArray(40, '\0');
        s.offset = 0;
        s.length = 4;
        auto* function = fixture->find<QComboBox>("extModbusFunction1");
        auto* count = fixture->find<QSpinBox>("extModbusCount1");
        s.shown = [function, count] {
            return function->currentData().toInt() == 3 && count->value() == 2;
        };
    } else if (name == "schedules") {
        s.id = 210;
        s.field = QByteArray(13, '\0');
        s.field[0] = char(4);    // weekly
        s.field[1] = char(7);    // at 7 o'clock
        s.field[2] = char(0x2A); // Monday, Wednesday, Friday
        // The spoil changes only the type byte. The store must bring back all 13 bytes, including
        // the hour and the day mask.
        s.spoiled = QByteArray(13, '\0');
        s.spoiled[0] = char(1);
        auto* type = fixture->find<QComboBox>("scheduleTypeCombo");
        s.shown = [type] { return type->currentData().toInt() == 4; };
    }
    return s;
}

void TestBinding::bitPlacement_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("byte");
    const struct
    {
        const char* widget;
        int value;
        int id;
        int byte;
        // No case sets model, so every row runs on RXC.
        int model = RXC;
    } cases[] = {
        {"hallFieldDetected", 2, 105, 0x02}, {"hallFieldLoss", 2, 105, 0x08},
        {"band1CheckBox", 1, 94, 0x01},      {"band3CheckBox", 1, 94, 0x02},
        {"band5CheckBox", 1, 94, 0x04},      {"band8CheckBox", 1, 94, 0x08},
        {"band20CheckBox", 1, 94, 0x10},     {"band28CheckBox", 1, 94, 0x20},
        {"qosSpinBox", 2, 137, 0x02},        {"retainCheckBox", 1, 137, 0x04},
        {"netStatCheckBox", 1, 137, 0x08},   {"settingsTopicEnable", 1, 137, 0x10},
        {"dnsGroupBox", 1, 137, 0x20},       {"ackSettingChange", 1, 137, 0x40},
        {"updateTimeFromOp", 1, 137, 0x80},  {"sendDataThreshold", 1, 79, 0x01},
        {"enableCLoop", 1, 79, 0x02},        {"awCheckBox", 1, 131, 0x01},
        {"aiCheckBox", 1, 131, 0x02},        {"bwCheckBox", 1, 131, 0x04},
        {"biCheckBox", 1, 131, 0x08},        {"enableResistanceControl", 1, 131, 0x10},
        {"extModbusEnable", 1, 151, 0x01},   {"modbusUse8V", 1, 151, 0x02},
        {"ext1WireEnable", 1, 251, 0x01},    {"Activate8vCheckBox", 1, 106, 0x01},
        {"bolidEnable", 1, 228, 0x01},
    };
    for (const auto& c : cases)
        QTest::newRow(c.widget) << c.model << c.widget << c.value << c.id << c.byte;
}

// Each switch sets its own bit of its setting, starting from a zero byte.
void TestBinding::bitPlacement()
{
    QFETCH(int, model);
    QFETCH(QString, widget);
    QFETCH(int, value);
    QFETCH(int, id);
    QFETCH(int, byte);
    fixture->selectModel(uint8_t(model));
    // Every setting the cases touch is zeroed, so the expected byte is the row's own bit alone.
    for (uint16_t cleared : {105, 94, 137, 79, 131, 151, 251, 106, 228})
        setFieldBytes(cleared, QByteArray(fieldBytes(cleared).size(), '\0'));
    window()->ChangeFrontendSettings();
    QWidget* w = fixture->find(widget);
    // Each change must reach the image at once, because no store is called before the check below.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(combo->findData(value));
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(value);
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(value != 0);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setChecked(value != 0);
    // Byte 0 must equal exactly the row's bit. For example, hallFieldLoss set to 2 gives 0x08.
    QCOMPARE(int(uint8_t(fieldBytes(uint16_t(id)).at(0))), byte);
}

// ------------------------------------------------------------------ conversions

void TestBinding::textConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("cut");
    // U+0416 takes two bytes in UTF-8, so 19 of them fill 38 bytes.
    const QString cyrillic19 = QString(19, QChar(0x0416));
    QTest::newRow("39 ASCII bytes") << QString(39, 'a') << 40 << QByteArray(39, 'a') << false;
    // One byte of the field is kept for the terminating zero, so a 40-byte field takes 39 bytes of
    // text, and 40 letters a are cut to 39.
    QTest::newRow("40 ASCII bytes") << QString(40, 'a') << 40 << QByteArray(39, 'a') << true;
    QTest::newRow("40 bytes of Cyrillic")
        << cyrillic19 + QChar(0x0416) << 40 << cyrillic19.toUtf8() << true;
    // The cut never splits a character: 38 letters a plus a two-byte letter would need 40 bytes,
    // so the whole letter is dropped.
    QTest::newRow("38 bytes then a letter of two")
        << QString(38, 'a') + QChar(0x0416) << 40 << QByteArray(38, 'a') << true;
    QTest::newRow("39 bytes with Cyrillic")
        << QString(1, 'a') + cyrillic19 << 40 << (QString(1, 'a') + cyrillic19).toUtf8() << false;
    QTest::newRow("empty") << QString() << 30 << QByteArray() << false;
    QTest::newRow("port") << QStringLiteral("65535") << 7 << QByteArray("65535") << false;
}

void TestBinding::textConversion()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, stored);
    QFETCH(bool, cut);
    const SettingConversions::TextField field = SettingConversions::textToField(text, width);
    QCOMPARE(field.bytes.size(), width);
    QCOMPARE(field.bytes.left(stored.size()), stored);
    // Every byte after the stored text must be zero.
    QCOMPARE(field.bytes.mid(stored.size()), QByteArray(width - stored.size(), '\0'));
    QCOMPARE(field.cut, cut);
}

void TestBinding::textReadBack_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    // Reading stops at the first zero byte, so the x after it is ignored.
    QTest::newRow("UTF-8") << QByteArray("\xd0\xb4\xd0\xbe\xd0\xbc\0x", 7) << QStringLiteral("дом");
    QTest::newRow("no terminating zero") << QByteArray("abcdefg") << QStringLiteral("abcdefg");
    // Bytes that are not valid UTF-8 are read one character per byte, so E9 becomes é.
    QTest::newRow("not UTF-8: one character per byte")
        << QByteArray("caf\xe9\0\0\0", 7) << QStringLiteral("café");
}

void TestBinding::textReadBack()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QCOMPARE(SettingConversions::fieldToText(reinterpret_cast<const uint8_t*>(field.constData()),
                                             field.size()),
             text);
}

void TestBinding::dnsConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("address") << "8.8.4.4" << QByteArray("\x08\x08\x04\x04", 4);
    // An empty last part is stored as 0.
    QTest::newRow("empty last part") << "10.1.2." << QByteArray("\x0a\x01\x02\x00", 4);
    // Each part is taken modulo 256, so 300 is stored as 0x2C (44).
    QTest::newRow("octet 300") << "300.1.2.3" << QByteArray("\x2c\x01\x02\x03", 4);
    // Text without four parts, like the empty text below, clears all four bytes.
    QTest::newRow("two dots") << "1.2.3" << QByteArray(4, '\0');
    QTest::newRow("empty") << "" << QByteArray(4, '\0');
}

void TestBinding::dnsConversion()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The 0xEE prefill proves that every byte is written, even for text that leaves all four at
    // zero.
    uint8_t stored[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    SettingConversions::dnsToBytes(text, stored);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(stored), 4), bytes);
}

void TestBinding::slaveIdNormalisation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normal");
    // Per these rows, a leading zero makes the result 0, and anything above 255 is clamped to 255.
    QTest::newRow("leading zeros") << "007"
                                   << "0";
    QTest::newRow("above 255") << "300"
                               << "255";
    QTest::newRow("256") << "256"
                         << "255";
    QTest::newRow("255") << "255"
                         << "255";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("plain") << "42"
                           << "42";
}

void TestBinding::slaveIdNormalisation()
{
    QFETCH(QString, typed);
    QFETCH(QString, normal);
    QCOMPARE(SettingConversions::normalisedSlaveId(typed), normal);
}

void TestBinding::currentRounding_data()
{
    QTest::addColumn<double>("milliAmps");
    QTest::addColumn<int>("stored");
    QTest::newRow("4.005") << 4.005 << 401;
    QTest::newRow("4.004") << 4.004 << 400;
    QTest::newRow("2.00") << 2.0 << 200;
    QTest::newRow("25.00") << 25.0 << 2500;
    // A half is rounded away from zero: -12.5 hundredths is stored as -13.
    QTest::newRow("half below zero") << -0.125 << -13;
}

void TestBinding::currentRounding()
{
    QFETCH(double, milliAmps);
    QFETCH(int, stored);
    QCOMPARE(SettingConversions::hundredths(milliAmps), stored);
}

// ------------------------------------------------------------------ the editors

// 20 Cyrillic letters fit the edit's 39 characters but are 40 bytes: the field keeps the 19
// letters that fit, and the edit says the text is too long until it fits.
void TestBinding::apnOfFortyBytesIsCutAndMarked()
{
    auto* apn = fixture->find<QLineEdit>("ApnTextBox");
    const QString nineteen(19, QChar(0x0416));
    apn->setText(nineteen + QChar(0x0416));
    // setText alone writes the field, without an explicit store.
    QCOMPARE(fieldBytes(74), textBytes(nineteen.toUtf8(), 40));
    QVERIFY(apn->property("overlong").toBool());
    QVERIFY(!apn->toolTip().isEmpty());
    // The too-long mark is a tooltip, the overlong property and this base colour. All three are
    // cleared once the text fits.
    QCOMPARE(apn->palette().color(QPalette::Base), QColor(255, 214, 214));

    apn->setText(QString(1, 'a') + nineteen); // 39 bytes
    QCOMPARE(fieldBytes(74), textBytes((QString(1, 'a') + nineteen).toUtf8(), 40));
    QVERIFY(!apn->property("overlong").toBool());
    QVERIFY(apn->toolTip().isEmpty());

    // A field the device filled to the last byte loads marked.
    setFieldBytes(74, QString(20, QChar(0x0416)).toUtf8());
    // Loading a field with no terminating zero still shows all 20 letters.
    window()->ChangeFrontendSettings();
    QCOMPARE(apn->text(), QString(20, QChar(0x0416)));
    QVERIFY(apn->property("overlong").toBool());
}

void TestBinding::typingStopsAtTheFieldWidth()
{
    auto* apn = fixture->find<QLineEdit>("ApnTextBox");
    apn->clear();
    apn->insert(QString(19, QChar(0x0416)));
    QCOMPARE(apn->text().size(), 19);
    // The edit refuses an insert that would go past 39 bytes. A 20th two-byte letter is rejected,
    // but a one-byte a still fits, since 38 + 1 is 39.
    apn->insert(QStringLiteral("Ж"));
    QCOMPARE(apn->text().size(), 19);
    apn->insert(QStringLiteral("a"));
    QCOMPARE(apn->text().size(), 20);

    auto* topic = fixture->find<QLineEdit>("MQTTTopicName");
    topic->clear();
    topic->insert(QString(25, QChar(0x0416))); // 50 bytes of the 51-byte field
    QCOMPARE(topic->text().size(), 25);
    // One more two-byte letter would need 52 bytes, so it is refused.
    topic->insert(QStringLiteral("Ж"));
    QCOMPARE(topic->text().size(), 25);
}

void TestBinding::cyrillicTextsSurviveStoreAndLoad()
{
    const QPair<const char*, QString> texts[] = {
        {"ApnTextBox", QStringLiteral("интернет.мтс")},
        {"MQTTTopicName", QStringLiteral("дом/счётчик/вода")},
        {"settingsMqttUser", QStringLiteral("Инженер")},
    };
    for (const auto& [name, text] : texts)
        fixture->find<QLineEdit>(QLatin1String(name))->setText(text);
    // The edits are overwritten with x, so the load below can only get the texts back from the
    // image.
    for (const auto& [name, text] : texts)
        fixture->find<QLineEdit>(QLatin1String(name))->setText(QStringLiteral("x"));
    // Settings 74, 68 and 240 take the APN, topic and user texts, with field widths 40, 51 and 51.
    setFieldBytes(74, textBytes(QStringLiteral("интернет.мтс").toUtf8(), 40));
    setFieldBytes(68, textBytes(QStringLiteral("дом/счётчик/вода").toUtf8(), 51));
    setFieldBytes(240, textBytes(QStringLiteral("Инженер").toUtf8(), 51));
    window()->ChangeFrontendSettings();
    for (const auto& [name, text] : texts)
        QCOMPARE(fixture->find<QLineEdit>(QLatin1String(name))->text(), text);
    window()->ChangeBackendSettings();
    QCOMPARE(fieldBytes(74), textBytes(QStringLiteral("интернет.мтс").toUtf8(), 40));
}

void TestBinding::dnsEditsStoreTheirParts()
{
    auto* main = fixture->find<QLineEdit>("mainDnsEdit");
    auto* alternative = fixture->find<QLineEdit>("altDnsEdit");
    main->setText(QStringLiteral("300.8.8.8"));
    alternative->setText(QStringLiteral("1.1.1."));
    // The main address takes bytes 0 to 3 and the alternative takes bytes 4 to 7 of setting 257.
    // 300 is stored as 0x2C, and the empty last part as 0.
    QCOMPARE(fieldBytes(257), QByteArray("\x2c\x08\x08\x08\x01\x01\x01\x00", 8));

    setFieldBytes(257, QByteArray("\x08\x08\x04\x04\x0a\x00\x00\x01", 8));
    window()->ChangeFrontendSettings();
    QCOMPARE(main->text(), QStringLiteral("8.8.4.4"));
    QCOMPARE(alternative->text(), QStringLiteral("10.0.0.1"));
}

void TestBinding::slaveIdIsNormalisedInTheEdit()
{
    fixture->selectModel(RXA);
    auto* slave = fixture->find<QLineEdit>("modbusSlaveId");
    slave->setText(QStringLiteral("007"));
    // The edit shows the normalised text at once, and the image takes the same value.
    QCOMPARE(slave->text(), QStringLiteral("0"));
    QCOMPARE(int(settingsImage.modbusSlaveId), 0);
    slave->setText(QStringLiteral("300"));
    QCOMPARE(slave->text(), QStringLiteral("255"));
    QCOMPARE(int(settingsImage.modbusSlaveId), 255);
    slave->setText(QStringLiteral("91"));
    QCOMPARE(int(settingsImage.modbusSlaveId), 91);
}

void TestBinding::oneWirePeriodInFiveMinuteSteps()
{
    auto* period = fixture->find<QSpinBox>("oneWirePeriod");
    // The spin box shows minutes in steps of 5, and the setting stores the number of steps: 1275 /
    // 5 = 255 and 5 / 5 = 1.
    period->setValue(1275);
    QCOMPARE(int(settingsImage.oneWirePollPeriod), 255);
    period->setValue(5);
    QCOMPARE(int(settingsImage.oneWirePollPeriod), 1);
    settingsImage.oneWirePollPeriod = 255;
    window()->ChangeFrontendSettings();
    QCOMPARE(period->value(), 1275);
}

void TestBinding::currentThresholdsInHundredths()
{
    fixture->selectModel(RXB);
    auto* low = fixture->find<QDoubleSpinBox>("currentLowThresholdDoubleSpinBox");
    auto* high = fixture->find<QDoubleSpinBox>("currentHighThresholdDoubleSpinBox");
    low->setValue(4.01);
    high->setValue(20.5);
    // 4.01 mA is stored as 401 hundredths, and 20.5 mA as 2050.
    QCOMPARE(int(settingsImage.currentLow), 401);
    QCOMPARE(int(settingsImage.currentHigh), 2050);
    settingsImage.currentLow = 1999;
    window()->ChangeFrontendSettings();
    QCOMPARE(low->value(), 19.99);
}

void TestBinding::timeZoneIsSigned()
{
    settingsImage.timeZone = -570;
    window()->ChangeFrontendSettings();
    auto* zone = fixture->find<QComboBox>("TimeZoneBox");
    // The setting is in minutes: -570 is shown as UTC-09:30, and the data 345 stands for +05:45.
    QCOMPARE(zone->currentText(), QStringLiteral("UTC-09:30"));
    zone->setCurrentIndex(zone->findData(345));
    QCOMPARE(int(settingsImage.timeZone), 345);
    zone->setCurrentIndex(zone->findData(-720));
    QCOMPARE(int(settingsImage.timeZone), -720);
}

void TestBinding::transparentTimeoutZeroLoadsUnchecked()
{
    fixture->selectModel(RXC);
    auto* check = fixture->find<QCheckBox>("sesTimeoutCheckBox");
    auto* spin = fixture->find<QSpinBox>("sesTimeoutSpinBox");
    settingsImage.sessionTimeout = 15;
    window()->ChangeFrontendSettings();
    QVERIFY(check->isChecked());
    QVERIFY(spin->isEnabled());
    QCOMPARE(spin->value(), 15);

    settingsImage.sessionTimeout = 0;
    window()->ChangeFrontendSettings();
    QVERIFY(!check->isChecked());
    QVERIFY(!spin->isEnabled());
    // A timeout of 0 leaves the spin box disabled and blank, and a store keeps the 0.
    QCOMPARE(spin->text(), QString());
    window()->ChangeBackendSettings();
    QCOMPARE(int(settingsImage.sessionTimeout), 0);

    check->setChecked(true);
    spin->setValue(90);
    // Once checked, the spin box writes its value at once. Unchecking writes 0.
    QCOMPARE(int(settingsImage.sessionTimeout), 90);
    check->setChecked(false);
    QCOMPARE(int(settingsImage.sessionTimeout), 0);
}

// A stored code the selector does not offer (every second day outside the water meter) shows no
// selection and stays stored through other edits.
void TestBinding::selectorWithoutItemKeepsTheStoredCode()
{
    settingsImage.transmitPeriod = 12;
    window()->ChangeFrontendSettings();
    QCOMPARE(fixture->find<QComboBox>("TransmissionPeriodBox")->currentIndex(), -1);
    // An unrelated edit triggers a store, which must not replace the unoffered code with the empty
    // selection.
    fixture->find<QLineEdit>("ApnTextBox")->setText(QStringLiteral("m2m"));
    QCOMPARE(int(settingsImage.transmitPeriod), 12);
}

// On RX-C the ModBus page is the source of the slave ID and the poll list; the Settings-page
// group is loaded but not stored.
void TestBinding::rxcStoresTheModbusPage()
{
    fixture->selectModel(RXC);
    settingsImage.modbusSpeed = 3;
    fixture->find<QLineEdit>("modbusSlaveId")->setText(QStringLiteral("34"));
    auto* speed = fixture->find<QComboBox>("modbusSpeed");
    speed->setCurrentIndex(speed->findData(5));
    auto* simpleRow = fixture->find<RXMModbusDeviceWidget>("modbusRow1");
    simpleRow->addressEdit()->setText(QStringLiteral("777"));
    // On RXC the Settings-page speed and the simple poll row do not reach the image, so speed 3
    // and a zero first address remain.
    QCOMPARE(int(settingsImage.modbusSpeed), 3);
    QCOMPARE(qFromLittleEndian<quint16>(settingsImage.modbusPolls + 2), quint16(0));

    fixture->find<QSpinBox>("extModbusSlaveId")->setValue(12);
    QCOMPARE(int(settingsImage.modbusSlaveId), 12);
    auto* function = fixture->find<QComboBox>("extModbusFunction1");
    function->setCurrentIndex(function->findData(4));
    // Entry 0 of the poll list takes its function from the ModBus page's first extended row.
    QCOMPARE(int(settingsImage.modbusPolls[0]), 4);
    fixture->find<QCheckBox>("bolidEnable")->setChecked(true);
    QCOMPARE(int(settingsImage.bolidEnable), 1);
}

// On RX-A the Settings-page group is the source, with setting 91 from its slave ID edit; the
// ModBus page is neither loaded nor stored.
void TestBinding::rxaStoresTheSettingsPageModbus()
{
    fixture->selectModel(RXA);
    settingsImage.modbusSlaveId = 7;
    settingsImage.bolidEnable = 0;
    window()->ChangeFrontendSettings();
    QCOMPARE(fixture->find<QLineEdit>("modbusSlaveId")->text(), QStringLiteral("7"));
    const int extShown = fixture->find<QSpinBox>("extModbusSlaveId")->value();

    // The new value differs from the one shown, so setValue really changes the spin box.
    fixture->find<QSpinBox>("extModbusSlaveId")->setValue(extShown == 200 ? 201 : 200);
    QCOMPARE(int(settingsImage.modbusSlaveId), 7);
    fixture->find<QCheckBox>("bolidEnable")->setChecked(true);
    QCOMPARE(int(settingsImage.bolidEnable), 0);

    fixture->find<QLineEdit>("modbusSlaveId")->setText(QStringLiteral("91"));
    QCOMPARE(int(settingsImage.modbusSlaveId), 91);
    auto* simpleRow = fixture->find<RXMModbusDeviceWidget>("modbusRow2");
    simpleRow->functionSelector()->setCurrentIndex(simpleRow->functionSelector()->findData(1));
    simpleRow->addressEdit()->setText(QStringLiteral("513"));
    QCOMPARE(int(settingsImage.modbusPolls[4]), 1);
    QCOMPARE(qFromLittleEndian<quint16>(settingsImage.modbusPolls + 6), quint16(513));
    auto* speed = fixture->find<QComboBox>("modbusSpeed");
    speed->setCurrentIndex(speed->findData(4));
    QCOMPARE(int(settingsImage.modbusSpeed), 4);
}

void TestBinding::warmUpFollowsTheModel()
{
    settingsImage.warmUpTime = 9;
    window()->ChangeFrontendSettings();
    auto* loop = fixture->find<QSpinBox>("startupTime");
    auto* resistance = fixture->find<QSpinBox>("startupTime_2");
    // One warm-up setting feeds both spin boxes.
    QCOMPARE(loop->value(), 9);
    QCOMPARE(resistance->value(), 9);

    fixture->selectModel(RXB);
    resistance->setValue(30);
    // On RXB only the loop spin box stores the setting. On RXD only the resistance spin box does.
    QCOMPARE(int(settingsImage.warmUpTime), 9);
    loop->setValue(20);
    QCOMPARE(int(settingsImage.warmUpTime), 20);

    fixture->selectModel(RXD); // reloads both from the image
    QCOMPARE(resistance->value(), 20);
    loop->setValue(40);
    QCOMPARE(int(settingsImage.warmUpTime), 20);
    resistance->setValue(0);
    QCOMPARE(int(settingsImage.warmUpTime), 0);
}

void TestBinding::oneWirePollingFollowsTheThresholds()
{
    QWidget* label = fixture->find("oneWirePollingLabel");
    QWidget* period = fixture->find("oneWirePeriod");
    std::memset(settingsImage.oneWireThresholds, 0, sizeof(settingsImage.oneWireThresholds));
    window()->ChangeFrontendSettings();
    QVERIFY(!label->isEnabled());
    QVERIFY(!period->isEnabled());

    auto* mode = fixture->find<QComboBox>("oneWireMode10");
    mode->setCurrentIndex(mode->findData(1));
    // Sensor 10's mode is the last byte of the 40-byte threshold block: 4 * 9 + 3 = 39.
    QCOMPARE(int(settingsImage.oneWireThresholds[39]), 1);
    QVERIFY(label->isEnabled());
    QVERIFY(period->isEnabled());
    mode->setCurrentIndex(mode->findData(0));
    QVERIFY(!period->isEnabled());
}

// Loading fires the editors' change signals; none of them may write half-loaded values back.
void TestBinding::loadingWritesNothingBack()
{
    fixture->selectModel(RXC);
    // The widgets first get values that differ from the image, so any write-back during the load
    // shows up as a changed setting.
    fixture->find<QLineEdit>("ApnTextBox")->setText(QStringLiteral("old.apn"));
    fixture->find<QLineEdit>("MQTTTopicName")->setText(QStringLiteral("old/topic"));
    auto* zone = fixture->find<QComboBox>("TimeZoneBox");
    zone->setCurrentIndex(zone->findData(60));
    fixture->find<QCheckBox>("retainCheckBox")->setChecked(true);

    setFieldBytes(74, textBytes("new.apn", 40));
    setFieldBytes(68, textBytes("new/topic", 51));
    settingsImage.timeZone = 180;
    settingsImage.mqttFlags = 0x49;
    settingsImage.bandMask = 0x21;
    // A snapshot of the whole image, compared per setting after the load.
    const QByteArray before(reinterpret_cast<const char*>(&settingsImage), sizeof(settingsImage));
    window()->ChangeFrontendSettings();
    // The widgets must count as ready after the load.
    QVERIFY(window()->areWidgetsReady());
    QCOMPARE(changedSettings(before).join(QLatin1Char(',')), QString());
    QCOMPARE(fixture->find<QLineEdit>("MQTTTopicName")->text(), QStringLiteral("new/topic"));
}

void TestBinding::relayoutWritesNothingBack_data()
{
    QTest::addColumn<int>("model");
    // Each row is named after the model's name part, or WQ when that part is empty.
    for (EDeviceType model : allDeviceTypes())
        QTest::newRow(qPrintable(deviceModelPart(model).isEmpty() ? QStringLiteral("WQ")
                                                                  : deviceModelPart(model)))
            << int(model);
}

// A relayout (another model, another language) reloads the editors; values they cannot show, such
// as a polling period of 0, must stay in the image as they are.
void TestBinding::relayoutWritesNothingBack()
{
    QFETCH(int, model);
    // These values are ones the editors cannot show, so a write-back during the relayout would
    // change them.
    settingsImage.oneWirePollPeriod = 0;
    settingsImage.modbusWarmUp = 0;
    settingsImage.pulseFilter1[0] = 0;
    settingsImage.transmitPeriod = 30;
    const QByteArray before(reinterpret_cast<const char*>(&settingsImage), sizeof(settingsImage));
    fixture->selectModel(uint8_t(model));
    fixture->selectLanguage(QStringLiteral("English"));
    QCOMPARE(changedSettings(before).join(QLatin1Char(',')), QString());
}

QTEST_MAIN(TestBinding)
#include "tst_binding.moc"
