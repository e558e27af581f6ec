/*
 * Turns setting values typed as text into the exact bytes of their image field, and describes what
 * each kind accepts. parse() dispatches on the setting's kind: numbers go through parseNumbers and
 * readNumber with a range derived from the element width, texts become UTF-8 padded with zeros to
 * the width, and byte fields and records are read as hex digits. parseAssignment and deviceSetting
 * resolve a "name=value" line to a group-1 setting, leaving the value text for a later parse().
 */
#include "settingtext.h"

#include "settingsimage.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SettingText)
};

struct Range
{
    qint64 minimum;
    quint64 maximum;
};

// Every bit of one number of the field.
quint64 elementMask(const SettingInfo& setting)
{
    // Widths of 8 bytes or more take the full 64-bit mask, since shifting a 64-bit value by 64 is
    // undefined.
    const int bits = setting.elementWidth * 8;
    return bits >= 64 ? std::numeric_limits<quint64>::max() : (quint64(1) << bits) - 1;
}

Range rangeOf(const SettingInfo& setting)
{
    // The signed range of the element width: width 2 gives mask 0xFFFF, so -32768..32767.
    if (setting.kind == SettingKind::Signed)
        return {-qint64(elementMask(setting) >> 1) - 1, elementMask(setting) >> 1};
    return {0, elementMask(setting)};
}

QString rangeText(const Range& range)
{
    return QStringLiteral("%1..%2").arg(range.minimum).arg(range.maximum);
}

// One number of the field's element width, or an error.
bool readNumber(const SettingInfo& setting, const QString& text, quint64* raw, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *error = Tr::tr("a number is missing");
        return false;
    }
    const Range range = rangeOf(setting);
    bool ok = false;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // The bits as the device holds them, also for a signed number.
        const quint64 value = trimmed.mid(2).toULongLong(&ok, 16);
        if (ok && value <= elementMask(setting)) {
            *raw = value;
            return true;
        }
    } else if (setting.kind == SettingKind::Signed) {
        const qint64 value = trimmed.toLongLong(&ok, 10);
        if (ok && value >= range.minimum && value <= qint64(range.maximum)) {
            *raw = quint64(value);
            return true;
        }
    } else {
        const quint64 value = trimmed.toULongLong(&ok, 10);
        if (ok && value <= range.maximum) {
            *raw = value;
            return true;
        }
        // When the unsigned parse fails, a text that still parses as a signed number, such as
        // "-5", is reported as out of range rather than as not a number.
        if (!ok)
            trimmed.toLongLong(&ok, 10); // a negative number is a number out of range
    }
    if (!ok)
        *error = Tr::tr("\"%1\" is not a number").arg(trimmed);
    else
        *error = Tr::tr("%1 is out of the range %2").arg(trimmed, rangeText(range));
    return false;
}

SettingText::Value parseNumbers(const SettingInfo& setting, const QString& text)
{
    const int count = setting.elementCount();
    const QStringList parts = text.split(QLatin1Char(','));
    // An empty text splits into one empty part, which readNumber then reports as a missing number.
    if (parts.size() != count) {
        if (count == 1)
            return {{}, Tr::tr("one number expected, not %1").arg(parts.size())};
        return {
            {},
            Tr::tr("%1 numbers separated by commas expected, not %2").arg(count).arg(parts.size())};
    }
    QByteArray bytes;
    for (const QString& part : parts) {
        quint64 raw = 0;
        QString error;
        if (!readNumber(setting, part, &raw, &error))
            return {{}, error};
        // Each number goes out little-endian in the element width: 300 in a 2-byte element gives
        // 2C 01.
        for (int i = 0; i < setting.elementWidth; ++i)
            bytes.append(char((raw >> (8 * i)) & 0xFF));
    }
    return {bytes, {}};
}

SettingText::Value parseText(const SettingInfo& setting, const QString& text)
{
    // The device ends a text at its first zero, so a zero inside would cut the text short.
    if (text.contains(QChar(0)))
        return {{}, Tr::tr("a text cannot hold a zero character")};
    QByteArray bytes = text.toUtf8();
    const int limit = setting.width - 1;
    if (bytes.size() > limit)
        return {{}, Tr::tr("the text takes %1 bytes, at most %2 fit").arg(bytes.size()).arg(limit)};
    // Padded with zeros to the full width: "internet" in a 40-byte field is 8 bytes followed by 32
    // zeros.
    bytes.append(QByteArray(setting.width - bytes.size(), '\0'));
    return {bytes, {}};
}

SettingText::Value parseHex(const SettingInfo& setting, const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    const bool allHex = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
    // Only spaces are removed, and the bytes keep the order typed: a 3-byte field takes 6 digits,
    // such as "01 02 03".
    if (!allHex || digits.size() != 2 * setting.width)
        return {{}, Tr::tr("%1 hexadecimal digits expected").arg(2 * setting.width)};
    return {QByteArray::fromHex(digits.toLatin1()), {}};
}

} // namespace

namespace SettingText {

Value parse(const SettingInfo& setting, const QString& text)
{
    switch (setting.kind) {
    case SettingKind::Unsigned:
    case SettingKind::Signed:
        return parseNumbers(setting, text);
    case SettingKind::Text:
        return parseText(setting, text);
    case SettingKind::Bytes:
    case SettingKind::Record:
        return parseHex(setting, text);
    }
    // Reached only for a kind value that none of the cases handles.
    return {{}, Tr::tr("this setting cannot be given as text")};
}

QString expectedForm(const SettingInfo& setting)
{
    switch (setting.kind) {
    case SettingKind::Unsigned:
    case SettingKind::Signed:
        if (setting.elementCount() == 1)
            return Tr::tr("a number %1").arg(rangeText(rangeOf(setting)));
        return Tr::tr("%1 numbers %2 separated by commas")
            .arg(setting.elementCount())
            .arg(rangeText(rangeOf(setting)));
    case SettingKind::Text:
        return Tr::tr("a text of up to %1 bytes").arg(setting.width - 1);
    case SettingKind::Bytes:
    case SettingKind::Record:
        break;
    }
    // Byte fields, records and any kind not matched above take hexadecimal digits.
    return Tr::tr("%1 hexadecimal digits").arg(2 * setting.width);
}

const SettingInfo* deviceSetting(const QString& name, QString* error)
{
    const SettingInfo* setting = findSettingByName(name);
    if (!setting) {
        *error = Tr::tr("no setting is named \"%1\"").arg(name);
        return nullptr;
    }
    // State values of group 2 cannot be assigned even though they have field names.
    if (setting->group != DeviceSettingGroup) {
        *error = Tr::tr("\"%1\" is a state value of the device, not a setting").arg(name);
        return nullptr;
    }
    return setting;
}

Assignment parseAssignment(const QString& text)
{
    Assignment assignment;
    const int equals = text.indexOf(QLatin1Char('='));
    // A missing '=' (index -1) and one at position 0, which leaves no name, both fail here.
    if (equals <= 0) {
        assignment.error = Tr::tr("FIELD=VALUE expected");
        return assignment;
    }
    // The text splits at the first '=', so the value may itself hold '='. Only the name is
    // trimmed, and the value is set even when the name was refused.
    assignment.setting = deviceSetting(text.left(equals).trimmed(), &assignment.error);
    assignment.value = text.mid(equals + 1);
    return assignment;
}

} // namespace SettingText
