/*
 * Reads a test profile, an INI-style text that names a device model and then one section per
 * check, and judges those checks against a device's state record. TestProfile::parse decodes
 * UTF-8, drops a byte-order mark and hands the text to ProfileReader. The reader gathers each
 * section's keys and checks them against the kKinds table and against the state fields the model
 * reports, adding each problem with its line. A section with any problem yields no check.
 * TestChecks::evaluate then reads fields from a SettingsImage, scales numbers through the
 * kMeasures table and writes the reading and the rule as readable text.
 */
#include "testprofile.h"

#include "devicetypes.h"
#include "settingregistry.h"
#include "settingsimage.h"
#include "statelists.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <cmath>
#include <cstring>

namespace {

// Gives tr() the TestRun context, the same one the QT_TRANSLATE_NOOP texts of kNetworkStates are
// marked with, so those texts find their translations when evaluate looks them up.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TestRun)
};

// One row per check kind: the word a profile writes after "check =", and the state field a model
// must report for that kind to apply to it.
struct KindRow
{
    TestCheckKind kind;
    const char* name;
    const char* keys;    // the keys its section may hold besides "check"
    SettingId::Id needs; // the state field the model must report
};

// The keys text is split on spaces in endSection; an empty text, as for imei and iccid, allows
// nothing but check.
const KindRow kKinds[] = {
    {TestCheckKind::Registered, "registered", "within", SettingId::connectionState},
    {TestCheckKind::Range, "range", "field min max", SettingId::deviceTypeParam},
    {TestCheckKind::Equal, "equal", "field value", SettingId::deviceTypeParam},
    {TestCheckKind::Imei, "imei", "", SettingId::imei},
    {TestCheckKind::Iccid, "iccid", "", SettingId::iccid},
    {TestCheckKind::OneWire, "onewire", "count", SettingId::oneWireTemperatures},
    {TestCheckKind::Modbus, "modbus", "count", SettingId::extModbusValues},
};

// Every TestCheckKind value has a row in kKinds, so the fallback to the first row is not reached
// for a valid kind.
const KindRow& kindRow(TestCheckKind kind)
{
    for (const KindRow& row : kKinds) {
        if (row.kind == kind)
            return row;
    }
    return kKinds[0];
}

// Measured state values in the units people read them in. Numbers not listed here are taken as
// they come, without a unit; texts not listed here are no measurement.
struct MeasureRow
{
    SettingId::Id id;
    // The raw number is divided by this: an RSRP of -935 with divisor 10 reads as -93.5 dBm.
    double divisor;
    // Empty when the value has no unit; withUnit then prints the bare number.
    const char* unit;
};

const MeasureRow kMeasures[] = {
    {SettingId::rsrp, 10, "dBm"},        {SettingId::rsrq, 10, "dB"},
    {SettingId::rssi, 10, "dBm"},        {SettingId::snr, 1, "dB"},
    {SettingId::signalQuality, 1, ""},   {SettingId::batteryVoltage, 1, "mV"},
    {SettingId::batteryLevel, 1, "%"},   {SettingId::temperature, 1, "°C"},
    {SettingId::currentLoop, 100, "mA"}, {SettingId::insulationA, 10, "kΩ"},
    {SettingId::insulationB, 10, "kΩ"},  {SettingId::signalWireA, 1, "Ω"},
    {SettingId::signalWireB, 1, "Ω"},    {SettingId::adc1, 1, "mV"},
    {SettingId::adc2, 1, "mV"},
};

// Linear scan; nullptr for an unlisted field, which measure then takes with divisor 1 and unit
// gives no unit for.
const MeasureRow* measureRow(const SettingInfo& field)
{
    for (const MeasureRow& row : kMeasures) {
        if (row.id == field.id)
            return &row;
    }
    return nullptr;
}

// A text field counts only when kMeasures lists it, since it holds a number as text. An integer
// field counts only when it is a single element, so arrays are refused.
bool isMeasurable(const SettingInfo& field)
{
    if (field.kind == SettingKind::Text)
        return measureRow(field) != nullptr;
    return (field.kind == SettingKind::Unsigned || field.kind == SettingKind::Signed) &&
           field.elementCount() == 1;
}

