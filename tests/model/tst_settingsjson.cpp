/*
 * Checks the settings JSON that getCurrentSettingsJson builds from the global settings image for
 * each device model. Before every row, init resets the image to its defaults. The row then sets
 * currentDeviceType and writes raw field bytes by setting ID on top of those defaults. It checks
 * the text either against a whole expected document, or by "section/key" paths that must hold
 * given values or must be missing. Rows share the image and the current model, so a row depends on
 * init running first and on the model being set before the JSON is read.
 */
#include "devicetypes.h"
#include "settingsimage.h"
#include "settingsjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cstring>

// Field contents by setting ID, put into the image on top of the defaults.
using Patch = QList<QPair<int, QByteArray>>;
// Registers Patch with the meta-type system, which addColumn<Patch> and QFETCH need to carry it
// through the data table.
Q_DECLARE_METATYPE(Patch)

namespace {

// Turns hex text into the raw field bytes, e.g. "fa00" gives 0xFA then 0x00; apply later requires
// the byte count to equal the setting's size.
QPair<int, QByteArray> field(int id, const char* hex)
{
    return {id, QByteArray::fromHex(hex)};
}

// Writes each patch entry into the live settings image, so it must run after init has reset the
// image and before the JSON is read.
void apply(const Patch& patch)
{
    for (const auto& entry : patch) {
        // The returned row is checked against the ID, so an ID that does not map to its own row
        // fails here instead of overwriting some other field.
        const int row = settingIndexOf(uint16_t(entry.first));
        QVERIFY2(settingIdAt(row) == entry.first, qPrintable(QString::number(entry.first)));
        // The length must match exactly: a short entry would leave old bytes behind, and a long
        // one would run into the next field.
        QCOMPARE(entry.second.size(), int(settingSizeAt(row)));
        // Bytes are copied as written, with no byte-order conversion, so multi-byte values in the
        // patches are given little-endian ("e803" is 1000).
        std::memcpy(settingFieldAt(row), entry.second.constData(), size_t(entry.second.size()));
    }
}

// Value at a "section/key" path; undefined when any step is missing.
QJsonValue valueAt(const QJsonObject& root, const QString& path)
{
    // Starting at the root object lets the first step pick a section and later steps pick keys
    // inside it.
    QJsonValue value = root;
    for (const QString& step : path.split(QLatin1Char('/'))) {
        // Stepping into a non-object fails too, so "network/QoS/x" is undefined even though
        // "network/QoS" exists.
        if (!value.isObject() || !value.toObject().contains(step))
            return QJsonValue(QJsonValue::Undefined);
        value = value.toObject().value(step);
    }
    return value;
}

// Numbers compare by value, whether they were stored as integers or as doubles.
bool sameValue(const QJsonValue& actual, const QJsonValue& expected)
{
    // Both sides are numbers here, so 2 from an int QVariant and 2.0 from the document compare
    // equal whichever form each was stored in.
    if (actual.isDouble() && expected.isDouble())
        return actual.toDouble() == expected.toDouble();
    // Arrays compare element by element through this same function, so a list such as t_days
    // [0,1,15] also matches when its items were stored as integers.
    if (actual.isArray() && expected.isArray()) {
        const QJsonArray a = actual.toArray();
        const QJsonArray b = expected.toArray();
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (!sameValue(a.at(i), b.at(i)))
                return false;
        }
        return true;
    }
    // Strings, booleans and objects fall through to plain equality; an empty QVariantMap becomes
    // {} and equals an empty section.
    return actual == expected;
}

// The two-input fragments are cut at section borders, so a model's extra section (oneWire for
// RX-E) can go between them in the key order the expected text uses.
const QString kTwoPulseInputs = QStringLiteral(
    R"("inputConfig":{"mode1":"pulse","mode2":"pulse"},"network":{"QoS":0,"retain":false,"stat":false},)");
const QString kTwoInputFilters = QStringLiteral(
    R"("pulseFilter":{"FH1":0,"FH2":0,"FL1":0,"FL2":0},"pulseTreshold":{"EH1":false,"EH2":false,"EL1":false,"EL2":false},)");
const QString kZeroSchedule = QStringLiteral(
    R"("schedule":{"c_act":0,"c_type":"","t_act":0,"t_attempt":0,"t_pause":0,"t_rand":false,"t_type":"","tz":"+00:00"},)");

} // namespace

class TestSettingsJson : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so a patch from one row never leaks into the next.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
    }

    void document_data();
    void document();
};

