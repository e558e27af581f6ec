/*
 * Converts editor values to and from the raw text, current, DNS and slave-ID fields of the
 * settings image.
 */
#include "settingconversions.h"

#include <QStringList>
#include <cmath>

namespace SettingConversions {

namespace {

constexpr int kDnsParts = 4;
constexpr unsigned kMaxSlaveId = 255;

bool isContinuationByte(char byte)
{
    return (uint8_t(byte) & 0xC0) == 0x80;
}

} // namespace

TextField textToField(const QString& text, int width)
{
    TextField field;
    field.bytes = QByteArray(width, '\0');
    const QByteArray utf8 = text.toUtf8();
    int length = utf8.size();
    // One byte must stay free for the terminating zero. Width 4 and "abé" (61 62 C3 A9) give
    // length 3, which lands on A9, steps back to 2 and stores "ab".
    if (length >= width) {
        field.cut = true;
        length = qMax(width - 1, 0);
        // Step back to the first byte of the character that would be split.
        while (length > 0 && isContinuationByte(utf8.at(length)))
            --length;
    }
    std::copy(utf8.constBegin(), utf8.constBegin() + length, field.bytes.begin());
    return field;
}

QString fieldToText(const uint8_t* field, int width)
{
    const auto* chars = reinterpret_cast<const char*>(field);
    const QByteArray bytes(chars, int(qstrnlen(chars, uint(width))));
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to replacement characters that do not round-trip, which triggers the
    // Latin-1 fallback.
    if (text.toUtf8() == bytes)
        return text;
    return QString::fromLatin1(bytes);
}

int utf8Length(const QString& text)
{
    return text.toUtf8().size();
}

int hundredths(double value)
{
    const double x = value * 100.0;
    if (x >= 0)
        return int(x + 0.5);
    // Rounds the magnitude, so -0.125 gives -13 just as 0.125 gives 13.
    return -int(-x + 0.5);
}

void dnsToBytes(const QString& text, uint8_t* bytes)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < kDnsParts; ++i)
        bytes[i] = parts.size() == kDnsParts ? uint8_t(parts.at(i).trimmed().toUInt()) : 0;
}

QString bytesToDns(const uint8_t* bytes)
{
    QStringList parts;
    for (int i = 0; i < kDnsParts; ++i)
        parts += QString::number(bytes[i]);
    return parts.join(QLatin1Char('.'));
}

QString normalisedSlaveId(const QString& text)
{
    // "007" gives "0" and "300" gives "255"; any other text, non-numeric text included, is
    // returned as typed.
    if (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        return QStringLiteral("0");
    if (text.toUInt() > kMaxSlaveId)
        return QString::number(kMaxSlaveId);
    return text;
}

} // namespace SettingConversions