// The field is a fixed-width buffer that need not end in a zero byte; qstrnlen stops at the first
// zero or at the width, whichever comes first.
QString textOf(const SettingInfo& field, const SettingsImage& image)
{
    const char* bytes = reinterpret_cast<const char*>(field.field(image));
    return QString::fromUtf8(bytes, int(qstrnlen(bytes, field.width)));
}

// Reads width bytes as little-endian, from the highest byte down, and sign-extends when the top
// bit is set. Example: bytes 0x30 0xF8 with width 2, signed, give 0xF830; bit 15 is set, so the
// upper bits are filled and the result is -2000.
qint64 numberAt(const uint8_t* bytes, int width, bool isSigned)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    // A width of 8 already fills all 64 bits, and a shift by 64 bits is undefined in C++, hence
    // the width < 8 test.
    if (isSigned && width < 8 && (value >> (8 * width - 1)) & 1)
        value |= ~quint64(0) << (8 * width);
    return qint64(value);
}

// The C locale keeps the dot as the decimal separator whatever the user's locale; 10 significant
// digits in 'g' form.
QString number(double value)
{
    return QLocale::c().toString(value, 'g', 10);
}

QString withUnit(double value, const SettingInfo& field)
{
    const QString unit = TestChecks::unit(field);
    return unit.isEmpty() ? number(value) : number(value) + QLatin1Char(' ') + unit;
}

// The modem's network states; 4 to 6 are registered.
const char* const kNetworkStates[] = {
    QT_TRANSLATE_NOOP("TestRun", "unknown state"),
    QT_TRANSLATE_NOOP("TestRun", "sleep mode"),
    QT_TRANSLATE_NOOP("TestRun", "registration denied"),
    QT_TRANSLATE_NOOP("TestRun", "searching"),
    QT_TRANSLATE_NOOP("TestRun", "registered, LTE Cat.M1"),
    QT_TRANSLATE_NOOP("TestRun", "registered, LTE Cat.NB1"),
    QT_TRANSLATE_NOOP("TestRun", "registered, GSM"),
};

// An empty string passes; luhnValid tests for emptiness itself before calling this.
bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Numeric text is taken as a device type code and accepted only when it is 255 or less and a known
// type. Other text is compared, ignoring case, with each type's model part, with WQ matched by the
// literal "WQ". 0 means no model, which the reader reports.
uint8_t modelByName(const QString& text)
{
    bool isNumber = false;
    const uint code = text.toUInt(&isNumber);
    if (isNumber)
        return code <= 255 && isKnownDeviceType(uint8_t(code)) ? uint8_t(code) : 0;
    for (EDeviceType type : allDeviceTypes()) {
        const QString part = type == WQ ? QStringLiteral("WQ") : deviceModelPart(type);
        if (part.compare(text, Qt::CaseInsensitive) == 0)
            return type;
    }
    return 0;
}

// Reads the profile line by line and collects what each section says.
class ProfileReader
{
public:
    // Problems go into the caller's list, which must outlive the reader; read also looks at that
    // list to decide whether to report an empty profile.
    ProfileReader(QList<TestProfile::Problem>* problems) : m_problems(problems) {}

    // Lines are numbered from 1, leaving 0 for the profile as a whole, and trimmed() also removes
    // the CR of CR LF line ends. The endSection call after the loop closes the last section, since
    // no further [ line closes it. "No checks" is only reported when nothing else was, because a
    // failing section has already said why.
    void read(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            readLine(i + 1, lines.at(i).trimmed());
        endSection();
        if (m_modelLine == 0)
            problem(0, Tr::tr("the profile names no model (model = CODE before the first "
                              "section)"));
        else if (m_checks.isEmpty() && m_problems->isEmpty())
            problem(0, Tr::tr("the profile has no checks"));
    }

    // 0 until a valid model line is read; while it is 0 the per-model field tests in endSection
    // and readField are skipped. A "model =" line inside a section is stored as one of that
    // section's keys and refused there as a key the check does not have.
    uint8_t model = 0;
    QList<TestCheck> m_checks;

private:
    // The section being read; its keys are only judged in endSection, once all its lines are in.
    struct Section
    {
        QString name;
        int line = 0;
        QHash<QString, QPair<QString, int>> values; // key: value and its line
    };

