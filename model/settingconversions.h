#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Value conversions between the editors of the settings pages and the raw fields of the settings
// image. Pure functions, so each rule can be checked on its own.
namespace SettingConversions {

// A text field holds UTF-8 up to its first zero byte; at least one zero must remain.
struct TextField
{
    QByteArray bytes; // exactly `width` bytes, zero-filled after the text
    bool cut = false; // the text did not fit and was cut on a character boundary
};

// Text -> field of `width` bytes. A text whose UTF-8 form does not leave a terminating zero is
// cut to the longest run of whole characters that does, instead of being dropped.
TextField textToField(const QString& text, int width);
// Field -> text: the bytes up to the first zero (at most `width`), read as UTF-8; bytes that are
// not valid UTF-8 (texts written by older tools) are read one character per byte.
QString fieldToText(const uint8_t* field, int width);
// UTF-8 length of a text, the measure the device's fields use.
int utf8Length(const QString& text);

// Milliamperes -> hundredths of a milliampere, rounded half away from zero.
int hundredths(double value);

// Dotted IPv4 text -> 4 bytes. Exactly four parts (empty ones count as 0) give the low eight bits
// of each part; anything else gives 0.0.0.0.
void dnsToBytes(const QString& text, uint8_t* bytes);
QString bytesToDns(const uint8_t* bytes);

// The Settings-page slave ID as typed -> its normal form: a leading zero with more digits gives
// "0", a value above 255 gives "255".
QString normalisedSlaveId(const QString& text);

} // namespace SettingConversions