// An empty "expected" skips the whole-text comparison, so such a row checks only its listed paths.
void TestSettingsJson::document_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<QString>("expected");   // the whole document, when given
    QTest::addColumn<QVariantMap>("values"); // path -> value
    QTest::addColumn<QStringList>("absent"); // paths that must not exist

    // RX-A lists six inputs under inputConfig, pulseFilter and pulseTreshold, and has a sensor
    // section but no oneWire section.
    QTest::newRow("RX-A defaults")
        << int(RXA) << Patch{}
        << QStringLiteral(
               R"({"inputConfig":{"mode1":"pulse","mode2":"pulse","mode3":"pulse","mode4":"pulse","mode5":"pulse","mode6":"pulse"},)"
               R"("network":{"QoS":0,"retain":false,"stat":false},)"
               R"("pulseFilter":{"FH1":0,"FH2":0,"FH3":0,"FH4":0,"FH5":0,"FH6":0,"FL1":0,"FL2":0,"FL3":0,"FL4":0,"FL5":0,"FL6":0},)"
               R"("pulseTreshold":{"EH1":false,"EH2":false,"EH3":false,"EH4":false,"EH5":false,"EH6":false,)"
               R"("EL1":false,"EL2":false,"EL3":false,"EL4":false,"EL5":false,"EL6":false},)"
               R"("schedule":{"c_act":0,"c_type":"","t_act":0,"t_attempt":0,"t_pause":0,"t_rand":false,"t_type":"","tz":"+00:00"},)"
               R"("sensor":{"HalD":"off","HalL":"off"},"version":1})")
        << QVariantMap{} << QStringList{};

    // WQ has the two-input sections and an empty sensor object.
    QTest::newRow("WQ defaults") << int(WQ) << Patch{}
                                 << QStringLiteral("{") + kTwoPulseInputs + kTwoInputFilters +
                                        kZeroSchedule +
                                        QStringLiteral(R"("sensor":{},"version":1})")
                                 << QVariantMap{} << QStringList{};

    // RX-E has a oneWire section holding only owEn and no sensor key at all.
    QTest::newRow("RX-E defaults")
        << int(RXE) << Patch{}
        << QStringLiteral("{") + kTwoPulseInputs + QStringLiteral(R"("oneWire":{"owEn":false},)") +
               kTwoInputFilters + kZeroSchedule + QStringLiteral(R"("version":1})")
        << QVariantMap{} << QStringList{};

    // With input 1 in guard mode, edge1 appears and input 1's keys drop out of pulseFilter and
    // pulseTreshold; only input 2 keeps them. Threshold and window keys (TH2, WL2…) appear for the
    // enabled alarms. 1-Wire on adds owPP and the per-channel keys, with signed values such as
    // owH2 -128.
    QTest::newRow("RX-B everything set")
        << int(RXB)
        << Patch{field(12, "02"),
                 field(38, "02"), // input 1 guard, open
                 field(154, "0000ffff"),
                 field(155, "0200ffff"),                   // input 2 FL 2, FH 65535
                 field(243, "030bffffffff050a000000"),     // both alarms on input 2
                 field(210, "03850003800000000000000000"), // monthly 0, 1, 15
                 field(211, "048582000000000000000000f0"), // weekly Mon, Sun
                 field(212, "ffffff"),
                 field(55, "c6fd"), // 255 / 65535, -570
                 field(137, "0e"),
                 field(105, "09"), // QoS 2, hall gen/send
                 field(79, "03"),
                 field(85, "fa00"),
                 field(86, "d007"), // 2.5 .. 20 mA
                 field(48, "1e"),
                 field(251, "fd"),
                 field(255, "03"), // warm-up, 1-Wire on
                 field(250, "1efb020180ff7f02000000030000000000000000"
                            "0000000000000000000000000000000000000000")}
        << QStringLiteral(
               R"({"inputConfig":{"edge1":"open","mode1":"guard","mode2":"pulse"},)"
               R"("network":{"QoS":2,"retain":true,"stat":true},)"
               R"("oneWire":{"owD1":2,"owD2":127,"owD3":0,"owEn":true,"owH1":30,"owH2":-128,"owH3":0,)"
               R"("owL1":-5,"owL2":-1,"owL3":0,"owM1":"thr","owM10":"off","owM2":"dif","owM3":"unknown",)"
               R"("owM4":"off","owM5":"off","owM6":"off","owM7":"off","owM8":"off","owM9":"off","owPP":15},)"
               R"("pulseFilter":{"FH2":65535,"FL2":2},)"
               R"("pulseTreshold":{"EH2":true,"EL2":true,"TH2":4294967295,"TL2":10,"WH2":"4h","WL2":"5m"},)"
               R"("schedule":{"c_act":5,"c_type":"weekly","c_wdays":[1,7],"t_act":5,"t_attempt":255,)"
               R"("t_days":[0,1,15],"t_pause":65535,"t_rand":true,"t_type":"monthly","tz":"-9:30"},)"
               R"("sensor":{"HalD":"gen","HalL":"send","curEA":true,"curEn":true,"curH":20,"curL":2.5,"warmUp":30},)"
               R"("version":1})")
        << QVariantMap{} << QStringList{};

    // Guard mode on inputs 2, 5 and 6 adds their edge keys and removes their pulse keys. A pulse
    // input (1) gets no edge key, and nothing exists past input 6.
    QTest::newRow("RX-A r2 guards on inputs 5 and 6")
        << int(RXA_R2) << Patch{field(100, "02"), field(38, "00"),  field(102, "00"),
                                field(101, "02"), field(103, "03"), field(13, "05")}
        << QString()
        << QVariantMap{{"inputConfig/mode5", "guard"}, {"inputConfig/edge5", "unknown"},
                       {"inputConfig/mode6", "guard"}, {"inputConfig/edge6", "both"},
                       {"inputConfig/mode2", "guard"}, {"inputConfig/edge2", "short"},
                       {"inputConfig/mode1", "pulse"}, {"sensor/HalD", "off"}}
        << QStringList{"inputConfig/edge1", "pulseFilter/FL6", "pulseFilter/FL2",
                       "pulseTreshold/EH6", "oneWire",         "sensor/curL",
                       "inputConfig/mode7"};

    // Only one field is patched; the other values come from RX-B r2 defaults. This model has
    // neither owPP nor the resistance keys.
    QTest::newRow("RX-B r2 current loop defaults")
        << int(RXB_R2) << Patch{field(79, "02")} << QString()
        << QVariantMap{{"sensor/curL", 2},      {"sensor/curH", 2},   {"sensor/curEn", true},
                       {"sensor/curEA", false}, {"sensor/warmUp", 1}, {"oneWire/owEn", false},
                       {"sensor/HalD", "off"}}
        << QStringList{"oneWire/owPP", "inputConfig/mode3", "sensor/REn"};

    // Hall values outside the known codes come out as "unknown". With 1-Wire off, only owEn is
    // left in oneWire.
    QTest::newRow("RX-C hall and 1-Wire off")
        << int(RXC) << Patch{field(105, "0f"), field(251, "fe"), field(255, "05")} << QString()
        << QVariantMap{{"sensor/HalD", "unknown"},
                       {"sensor/HalL", "unknown"},
                       {"oneWire/owEn", false}}
        << QStringList{"oneWire/owPP", "oneWire/owM1", "sensor/curL", "sensor/warmUp"};

    // valueAt returns the whole sensor object, which must equal {}, so no key of any kind may be
    // in it.
    QTest::newRow("RX-C GSM has an empty sensor section")
        << int(RXC_GSM) << Patch{} << QString() << QVariantMap{{"sensor", QVariantMap{}}}
        << QStringList{"oneWire", "sensor/HalD"};

    QTest::newRow("RX-C r2 has an empty sensor section")
        << int(RXC_R2) << Patch{} << QString() << QVariantMap{{"sensor", QVariantMap{}}}
        << QStringList{"oneWire", "inputConfig/mode3"};

    // The resistance keys appear for RX-D, and warmUp 0 stays 0 instead of being replaced by a
    // default.
    QTest::newRow("RX-D resistance")
        << int(RXD) << Patch{field(131, "15"), field(132, "e803"), field(48, "00")} << QString()
        << QVariantMap{{"sensor/REn", true},    {"sensor/RAW_En", true},  {"sensor/RAI_En", false},
                       {"sensor/RBW_En", true}, {"sensor/RBI_En", false}, {"sensor/RAI_Trh", 1000},
                       {"sensor/RBI_Trh", 1},   {"sensor/warmUp", 0},     {"sensor/HalD", "off"},
                       {"oneWire/owEn", false}}
        << QStringList{"sensor/curL"};

    // An hourly type gives t_5min and a daily type gives c_hours, and neither has act or rand
    // keys. Lists hold only the set positions, here the first and the last.
    QTest::newRow("hourly and daily schedules")
        << int(RXA)
        << Patch{field(210, "01e5fe000000000000000001f8"), field(211, "02e5000000000001008000ffff")}
        << QString()
        << QVariantMap{{"schedule/t_5min", QVariantList{0, 55}},
                       {"schedule/t_type", "hourly"},
                       {"schedule/c_hours", QVariantList{0, 23}},
                       {"schedule/c_type", "daily"}}
        << QStringList{"schedule/t_act", "schedule/t_rand", "schedule/c_act", "schedule/t_hours",
                       "schedule/c_5min"};

    // Weekly and monthly types carry act and rand keys (t_rand false is present), but c_rand never
    // appears even for a monthly collection.
    QTest::newRow("weekly transmission, monthly collection")
        << int(RXC)
        << Patch{field(210, "04450300000000000000000000"), field(211, "03970000000080000000000000")}
        << QString()
        << QVariantMap{{"schedule/t_wdays", QVariantList{1}},
                       {"schedule/t_act", 5},
                       {"schedule/t_rand", false},
                       {"schedule/t_type", "weekly"},
                       {"schedule/c_days", QVariantList{31}},
                       {"schedule/c_act", 23},
                       {"schedule/c_type", "monthly"}}
        << QStringList{"schedule/c_rand", "schedule/t_days", "schedule/c_wdays"};

    // A type code the converter does not know gives an empty type string and no list keys, while
    // t_act, t_rand and c_act are still written.
    QTest::newRow("out-of-range schedule types")
        << int(RXD)
        << Patch{field(210, "0781fe0f000000ffffffffffff"), field(211, "0703000000000000000000ffff")}
        << QString()
        << QVariantMap{{"schedule/t_act", 1},
                       {"schedule/t_rand", true},
                       {"schedule/t_type", ""},
                       {"schedule/c_act", 3},
                       {"schedule/c_type", ""}}
        << QStringList{"schedule/t_5min",  "schedule/t_hours", "schedule/t_days",
                       "schedule/t_wdays", "schedule/c_hours", "schedule/c_rand"};

    // Each offset is a little-endian signed 16-bit count of minutes: "c4ff" is 0xFFC4 = -60, shown
    // as "-1:00"; "4a01" is 330, shown as "+05:30". Negative hours have no leading zero except
    // -12, and positive hours have one.
    const QList<QPair<QByteArray, QString>> zones = {
        {"30fd", "-12:00"}, {"c4ff", "-1:00"},  {"e2ff", "-0:30"}, {"4a01", "+05:30"},
        {"5901", "+05:45"}, {"4803", "+14:00"}, {"3c00", "+01:00"}};
    for (const auto& zone : zones) {
        // addRow formats each row name from the zone text. "sensor" must be absent because RX-E
        // has no sensor section.
        QTest::addRow("time zone %s", qPrintable(zone.second))
            << int(RXE) << Patch{field(55, zone.first.constData())} << QString()
            << QVariantMap{{"schedule/tz", zone.second}} << QStringList{"sensor"};
    }

    // Only the lower alarm is on, so only WL1 and TL1 exist; a window code the converter does not
    // know is written as "unknown".
    QTest::newRow("pulse alarm below only, unknown window")
        << int(RXB) << Patch{field(242, "0204000000000800000000")} << QString()
        << QVariantMap{{"pulseTreshold/EH1", false},
                       {"pulseTreshold/EL1", true},
                       {"pulseTreshold/WL1", "unknown"},
                       {"pulseTreshold/TL1", 0}}
        << QStringList{"pulseTreshold/WH1", "pulseTreshold/TH1"};

    // Model 0 still yields a document: an empty sensor, no oneWire, only two inputs, and the QoS
    // byte passed through as the number 3.
    QTest::newRow("unknown model")
        << 0 << Patch{field(137, "03")} << QString()
        << QVariantMap{{"sensor", QVariantMap{}}, {"network/QoS", 3}, {"version", 1}}
        << QStringList{"oneWire", "inputConfig/mode3"};
}

