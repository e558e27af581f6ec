/*
 * Turns the raw bytes of a setting into the texts the settings review shows. A table maps
 * particular setting IDs to formatters that split the value into parts, each a self-contained
 * text. Settings without an entry are shown by their kind, as text, numbers or hexadecimal. text
 * joins the parts with "; ", and difference compares two values part by part so only changed parts
 * appear, adding raw hexadecimal when the bytes differ in bits no part shows. Secret settings are
 * masked when the caller asks for it.
 */
#include "settingdisplay.h"

#include "mainwindowtr.h"
#include "periodcodes.h"
#include "schedule.h"
#include "settingchoices.h"
#include "settingconversions.h"

#include <QCoreApplication>
#include <QtEndian>

#include <functional>

namespace {

struct SettingDisplayTr
{
    // Gives the helpers tr() in the SettingDisplay translation context.
    Q_DECLARE_TR_FUNCTIONS(SettingDisplay)
};

using Parts = std::function<QStringList(const QByteArray&)>;

const QString kSeparator = QStringLiteral("; ");

// Little-endian unsigned number of `width` bytes at `offset` (0 past the end of `bytes`).
quint32 number(const QByteArray& bytes, int offset = 0, int width = -1)
{
    // Width -1 means the rest of the array from offset; at most the first four bytes are read.
    if (width < 0)
        width = bytes.size() - offset;
    quint32 value = 0;
    // Walks from the highest byte down, shifting each one in, so bytes 34 12 give 0x1234. Bytes
    // past the end are skipped and so count as 0.
    for (int i = qMin(width, 4) - 1; i >= 0; --i) {
        if (offset + i < bytes.size())
            value = (value << 8) | uint8_t(bytes.at(offset + i));
    }
    return value;
}

int signedByte(const QByteArray& bytes, int offset)
{
    // Sign-extends one byte, so 0xFF reads as -1; an offset past the end gives 0.
    return offset < bytes.size() ? int(int8_t(bytes.at(offset))) : 0;
}

QString onOff(bool on)
{
    return on ? SettingDisplayTr::tr("on") : SettingDisplayTr::tr("off");
}

// "label: value", the label being a form text that may end in a colon.
QString labelled(const QString& label, const QString& value)
{
    // Trims and drops one trailing colon, so the form label "QoS:" with value 1 gives "QoS: 1".
    QString name = label.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name + QStringLiteral(": ") + value;
}

QString textValue(const QByteArray& bytes)
{
    const QString text = SettingConversions::fieldToText(
        reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    // An empty field, including one whose first byte is zero, shows as "(empty)" rather than
    // nothing.
    return text.isEmpty() ? SettingDisplayTr::tr("(empty)") : text;
}

// ------------------------------------------------------------------ ways of showing a value

Parts choice(SelectorItems (*list)())
{
    // The list is rebuilt on every call, so its texts follow the translator installed at display
    // time; the whole value is read as one little-endian number.
    return [list](const QByteArray& v) {
        return QStringList{SettingChoices::textOf(list(), int(number(v)))};
    };
}

Parts choiceOf(std::function<SelectorItems()> list)
{
    // Works like choice, for lists that need arguments and are therefore wrapped in a callable.
    return [list](const QByteArray& v) {
        return QStringList{SettingChoices::textOf(list(), int(number(v)))};
    };
}

Parts period()
{
    return [](const QByteArray& v) {
        const QString text = periodSelectorText(uint8_t(number(v)));
        // A code that periodSelectorText has no text for shows as its number.
        return QStringList{text.isEmpty() ? QString::number(number(v)) : text};
    };
}

Parts switched(const char* label)
{
    return [label](const QByteArray& v) {
        const quint32 value = number(v);
        // 0 and 1 show as off and on; any other value shows as its number.
        return QStringList{labelled(MainWindowTr::tr(label),
                                    value <= 1 ? onOff(value == 1) : QString::number(value))};
    };
}

// Named bits of an options byte, each shown as "name: on/off"; `fields` lists masks with names
// translated in the window's context, where the form shows them.
struct NamedBits
{
    uint8_t mask;
    const char* name;
    const char* context;
};

Parts bits(std::initializer_list<NamedBits> list)
{
    // The entries are copied because the initializer_list's array does not outlive this call,
    // while the lambda does.
    const QList<NamedBits> fields(list);
    return [fields](const QByteArray& v) {
        const uint8_t byte = uint8_t(number(v, 0, 1));
        QStringList parts;
        for (const NamedBits& field : fields) {
            const QString name = QCoreApplication::translate(field.context, field.name);
            // The shift aligns the field to bit 0. A one-bit mask shows on/off and a wider one
            // shows its number, so mask 0x03 on byte 0x06 gives "QoS: 2".
            const int shift = qCountTrailingZeroBits(uint32_t(field.mask));
            const int value = (byte & field.mask) >> shift;
            parts.append(labelled(name, field.mask >> shift == 1 ? onOff(value == 1)
                                                                 : QString::number(value)));
        }
        return parts;
    };
}

QStringList bandParts(const QByteArray& v)
{
    static const int bands[] = {1, 3, 5, 8, 20, 28};
    const uint8_t mask = uint8_t(number(v, 0, 1));
    QStringList names;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(mask & (1 << bit)))
            continue;
        // Bit n names the n-th entry of bands; bits 6 and 7 have no band and show as "bit 6" and
        // "bit 7".
        names.append(bit < int(std::size(bands)) ? QStringLiteral("Band %1").arg(bands[bit])
                                                 : SettingDisplayTr::tr("bit %1").arg(bit));
    }
    return {names.isEmpty() ? SettingDisplayTr::tr("none") : names.join(QStringLiteral(", "))};
}