    void problem(int line, const QString& text) { m_problems->append({line, text}); }

    void readLine(int line, QString text)
    {
        // A comment may also end a line, after a space.
        static const QRegularExpression comment(QStringLiteral("\\s[;#].*$"));
        // The pattern needs whitespace before ; or #, so a value such as a#b stays whole; a line
        // that starts with either character is dropped just below.
        text = text.remove(comment).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')) ||
            text.startsWith(QLatin1Char(';')))
            return;
        if (text.startsWith(QLatin1Char('['))) {
            endSection();
            // "[]" is refused by the size test. After a refused header the previous section is
            // already closed and m_inSection is false, so the following key lines are taken as if
            // they came before the first section.
            if (!text.endsWith(QLatin1Char(']')) || text.size() < 3) {
                problem(line, Tr::tr("a section is written [NAME]"));
                return;
            }
            const QString name = text.mid(1, text.size() - 2).trimmed();
            // A duplicate name is reported, but its section is still read, so its own problems are
            // listed too.
            if (m_names.contains(name))
                problem(line, Tr::tr("the check \"%1\" is given twice").arg(name));
            m_names.insert(name);
            m_section = Section{name, line, {}};
            m_inSection = true;
            return;
        }
        const int equals = text.indexOf(QLatin1Char('='));
        // equals is -1 when there is no = and 0 when the line starts with =; neither has a key.
        if (equals <= 0) {
            problem(line, Tr::tr("expected KEY = VALUE or [NAME]"));
            return;
        }
        const QString key = text.left(equals).trimmed();
        const QString value = text.mid(equals + 1).trimmed();
        if (!m_inSection) {
            if (key != QLatin1String("model")) {
                problem(line, Tr::tr("unknown key \"%1\" before the first check; only model "
                                     "belongs here")
                                  .arg(key));
            } else if (m_modelLine != 0) {
                problem(line, Tr::tr("the model is given twice"));
            } else {
                // The line is recorded even when the model is unknown, so a second model line is
                // reported as given twice rather than read again.
                m_modelLine = line;
                model = modelByName(value);
                if (model == 0)
                    problem(line, Tr::tr("\"%1\" is no model this program knows").arg(value));
            }
            return;
        }
        // The first value of a repeated key is kept, and the repeat is reported.
        if (m_section.values.contains(key)) {
            problem(line, Tr::tr("\"%1\" is given twice in [%2]").arg(key, m_section.name));
            return;
        }
        m_section.values.insert(key, {value, line});
    }

    // Turns the finished section into a check or into problems. All unknown keys and the model
    // mismatch are reported before readKeys, so one section can yield several problems at once.
    void endSection()
    {
        if (!m_inSection)
            return;
        m_inSection = false;
        const Section& s = m_section;
        const auto check = s.values.constFind(QStringLiteral("check"));
        if (check == s.values.constEnd()) {
            problem(s.line, Tr::tr("[%1] says no check (check = KIND)").arg(s.name));
            return;
        }
        const KindRow* kind = nullptr;
        QStringList kinds;
        // The loop collects all kind names for the message while it looks for the match.
        for (const KindRow& row : kKinds) {
            kinds << QLatin1String(row.name);
            if (check->first == QLatin1String(row.name))
                kind = &row;
        }
        if (!kind) {
            problem(check->second, Tr::tr("\"%1\" is no check; checks are %2")
                                       .arg(check->first, kinds.join(QLatin1String(", "))));
            return;
        }
        TestCheck result;
        result.name = s.name;
        result.line = s.line;
        result.kind = kind->kind;
        bool ok = true;
        const QStringList allowed =
            QString::fromLatin1(kind->keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto it = s.values.constBegin(); it != s.values.constEnd(); ++it) {
            if (it.key() != QLatin1String("check") && !allowed.contains(it.key())) {
                problem(it->second, Tr::tr("[%1]: a %2 check has no key \"%3\"")
                                        .arg(s.name, check->first, it.key()));
                ok = false;
            }
        }
        // Example: a registered check needs the model to report connectionState; a model without
        // it gets this problem.
        if (model != 0 && !stateIdsFor(model).contains(kind->needs)) {
            problem(check->second, Tr::tr("[%1]: %2 reports nothing a %3 check looks at")
                                       .arg(s.name, deviceNameOrCode(model), check->first));
            ok = false;
        }
        // readKeys comes first in the expression so that && does not skip it when ok is already
        // false; its problems are listed too.
        ok = readKeys(s, result) && ok;
        if (ok)
            m_checks.append(result);
    }

    // The keys of the check's kind, each with its own rules.
    bool readKeys(const Section& s, TestCheck& check)
    {
        bool ok = true;
        switch (check.kind) {
        case TestCheckKind::Registered:
            // A missing within keeps the TestCheck default of 60 seconds, because readInteger
            // returns true without touching the value when the key is absent.
            ok = readInteger(s, QStringLiteral("within"), 1, 3600, &check.within);
            break;
        case TestCheckKind::Range:
            ok = readField(s, check, true);
            ok = readNumber(s, QStringLiteral("min"), &check.hasMin, &check.min) && ok;
            ok = readNumber(s, QStringLiteral("max"), &check.hasMax, &check.max) && ok;
            // Tested only when both numbers were read, so a bad number does not bring this message
            // as well.
            if (ok && !check.hasMin && !check.hasMax) {
                problem(s.line, Tr::tr("[%1]: a range check needs min, max or both").arg(s.name));
                ok = false;
            }
            if (ok && check.hasMin && check.hasMax && check.min > check.max) {
                problem(s.line, Tr::tr("[%1]: min is above max").arg(s.name));
                ok = false;
            }
            break;
        case TestCheckKind::Equal: {
            ok = readField(s, check, false);
            const auto value = s.values.constFind(QStringLiteral("value"));
            // An empty value (a comment right after "=" included) would pass every device.
            if (value == s.values.constEnd() || value->first.isEmpty()) {
                problem(s.line, Tr::tr("[%1]: an equal check needs a value").arg(s.name));
                // Returns at once; any problem from readField has already been added.
                return false;
            }
            check.value = value->first;
            double unused = 0;
            // ok guards check.field, which stays null when readField fails; only a field that is
            // not text needs a numeric value.
            if (ok && check.field->kind != SettingKind::Text &&
                !parseNumber(check.value, &unused)) {
                problem(value->second,
                        Tr::tr("[%1]: \"%2\" is no number").arg(s.name, check.value));
                ok = false;
            }
            break;
        }
        case TestCheckKind::OneWire:
            ok = readInteger(s, QStringLiteral("count"), 1, 10, &check.count);
            break;
        case TestCheckKind::Modbus:
            ok = readInteger(s, QStringLiteral("count"), 1, 40, &check.count);
            break;
        case TestCheckKind::Imei:
        case TestCheckKind::Iccid:
            break;
        }
        return ok;
    }

    // measured is true for a range check, which needs a number; an equal check also accepts any
    // text field.
    bool readField(const Section& s, TestCheck& check, bool measured)
    {
        const auto field = s.values.constFind(QStringLiteral("field"));
        if (field == s.values.constEnd()) {
            problem(s.line, Tr::tr("[%1]: the check needs a field").arg(s.name));
            return false;
        }
        const SettingInfo* setting = findSettingByName(field->first);
        // Only fields of the state record group can be checked.
        if (!setting || setting->group != StateGroup) {
            problem(
                field->second,
                Tr::tr("[%1]: \"%2\" is no field of the state record").arg(s.name, field->first));
            return false;
        }
        if (model != 0 && !stateIdsFor(model).contains(setting->id)) {
            problem(field->second, Tr::tr("[%1]: %2 does not report \"%3\"")
                                       .arg(s.name, deviceNameOrCode(model), field->first));
            return false;
        }
        // For an equal check a text field passes even when kMeasures does not list it, because it
        // is compared as text.
        if (measured ? !isMeasurable(*setting)
                     : !isMeasurable(*setting) && setting->kind != SettingKind::Text) {
            problem(
                field->second,
                Tr::tr("[%1]: \"%2\" is no value that can be compared").arg(s.name, field->first));
            return false;
        }
        check.field = setting;
        return true;
    }

    // The C locale makes the dot the decimal separator; infinities and NaN are refused.
    static bool parseNumber(const QString& text, double* value)
    {
        bool ok = false;
        *value = QLocale::c().toDouble(text, &ok);
        return ok && std::isfinite(*value);
    }

    // An absent key is no problem here; *given tells the caller, which decides whether one bound
    // is enough.
    bool readNumber(const Section& s, const QString& key, bool* given, double* value)
    {
        const auto found = s.values.constFind(key);
        *given = found != s.values.constEnd();
        if (!*given)
            return true;
        if (parseNumber(found->first, value))
            return true;
        problem(found->second,
                Tr::tr("[%1]: %2 \"%3\" is no number").arg(s.name, key, found->first));
        return false;
    }

    // Example: count = 0 in a onewire section is outside 1 to 10 and is reported with the key's
    // line.
    bool readInteger(const Section& s, const QString& key, int low, int high, int* value)
    {
        const auto found = s.values.constFind(key);
        if (found == s.values.constEnd())
            return true;
        bool ok = false;
        const int number = found->first.toInt(&ok);
        if (ok && number >= low && number <= high) {
            *value = number;
            return true;
        }
        problem(found->second, Tr::tr("[%1]: %2 must be a whole number from %3 to %4")
                                   .arg(s.name, key)
                                   .arg(low)
                                   .arg(high));
        return false;
    }

    QList<TestProfile::Problem>* m_problems;
    Section m_section;
    bool m_inSection = false;
    int m_modelLine = 0;
    QSet<QString> m_names;
};

} // namespace

