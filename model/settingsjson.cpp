/*
 * Turns the settings image and the current model byte into the JSON document of the device's
 * input, schedule, network, sensor and 1-Wire settings. getCurrentSettingsJson builds one object
 * per section from helpers that each read the global image directly. The model decides how many
 * inputs are written, whether the sensor section is present, which sensor blocks it holds and
 * whether the 1-Wire block appears. Small codes become words through fixed text lists, and
 * multi-byte numbers are read little-endian straight out of the packed fields.
 */
#include "settingsjson.h"

#include "devicetypes.h"
#include "periodcodes.h"
#include "schedule.h"
#include "settingsimage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace {

// Upper bound for inputFields(); a model outside the six-input list writes only the first two
// inputs.
constexpr int kMaxInputs = 6;
constexpr int kOneWireSensors = 10;
// An input mode byte equal to this is a pulse input; every other value, 0 included, is written as
// a guard input.
constexpr uint8_t kPulseMode = 1;

// The four image fields that belong to one input, so that input n is handled by one code path
// instead of six.
struct InputFields
{
    const uint8_t* mode;
    const uint8_t* guard;
    const uint8_t* filter;
    const uint8_t* alarm;
};

// The index is 0-based (input number minus one) and must lie in 0..5, since the table is read
// without a bounds check.
InputFields inputFields(int index)
{
    const SettingsImage& s = settingsImage;
    const InputFields inputs[kMaxInputs] = {
        {&s.inputMode1, &s.guardMode1, s.pulseFilter1, s.pulseAlarm1},
        {&s.inputMode2, &s.guardMode2, s.pulseFilter2, s.pulseAlarm2},
        {&s.inputMode3, &s.guardMode3, s.pulseFilter3, s.pulseAlarm3},
        {&s.inputMode4, &s.guardMode4, s.pulseFilter4, s.pulseAlarm4},
        {&s.inputMode5, &s.guardMode5, s.pulseFilter5, s.pulseAlarm5},
        {&s.inputMode6, &s.guardMode6, s.pulseFilter6, s.pulseAlarm6},
    };
    return inputs[index];
}

// Text of a small code from a list indexed by the code; "unknown" past its end.
template <int N> QString codeText(const char* const (&texts)[N], int code)
{
    return QString::fromLatin1(code >= 0 && code < N ? texts[code] : "unknown");
}

const char* const kGuardTexts[] = {"short", "open", "both"}; // conditions 1..3
const char* const kHallTexts[] = {"off", "gen", "send"};
const char* const kOneWireModeTexts[] = {"off", "thr", "dif"};

QString key(const char* pattern, int number)
{
    return QString::fromLatin1(pattern).arg(number);
}

QString periodText(uint8_t code)
{
    return collectionPeriodToString(ECollectionPeriod(code));
}

QJsonArray jsonArray(const QList<int>& items)
{
    QJsonArray array;
    for (int item : items)
        array.append(item);
    return array;
}

void addInput(int number, QJsonObject& config, QJsonObject& filter, QJsonObject& threshold)
{
    const InputFields input = inputFields(number - 1);
    if (*input.mode != kPulseMode) {
        config.insert(key("mode%1", number), QStringLiteral("guard"));
        // Guard codes start at 1, so code 1 selects "short"; a guard byte of 0 or above 3 gives
        // "unknown".
        config.insert(key("edge%1", number), codeText(kGuardTexts, *input.guard - 1));
        return;
    }
    config.insert(key("mode%1", number), QStringLiteral("pulse"));
    // The four filter bytes are two little-endian 16-bit values, low limit first: bytes 10 00 2C
    // 01 give FL 16 and FH 300.
    filter.insert(key("FL%1", number), qFromLittleEndian<quint16>(input.filter));
    filter.insert(key("FH%1", number), qFromLittleEndian<quint16>(input.filter + 2));

    // The 11 alarm bytes: a flag byte, then an above block (period code, u32 threshold) at bytes
    // 1..5 and a below block at bytes 6..10.
    const uint8_t* alarm = input.alarm;
    const bool above = alarm[0] & 0x01;
    const bool below = alarm[0] & 0x02;
    // The enable flags are always written; the period and the threshold only when that direction
    // is enabled.
    threshold.insert(key("EH%1", number), above);
    if (above) {
        threshold.insert(key("WH%1", number), periodText(alarm[1]));
        // Widened to qint64 so that a threshold above 2147483647 stays positive in the JSON
        // number.
        threshold.insert(key("TH%1", number), qint64(qFromLittleEndian<quint32>(alarm + 2)));
    }
    threshold.insert(key("EL%1", number), below);
    if (below) {
        threshold.insert(key("WL%1", number), periodText(alarm[6]));
        threshold.insert(key("TL%1", number), qint64(qFromLittleEndian<quint32>(alarm + 7)));
    }
}