QStringList hallActionsParts(const QByteArray& v)
{
    const uint8_t byte = uint8_t(number(v, 0, 1));
    auto action = [](int code) {
        return code == 0 ? SettingDisplayTr::tr("Off")
                         : SettingChoices::textOf(SettingChoices::hallActions(), code);
    };
    // Bits 0-1 hold the action on a found field and bits 2-3 the action on a lost one. Code 0 has
    // no list entry, so it is named here. Byte 0x09 gives action 1 and action 2.
    return {labelled(MainWindowTr::tr("Magnetic field detected:"), action(byte & 0x03)),
            labelled(MainWindowTr::tr("Magnetic field lost:"), action((byte >> 2) & 0x03))};
}

QStringList modbusPollsParts(const QByteArray& v)
{
    QStringList entries;
    // Each entry is four bytes: function at 0, count at 1 and a 16-bit address at 2-3. A trailing
    // partial entry still appears, with its missing bytes read as 0.
    for (int entry = 0; entry * 4 < v.size(); ++entry) {
        const int at = entry * 4;
        entries.append(SettingDisplayTr::tr("entry %1: %2, address %3, count %4")
                           .arg(entry + 1)
                           .arg(SettingChoices::textOf(SettingChoices::modbusFunctions(),
                                                       int(number(v, at, 1))))
                           .arg(number(v, at + 2, 2))
                           .arg(number(v, at + 1, 1)));
    }
    return entries;
}

QStringList modbusFormatsParts(const QByteArray& v)
{
    QStringList entries;
    // One byte per entry; code 0 shows as none.
    for (int entry = 0; entry < v.size(); ++entry) {
        const int code = int(number(v, entry, 1));
        entries.append(
            SettingDisplayTr::tr("entry %1: %2")
                .arg(entry + 1)
                .arg(code == 0 ? SettingDisplayTr::tr("none")
                               : SettingChoices::textOf(SettingChoices::modbusFormats(), code)));
    }
    return entries;
}

QStringList pulseFilterParts(const QByteArray& v)
{
    // Two 16-bit durations: pulse at bytes 0-1 and pause at bytes 2-3.
    return {SettingDisplayTr::tr("pulse: %1 ms").arg(number(v, 0, 2)),
            SettingDisplayTr::tr("pause: %1 ms").arg(number(v, 2, 2))};
}