// Invalid UTF-8 stops parsing before any line is read, and the profile returned has model 0 and no
// checks.
TestProfile TestProfile::parse(const QByteArray& bytes, QList<Problem>* problems)
{
    TestProfile profile;
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        problems->append({0, Tr::tr("the profile is no UTF-8 text")});
        return profile;
    }
    ProfileReader reader(problems);
    // A leading byte-order mark is dropped so that the first line can be the model line.
    reader.read(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    // Model and checks are copied even when problems were reported; a section with a problem is
    // never among the checks.
    profile.m_model = reader.model;
    profile.m_checks = reader.m_checks;
    return profile;
}

// True as soon as one registered check is found.
bool TestProfile::needsRegistration() const
{
    for (const TestCheck& check : m_checks) {
        if (check.kind == TestCheckKind::Registered)
            return true;
    }
    return false;
}

// True as soon as one modbus check is found.
bool TestProfile::needsModbusPoll() const
{
    for (const TestCheck& check : m_checks) {
        if (check.kind == TestCheckKind::Modbus)
            return true;
    }
    return false;
}

namespace TestChecks {

QString kindName(TestCheckKind kind)
{
    return QLatin1String(kindRow(kind).name);
}

// Empty for a field kMeasures does not list.
QString unit(const SettingInfo& field)
{
    const MeasureRow* row = measureRow(field);
    return row ? QString::fromUtf8(row->unit) : QString();
}

// A text field is trimmed and read with the C locale, and fails for text that is not a number; an
// integer field always yields a value. Both are divided by the row's divisor, or 1 without a row.
// Example: currentLoop raw 1250 with divisor 100 gives 12.5.
bool measure(const SettingInfo& field, const SettingsImage& image, double* value)
{
    const MeasureRow* row = measureRow(field);
    const double divisor = row ? row->divisor : 1;
    if (field.kind == SettingKind::Text) {
        bool ok = false;
        *value = QLocale::c().toDouble(textOf(field, image).trimmed(), &ok) / divisor;
        return ok;
    }
    *value = double(numberAt(field.field(image), field.width, field.kind == SettingKind::Signed)) /
             divisor;
    return true;
}

// Doubles every second digit from the right, takes 9 off results above 9, and needs the sum to be
// a multiple of 10. Example: "18": the 8 stays, the 1 doubles to 2, the sum is 10, so it is valid.
bool luhnValid(const QString& digits)
{
    if (digits.isEmpty() || !allDigits(digits))
        return false;
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int digit = digits.at(digits.size() - 1 - i).digitValue();
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

// Every kind fills in value and expected, so a failed check still shows what was read and what the
// rule was.
TestResult evaluate(const TestCheck& check, const SettingsImage& image)
{
    TestResult result;
    result.name = check.name;
    switch (check.kind) {
    case TestCheckKind::Registered: {
        const uint8_t state = image.connectionState;
        // A state past the end of the table is shown by its number.
        result.value = state < std::size(kNetworkStates) ? Tr::tr(kNetworkStates[state])
                                                         : Tr::tr("network state %1").arg(state);
        result.expected = Tr::tr("registered within %n s", nullptr, check.within);
        // Only states 4, 5 and 6 pass; check.within appears only in the expected text here, not in
        // the test.
        result.passed = state >= 4 && state <= 6;
        break;
    }
    case TestCheckKind::Range: {
        double value = 0;
        const bool measured = measure(*check.field, image, &value);
        result.value = measured ? withUnit(value, *check.field) : Tr::tr("no reading");
        // With both bounds the unit follows max only, as in "-110 to -80 dBm".
        if (check.hasMin && check.hasMax)
            result.expected =
                Tr::tr("%1 to %2").arg(number(check.min), withUnit(check.max, *check.field));
        else if (check.hasMin)
            result.expected = Tr::tr("at least %1").arg(withUnit(check.min, *check.field));
        else
            result.expected = Tr::tr("at most %1").arg(withUnit(check.max, *check.field));
        // A field with no reading fails whatever the bounds.
        result.passed = measured && (!check.hasMin || value >= check.min) &&
                        (!check.hasMax || value <= check.max);
        break;
    }
    case TestCheckKind::Equal:
        // Text is compared exactly, case and spaces included.
        if (check.field->kind == SettingKind::Text) {
            result.value = textOf(*check.field, image);
            result.passed = result.value == check.value;
            result.expected = check.value;
        } else {
            double value = 0;
            measure(*check.field, image, &value);
            result.value = withUnit(value, *check.field);
            // The scaled value is compared exactly with the profile's number, so an RSRP read as
            // -935 matches value = -93.5.
            result.passed = value == QLocale::c().toDouble(check.value);
            result.expected = withUnit(QLocale::c().toDouble(check.value), *check.field);
        }
        break;
    case TestCheckKind::Imei:
        result.value = textOf(settingInfo(SettingId::imei), image);
        result.expected = Tr::tr("15 digits with a valid check digit");
        // luhnValid also refuses any character that is not a digit, so text with letters or spaces
        // fails.
        result.passed = result.value.size() == 15 && luhnValid(result.value);
        break;
    case TestCheckKind::Iccid:
        result.value = textOf(settingInfo(SettingId::iccid), image);
        result.expected = Tr::tr("19 or 20 digits with a valid check digit");
        result.passed =
            (result.value.size() == 19 || result.value.size() == 20) && luhnValid(result.value);
        break;
    case TestCheckKind::OneWire: {
        // A sensor without a reading reports -200.0 °C.
        const uint8_t* bytes = settingInfo(SettingId::oneWireTemperatures).field(image);
        int found = 0;
        // Ten signed 2-byte readings in tenths of a degree; -2000 is the -200.0 °C of a sensor
        // without a reading.
        for (int i = 0; i < 10; ++i)
            found += numberAt(bytes + 2 * i, 2, true) != -2000 ? 1 : 0;
        result.value = Tr::tr("%n sensor(s)", nullptr, found);
        result.expected = Tr::tr("at least %n sensor(s)", nullptr, check.count);
        result.passed = found >= check.count;
        break;
    }
    case TestCheckKind::Modbus: {
        // 0 and 0xFFFF are what a poll leaves where no slave answered.
        const SettingInfo& field = settingInfo(SettingId::extModbusValues);
        int answered = 0;
        // The number of elements comes from the field itself, and each is read as an unsigned
        // 2-byte value.
        for (int i = 0; i < field.elementCount(); ++i) {
            const qint64 value = numberAt(field.field(image) + 2 * i, 2, false);
            answered += value != 0 && value != 0xFFFF ? 1 : 0;
        }
        result.value = Tr::tr("%n value(s)", nullptr, answered);
        result.expected = Tr::tr("at least %n value(s)", nullptr, check.count);
        result.passed = answered >= check.count;
        break;
    }
    }
    return result;
}

} // namespace TestChecks