// "+05:30" for offsets east of UTC; west of it the signed hour count, "-9:30", "-12:00".
QString timeZoneText(int minutes)
{
    // The minute part uses the absolute value, so both signs share it: 330 gives "+05:30", -570
    // gives 9 hours and 30 minutes, "-9:30", and -30 gives "-0:30".
    const QString rest = QStringLiteral("%1").arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
    if (minutes >= 0)
        return QStringLiteral("+%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(rest);
    return QStringLiteral("-%1:%2").arg(-minutes / 60).arg(rest);
}

// Key suffix of the selected items per schedule type.
const char* itemsKey(uint8_t type)
{
    switch (type) {
    case ScheduleHourly:
        return "5min";
    case ScheduleDaily:
        return "hours";
    case ScheduleMonthly:
        return "days";
    case ScheduleWeekly:
        return "wdays";
    default:
        // Other schedule types have no list of selected items, so addSchedule writes no items key
        // for them.
        return nullptr;
    }
}

void addSchedule(QJsonObject& object, const QString& prefix, const uint8_t* field, bool transmit)
{
    const TSchedule schedule = scheduleFromBytes(field);
    const ScheduleExport exported = scheduleExport(schedule);
    if (const char* items = itemsKey(schedule.type))
        object.insert(prefix + QLatin1String(items), jsonArray(exported.items));
    // The hour and, for the transmit schedule only, the random spread are written only for
    // schedule types that carry an hour; the type name is always written.
    if (exported.hasHour) {
        object.insert(prefix + QLatin1String("act"), exported.hour);
        if (transmit)
            object.insert(prefix + QLatin1String("rand"), exported.random);
    }
    object.insert(prefix + QLatin1String("type"), exported.typeName);
}

QJsonObject scheduleObject()
{
    const SettingsImage& s = settingsImage;
    QJsonObject object;
    object.insert(QStringLiteral("tz"), timeZoneText(s.timeZone));
    const TScheduleRetry retry = retryFromBytes(s.transmitRetry);
    object.insert(QStringLiteral("t_attempt"), retry.attempts);
    object.insert(QStringLiteral("t_pause"), retry.pause);
    addSchedule(object, QStringLiteral("t_"), s.transmitSchedule, true);
    addSchedule(object, QStringLiteral("c_"), s.collectSchedule, false);
    return object;
}

QJsonObject networkObject()
{
    const uint8_t flags = settingsImage.mqttFlags;
    QJsonObject object;
    // mqttFlags holds the QoS level 0..3 in bits 0-1, retain in bit 2 and the stat flag in bit 3.
    object.insert(QStringLiteral("QoS"), flags & 0x03);
    object.insert(QStringLiteral("retain"), bool(flags & 0x04));
    object.insert(QStringLiteral("stat"), bool(flags & 0x08));
    return object;
}

QJsonObject sensorObject(uint8_t model)
{
    const SettingsImage& s = settingsImage;
    QJsonObject object;
    if (DeviceLists::isIn(DeviceLists::jsonHall, model)) {
        // hallActions packs two 2-bit codes, bits 0-1 and bits 2-3; code 3 has no text and shows
        // as "unknown".
        object.insert(QStringLiteral("HalD"), codeText(kHallTexts, s.hallActions & 0x03));
        object.insert(QStringLiteral("HalL"), codeText(kHallTexts, (s.hallActions >> 2) & 0x03));
    }
    if (DeviceLists::isIn(DeviceLists::jsonCurrentLoop, model)) {
        object.insert(QStringLiteral("curEn"), bool(s.currentLoopFlags & 0x02));
        object.insert(QStringLiteral("curEA"), bool(s.currentLoopFlags & 0x01));
        // Currents are stored in hundredths, so a stored 420 is written as 4.2.
        object.insert(QStringLiteral("curL"), s.currentLow / 100.0);
        object.insert(QStringLiteral("curH"), s.currentHigh / 100.0);
    }
    if (DeviceLists::isIn(DeviceLists::jsonWarmUp, model))
        object.insert(QStringLiteral("warmUp"), s.warmUpTime);
    if (DeviceLists::isIn(DeviceLists::jsonResistance, model)) {
        const uint8_t flags = s.resistanceFlags;
        // Bit 4 is the overall enable, bits 0-3 the four separate wire and insulation checks.
        object.insert(QStringLiteral("REn"), bool(flags & 0x10));
        object.insert(QStringLiteral("RAW_En"), bool(flags & 0x01));
        object.insert(QStringLiteral("RAI_En"), bool(flags & 0x02));
        object.insert(QStringLiteral("RBW_En"), bool(flags & 0x04));
        object.insert(QStringLiteral("RBI_En"), bool(flags & 0x08));
        object.insert(QStringLiteral("RAI_Trh"), s.insulationThresholdA);
        object.insert(QStringLiteral("RBI_Trh"), s.insulationThresholdB);
    }
    return object;
}

QJsonObject oneWireObject()
{
    const SettingsImage& s = settingsImage;
    QJsonObject object;
    const bool enabled = s.oneWireFlags & 0x01;
    object.insert(QStringLiteral("owEn"), enabled);
    if (!enabled)
        return object;
    // The poll period byte counts steps of 5, so a stored 12 is written as 60.
    object.insert(QStringLiteral("owPP"), s.oneWirePollPeriod * 5);
    for (int sensor = 1; sensor <= kOneWireSensors; ++sensor) {
        // Each sensor has 4 bytes: high, low and difference thresholds as signed bytes, then the
        // mode. A mode of 0 skips the thresholds; any other mode writes them, even one shown as
        // "unknown".
        const uint8_t* entry = s.oneWireThresholds + (sensor - 1) * 4;
        const uint8_t mode = entry[3];
        object.insert(key("owM%1", sensor), codeText(kOneWireModeTexts, mode));
        if (mode == 0)
            continue;
        object.insert(key("owH%1", sensor), int8_t(entry[0]));
        object.insert(key("owL%1", sensor), int8_t(entry[1]));
        object.insert(key("owD%1", sensor), int8_t(entry[2]));
    }
    return object;
}

} // namespace