QStringList pulseAlarmsParts(const QByteArray& v)
{
    const uint8_t flags = uint8_t(number(v, 0, 1));
    // Byte 0 holds the flags, bit 0 for "more than" and bit 1 for "less than". Each alarm then has
    // a period code byte and a 4-byte count, at 1 and 2-5 or at 6 and 7-10.
    auto alarm = [&](const QString& name, bool on, int periodAt, int countAt) {
        const QString window = periodSelectorText(uint8_t(number(v, periodAt, 1)));
        return SettingDisplayTr::tr("%1: %2, %3 pulses per %4")
            .arg(name, onOff(on))
            .arg(number(v, countAt, 4))
            .arg(window.isEmpty() ? QString::number(number(v, periodAt, 1)) : window);
    };
    return {alarm(SettingDisplayTr::tr("more than"), flags & 0x01, 1, 2),
            alarm(SettingDisplayTr::tr("less than"), flags & 0x02, 6, 7)};
}

QStringList oneWireThresholdsParts(const QByteArray& v)
{
    QStringList sensors;
    for (int sensor = 0; sensor * 4 < v.size(); ++sensor) {
        // Four bytes per sensor: signed max at 0, min at 1 and diff at 2, then the mode code at 3.
        const int at = sensor * 4;
        sensors.append(SettingDisplayTr::tr("sensor %1: %2, min %3, max %4, diff %5")
                           .arg(sensor + 1)
                           .arg(SettingChoices::textOf(SettingChoices::oneWireModes(),
                                                       int(number(v, at + 3, 1))))
                           .arg(signedByte(v, at + 1))
                           .arg(signedByte(v, at))
                           .arg(signedByte(v, at + 2)));
    }
    return sensors;
}

QString dottedAddress(const QByteArray& v, int at)
{
    QStringList octets;
    for (int i = 0; i < 4; ++i)
        octets.append(QString::number(number(v, at + i, 1)));
    return octets.join(QLatin1Char('.'));
}

QStringList dnsServersParts(const QByteArray& v)
{
    // Two IPv4 addresses: primary at bytes 0-3 and alternative at bytes 4-7.
    return {labelled(MainWindowTr::tr("Primary DNS server:"), dottedAddress(v, 0)),
            labelled(MainWindowTr::tr("Alternative DNS server:"), dottedAddress(v, 4))};
}

QString listOrNone(const QStringList& items)
{
    return items.isEmpty() ? SettingDisplayTr::tr("none") : items.join(QStringLiteral(", "));
}

