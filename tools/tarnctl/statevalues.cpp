/*
 * Turns a setting's raw bytes into a JSON value chosen by its kind: integers are read
 * little-endian, one or an array of several, text stops at the first NUL, the meter inspection
 * date record becomes year-month-day, and anything else becomes upper-case hex. stateValueText
 * builds on stateValueJson and turns its numbers and arrays of numbers into plain decimal text.
 */
#include "statevalues.h"

#include "settingregistry.h"

#include <QJsonArray>
#include <QStringList>
#include <QtEndian>

namespace {

QString textOf(const QByteArray& bytes)
{
    // Without a NUL the whole field is text; with one, "AB" followed by NULs gives "AB".
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// One little-endian number of `width` bytes; widths above 4 give text so no digit is lost in JSON.
QJsonValue numberAt(const uint8_t* data, int width, bool isSigned)
{
    switch (width) {
    case 1:
        // The signed byte goes through int8_t first, so 0xFF reads as -1 rather than 255.
        return isSigned ? int(int8_t(data[0])) : int(data[0]);
    case 2:
        return isSigned ? int(qFromLittleEndian<qint16>(data))
                        : int(qFromLittleEndian<quint16>(data));
    // Four-byte values are given as double because an unsigned value up to 4294967295 does not fit
    // an int, while a double holds it exactly.
    case 4:
        return isSigned ? double(qFromLittleEndian<qint32>(data))
                        : double(qFromLittleEndian<quint32>(data));
    default:
        return isSigned ? QString::number(qFromLittleEndian<qint64>(data))
                        : QString::number(qFromLittleEndian<quint64>(data));
    }
}

// Each element starts elementWidth bytes after the last one: with three elements of width 2 they
// are read at offsets 0, 2 and 4.
QJsonValue numbersOf(const SettingInfo& setting)
{
    const bool isSigned = setting.kind == SettingKind::Signed;
    if (setting.elementCount() == 1)
        return numberAt(setting.field(), setting.width, isSigned);
    QJsonArray array;
    for (int i = 0; i < setting.elementCount(); ++i)
        array.append(
            numberAt(setting.field() + i * setting.elementWidth, setting.elementWidth, isSigned));
    return array;
}

// Year since 2020, month, day.
QString dateCodeOf(const uint8_t* data)
{
    // The month and day are padded to two digits, and the first byte is added to 2020 to give the
    // year.
    return QStringLiteral("%1-%2-%3")
        .arg(2020 + data[0])
        .arg(data[1], 2, 10, QChar('0'))
        .arg(data[2], 2, 10, QChar('0'));
}

} // namespace

QJsonValue stateValueJson(const SettingInfo& setting)
{
    const QByteArray bytes(reinterpret_cast<const char*>(setting.field()), setting.width);
    switch (setting.kind) {
    case SettingKind::Unsigned:
    case SettingKind::Signed:
        return numbersOf(setting);
    case SettingKind::Text:
        return textOf(bytes);
    case SettingKind::Record:
        if (setting.id == SettingId::meterInspectionDate)
            return dateCodeOf(setting.field());
        // Other records fall through to the hex form, as Bytes does.
        break;
    case SettingKind::Bytes:
        break;
    }
    // For example the bytes 0x0A 0xFF give "0AFF".
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString stateValueText(const SettingInfo& setting)
{
    const QJsonValue value = stateValueJson(setting);
    if (value.isString())
        return value.toString();
    // Array items are joined by single spaces, so [1, 2, 3] gives "1 2 3"; numbers pass through
    // qint64, so none is shown with a decimal point.
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& item : value.toArray())
            parts.append(QString::number(qint64(item.toDouble())));
        return parts.join(' ');
    }
    return QString::number(qint64(value.toDouble()));
}