QString getCurrentSettingsJson()
{
    const uint8_t model = currentDeviceType;
    // Models not in the six-input list get inputs 1 and 2 only.
    const int inputs = DeviceLists::isIn(DeviceLists::jsonSixInputs, model) ? 6 : 2;

    QJsonObject config;
    QJsonObject filter;
    QJsonObject threshold;
    // All inputs share the three section objects, their keys told apart by the input number
    // suffix.
    for (int number = 1; number <= inputs; ++number)
        addInput(number, config, filter, threshold);

    QJsonObject root;
    root.insert(QStringLiteral("inputConfig"), config);
    root.insert(QStringLiteral("pulseFilter"), filter);
    root.insert(QStringLiteral("pulseTreshold"), threshold);
    root.insert(QStringLiteral("schedule"), scheduleObject());
    root.insert(QStringLiteral("network"), networkObject());
    // RXE alone gets no sensor section; for other models it is still written, and is empty when
    // none of the sensor lists holds the model.
    if (model != RXE)
        root.insert(QStringLiteral("sensor"), sensorObject(model));
    if (DeviceLists::isIn(DeviceLists::jsonOneWire, model))
        root.insert(QStringLiteral("oneWire"), oneWireObject());
    root.insert(QStringLiteral("version"), 1);
    return QString::fromLatin1(QJsonDocument(root).toJson(QJsonDocument::Compact));
}