QStringList scheduleParts(const QByteArray& v)
{
    // A value too short for a record is shown as hexadecimal instead of being read past the end.
    if (v.size() < int(sizeof(TSchedule)))
        return {QString::fromLatin1(v.toHex(' '))};
    const TSchedule record = scheduleFromBytes(reinterpret_cast<const uint8_t*>(v.constData()));
    QStringList hours, days, weekdays, minutes;
    for (int h = 0; h < 24; ++h) {
        if (record.hours & (1u << h))
            hours.append(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    }
    // Day bit 0 means the last day and is listed after the numbered days.
    for (int d = 1; d <= 31; ++d) {
        if (record.monthDays & (1u << d))
            days.append(QString::number(d));
    }
    if (record.monthDays & 1u)
        days.append(MainWindowTr::tr("last day of month"));
    for (int w = 1; w <= 7; ++w) {
        if (record.weekDays & (1u << w))
            weekdays.append(weekdayName(w));
    }
    for (int i = 0; i < 12; ++i) {
        if (record.fiveMinutes & (1u << i))
            minutes.append(QStringLiteral(":%1").arg(5 * i, 2, 10, QLatin1Char('0')));
    }
    // Type 0 shows as "not set" here, while the editor reads it as daily; an unknown type shows as
    // its number.
    const QString type = record.type == 0
                             ? SettingDisplayTr::tr("not set")
                             : SettingChoices::textOf(scheduleTypeSelectorItems(), record.type);
    // Every selection is listed whatever the type, so a difference on a page the current type does
    // not use still shows.
    return {SettingDisplayTr::tr("type: %1").arg(type),
            SettingDisplayTr::tr("hours: %1").arg(listOrNone(hours)),
            SettingDisplayTr::tr("days: %1").arg(listOrNone(days)),
            SettingDisplayTr::tr("weekdays: %1").arg(listOrNone(weekdays)),
            SettingDisplayTr::tr("minutes: %1").arg(listOrNone(minutes)),
            SettingDisplayTr::tr("hour: %1").arg(scheduleHour(record)),
            labelled(MainWindowTr::tr("Random communication time during the day"),
                     onOff(scheduleRandom(record)))};
}

QStringList retryParts(const QByteArray& v)
{
    // Byte 0 holds the attempts and bytes 1-2 the pause.
    return {SettingDisplayTr::tr("repeats: %1").arg(number(v, 0, 1)),
            SettingDisplayTr::tr("pause: %1 min").arg(number(v, 1, 2))};
}

Parts scaled(double factor, int decimals)
{
    return [factor, decimals](const QByteArray& v) {
        // Example: factor 0.01 with 2 decimals shows 1234 as "12.34", and factor 5 with 0 decimals
        // shows 12 as "60".
        return QStringList{QString::number(number(v) * factor, 'f', decimals)};
    };
}

Parts zeroIsOff()
{
    return [](const QByteArray& v) {
        // 0 shows as off and any other value as its number.
        return QStringList{number(v) == 0 ? onOff(false) : QString::number(number(v))};
    };
}

// The numbers of a field as its kind says: one, or several separated by blanks.
QStringList numbers(const SettingInfo& setting, const QByteArray& v)
{
    QStringList values;
    // Elements wider than four bytes show as hexadecimal, since number reads at most four bytes.
    for (int i = 0; i < setting.elementCount(); ++i) {
        const int at = i * setting.elementWidth;
        if (setting.elementWidth > 4) {
            values.append(QString::fromLatin1(v.mid(at, setting.elementWidth).toHex()));
            continue;
        }
        const quint32 raw = number(v, at, setting.elementWidth);
        if (setting.kind == SettingKind::Signed) {
            const int bits = 8 * setting.elementWidth;
            // Sign extension depends on width. A 2-byte raw 0xFFFE is at least 0x8000, so 65534 -
            // 65536 gives -2. A 4-byte value goes through qint32 instead, because 1 << 32 does not
            // fit.
            const qint64 value = bits < 32 && raw >= (1u << (bits - 1))
                                     ? qint64(raw) - (1LL << bits)
                                     : qint64(qint32(raw));
            values.append(QString::number(value));
        } else {
            values.append(QString::number(raw));
        }
    }
    // All elements go into a single part, so difference treats the whole array as one.
    return {values.join(QLatin1Char(' '))};
}

struct Display
{
    SettingId::Id id;
    Parts parts;
};

const QList<Display>& displays()
{
    using namespace SettingId;
    using namespace SettingChoices;
    // Lists that take arguments are wrapped in callables for choiceOf, so both RS and Modbus rows
    // accept every speed, parity, timeout and protocol.
    static const auto allSpeeds = [] { return slowSpeeds() + speeds(); };
    static const auto allParities = [] { return parities(true); };
    static const auto allTimeouts = [] { return answerTimeouts(true); };
    static const auto allProtocols = [] { return ipProtocols(true); };
    // The table is built once on first use. Translated texts are still produced at display time,
    // because the formatters translate when called.
    static const QList<Display> table = {
        // clang-format off
        {guardMode1, choice(guardConditions)}, {guardMode2, choice(guardConditions)},
        {guardMode3, choice(guardConditions)}, {guardMode4, choice(guardConditions)},
        {guardMode5, choice(guardConditions)}, {guardMode6, choice(guardConditions)},
        {inputMode1, choice(inputModes)}, {inputMode2, choice(inputModes)},
        {inputMode3, choice(inputModes)}, {inputMode4, choice(inputModes)},
        {inputMode5, choice(inputModes)}, {inputMode6, choice(inputModes)},
        {SettingId::hallActions, hallActionsParts},
        {output8vEnable, switched(QT_TRANSLATE_NOOP("MainWindow", "Enable the +8 V output"))},
        {rsInterfaceType, choice(interfaceTypes)},
        {rsSpeed, choiceOf(allSpeeds)}, {modbusSpeed, choiceOf(allSpeeds)},
        {rsAnswerTimeout, choiceOf(allTimeouts)}, {modbusAnswerTimeout, choiceOf(allTimeouts)},
        {rsDataBits, choice(dataBits)}, {modbusDataBits, choice(dataBits)},
        {rsParity, choiceOf(allParities)}, {modbusParity, choiceOf(allParities)},
        {rsStopBits, choice(stopBits)}, {modbusStopBits, choice(stopBits)},
        {transmitPeriod, period()}, {collectPeriod, period()},
        {collectPeriodOutOfThreshold, period()},
        {timeZone, [](const QByteArray& v) {
             // The 16-bit offset is read as signed, so a stored 0xFDC6 gives -570 and then
             // "UTC-09:30"; an offset not in the list shows as its number.
             return QStringList{SettingChoices::textOf(timeZones(), int(qint16(number(v, 0, 2))))};
         }},
        {bandMask, bandParts},
        {ipProtocol, choiceOf(allProtocols)},
        {modbusPolls, modbusPollsParts},
        {modbusSensorType, choice(modbusSensorTypes)},
        {currentLoopFlags, bits({
             {0x02, QT_TRANSLATE_NOOP("MainWindow", "Enable the current loop"), "MainWindow"},
             {0x01, QT_TRANSLATE_NOOP("MainWindow", "Send data when the current is out of thresholds"), "MainWindow"}})},
        {currentLow, scaled(0.01, 2)}, {currentHigh, scaled(0.01, 2)},
        {resistanceFlags, bits({
             {0x10, QT_TRANSLATE_NOOP("MainWindow", "Enable resistance control"), "MainWindow"},
             {0x01, QT_TRANSLATE_NOOP("SettingDisplay", "channel A wire break alarm"), "SettingDisplay"},
             {0x02, QT_TRANSLATE_NOOP("SettingDisplay", "channel A wet insulation alarm"), "SettingDisplay"},
             {0x04, QT_TRANSLATE_NOOP("SettingDisplay", "channel B wire break alarm"), "SettingDisplay"},
             {0x08, QT_TRANSLATE_NOOP("SettingDisplay", "channel B wet insulation alarm"), "SettingDisplay"}})},
        {operationMode, choice(operationModes)},
        {sessionTimeout, zeroIsOff()},
        {mqttFlags, bits({
             {0x03, QT_TRANSLATE_NOOP("MainWindow", "QoS:"), "MainWindow"},
             {0x04, QT_TRANSLATE_NOOP("MainWindow", "Retain messages"), "MainWindow"},
             {0x08, QT_TRANSLATE_NOOP("MainWindow", "Send network statistics"), "MainWindow"},
             {0x10, QT_TRANSLATE_NOOP("MainWindow", "Load settings from the MQTT server"), "MainWindow"},
             {0x20, QT_TRANSLATE_NOOP("MainWindow", "Use specified DNS server address instead of automatic"), "MainWindow"},
             {0x40, QT_TRANSLATE_NOOP("MainWindow", "Acknowledge settings changes"), "MainWindow"},
             {0x80, QT_TRANSLATE_NOOP("MainWindow", "Take the time from the operator network"), "MainWindow"}})},
        {extModbusFlags, bits({
             {0x01, QT_TRANSLATE_NOOP("MainWindow", "Enable ModBus polling"), "MainWindow"},
             {0x02, QT_TRANSLATE_NOOP("MainWindow", "Power the sensors from the +8 V output"), "MainWindow"}})},
        {modbusPollFormats, modbusFormatsParts},
        {pulseFilter1, pulseFilterParts}, {pulseFilter2, pulseFilterParts}, {pulseFilter3, pulseFilterParts},
        {pulseFilter4, pulseFilterParts}, {pulseFilter5, pulseFilterParts}, {pulseFilter6, pulseFilterParts},
        {modemPriority, choice(modemPriorities)},
        {transmitSchedule, scheduleParts}, {collectSchedule, scheduleParts},
        {transmitRetry, retryParts},
        {oneWireThresholds, oneWireThresholdsParts},
        {bolidEnable, switched(QT_TRANSLATE_NOOP("MainWindow", "Enable Bolid polling"))},
        {pulseAlarm1, pulseAlarmsParts}, {pulseAlarm2, pulseAlarmsParts}, {pulseAlarm3, pulseAlarmsParts},
        {pulseAlarm4, pulseAlarmsParts}, {pulseAlarm5, pulseAlarmsParts}, {pulseAlarm6, pulseAlarmsParts},
        {oneWireFlags, bits({{0x01, QT_TRANSLATE_NOOP("MainWindow", "Enable 1-Wire"), "MainWindow"}})},
        {oneWirePollPeriod, scaled(5, 0)},
        {dnsServers, dnsServersParts},
        // clang-format on
    };
    return table;
}

const Display* displayOf(uint16_t id)
{
    // Linear search; the first entry with the ID wins, and no entry gives nullptr.
    for (const Display& display : displays()) {
        if (display.id == id)
            return &display;
    }
    return nullptr;
}

// Bits of a value that its parts do not show: the first of them in hexadecimal.
QString rawText(const QByteArray& value)
{
    // Shows all bytes of the value, blank-separated, inside brackets.
    return QStringLiteral("[%1]").arg(QString::fromLatin1(value.toHex(' ')));
}

} // namespace

