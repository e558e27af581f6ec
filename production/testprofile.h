#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct SettingInfo;
struct SettingsImage;

// What a check of a test run looks at.
enum class TestCheckKind
{
    Registered, // the modem registers in the network within `within` seconds of the command
    Range,      // a measured value of the state record between `min` and `max`
    Equal,      // a value of the state record equal to `value`
    Imei,       // 15 digits with a valid Luhn check digit
    Iccid,      // 19 or 20 digits with a valid Luhn check digit
    OneWire,    // at least `count` 1-Wire sensors give a reading
    Modbus,     // after a Modbus poll, at least `count` values were answered
};

// One check of a profile, as its section gives it.
struct TestCheck
{
    QString name; // the section's name
    int line = 0; // where the section starts
    TestCheckKind kind = TestCheckKind::Range;
    const SettingInfo* field = nullptr; // Range and Equal
    bool hasMin = false;
    bool hasMax = false;
    double min = 0;
    double max = 0;
    QString value;   // Equal
    int within = 60; // Registered: seconds
    int count = 1;   // OneWire, Modbus
};

// A test profile: the checks a freshly built device of one model must pass. A small INI file:
//
//   model = 33
//   [signal]
//   check = range
//   field = rsrp
//   min = -110
//
// Everything is checked when the profile is loaded: unknown keys, kinds, fields and models, and
// fields the model does not report, are refused with their line.
class TestProfile
{
public:
    struct Problem
    {
        int line = 0; // 0: the profile as a whole
        QString text;
    };

    static TestProfile parse(const QByteArray& bytes, QList<Problem>* problems);

    uint8_t model() const { return m_model; }
    const QList<TestCheck>& checks() const { return m_checks; }
    bool needsRegistration() const;
    bool needsModbusPoll() const;

private:
    uint8_t m_model = 0;
    QList<TestCheck> m_checks;
};

// The outcome of one check on one device.
struct TestResult
{
    QString name;
    bool passed = false;
    QString value;    // what the device reported, in its unit
    QString expected; // the rule, as people read it
};

namespace TestChecks {

// The check's name as profiles spell it ("range", "imei", ...).
QString kindName(TestCheckKind kind);

// A measured value of the state record in its unit (RSRP in dBm, the current loop in mA, ...);
// false when the device sent no number.
bool measure(const SettingInfo& field, const SettingsImage& image, double* value);
QString unit(const SettingInfo& field);

// Judges one check on the state record read last (a Registered check: registered now).
TestResult evaluate(const TestCheck& check, const SettingsImage& image);

bool luhnValid(const QString& digits);

} // namespace TestChecks