// Builds one row's document and checks it in three ways: the exact text when a row gives it, valid
// compact JSON in every row, and then each path value and each absent path.
void TestSettingsJson::document()
{
    QFETCH(int, model);
    QFETCH(Patch, patch);
    QFETCH(QString, expected);
    QFETCH(QVariantMap, values);
    QFETCH(QStringList, absent);

    // The JSON builder reads this global model, so it has to be set before getCurrentSettingsJson
    // runs.
    currentDeviceType = uint8_t(model);
    apply(patch);
    const QString json = getCurrentSettingsJson();
    if (!expected.isEmpty())
        QCOMPARE(json, expected);

    QJsonParseError error;
    // The text goes through Latin-1 before parsing, so only characters that Latin-1 holds survive
    // into the parsed document.
    const QJsonDocument document = QJsonDocument::fromJson(json.toLatin1(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The whole text must be compact, with no space or newline anywhere, including inside string
    // values.
    QVERIFY(!json.contains(QLatin1Char(' ')) && !json.contains(QLatin1Char('\n')));
    const QJsonObject root = document.object();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QJsonValue actual = valueAt(root, it.key());
        const QJsonValue wanted = QJsonValue::fromVariant(it.value());
        // A bare scalar cannot be a QJsonDocument, so the actual value is wrapped in an array to
        // print it in the failure message.
        QVERIFY2(sameValue(actual, wanted),
                 qPrintable(it.key() + QStringLiteral(": ") +
                            QString::fromUtf8(
                                QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact))));
    }
    // A path counts as absent only when it is undefined; a key holding JSON null would count as
    // present.
    for (const QString& path : absent)
        QVERIFY2(valueAt(root, path).isUndefined(), qPrintable(path));
}

// Runs the test without a GUI application; the moc include provides the meta-object code for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestSettingsJson)
#include "tst_settingsjson.moc"