namespace SettingDisplay {

QStringList parts(const SettingInfo& setting, const QByteArray& value)
{
    // A table entry overrides the setting's kind.
    if (const Display* display = displayOf(setting.id))
        return display->parts(value);
    switch (setting.kind) {
    case SettingKind::Text:
        return {textValue(value)};
    case SettingKind::Unsigned:
    case SettingKind::Signed:
        return numbers(setting, value);
    case SettingKind::Bytes:
    // Bytes and Record settings without a table entry fall through to hexadecimal.
    case SettingKind::Record:
        break;
    }
    return {QString::fromLatin1(value.toHex(' '))};
}

QString text(const SettingInfo& setting, const QByteArray& value, Secrets secrets)
{
    // Masking applies only to secret settings, and only when Masked is asked for.
    if (setting.secret && secrets == Secrets::Masked)
        return maskedSecret();
    return parts(setting, value).join(kSeparator);
}

Difference difference(const SettingInfo& setting, const QByteArray& a, const QByteArray& b,
                      Secrets secrets)
{
    if (setting.secret && secrets == Secrets::Masked)
        return {maskedSecret(), maskedSecret()};
    const QStringList partsA = parts(setting, a);
    const QStringList partsB = parts(setting, b);
    QStringList shownA, shownB;
    // Parts are compared by position only when both values split into the same number of parts;
    // otherwise nothing is picked here, as with Modbus poll lists of different lengths.
    if (partsA.size() == partsB.size()) {
        for (int i = 0; i < partsA.size(); ++i) {
            if (partsA.at(i) != partsB.at(i)) {
                shownA.append(partsA.at(i));
                shownB.append(partsB.at(i));
            }
        }
    }
    // When no part differs, or the part counts differ, but the bytes do, both whole values are
    // shown with their raw bytes. Identical values give two empty texts.
    if (shownA.isEmpty() && a != b) {
        // The values differ only in bits no editor shows.
        return {partsA.join(kSeparator) + QLatin1Char(' ') + rawText(a),
                partsB.join(kSeparator) + QLatin1Char(' ') + rawText(b)};
    }
    return {shownA.join(kSeparator), shownB.join(kSeparator)};
}

QString maskedSecret()
{
    return QStringLiteral("***");
}

} // namespace SettingDisplay
