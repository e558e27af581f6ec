/*
 * Holds the fixed table of Modbus decode formats and turns the raw bytes of a poll into text.
 * modbusRowBytes reads one poll entry from the extModbusValues state in arrival order;
 * decodeModbusValue then reorders those bytes into big-endian form with the chosen format's order
 * table and reads them as an integer, a float or a double.
 */
#include "modbusformat.h"

#include "settingregistry.h"

#include <QtEndian>
#include <cstring>
#include <iterator>

namespace {

// Each poll entry takes eight bytes of the state, four 16-bit registers, and the ten entries
// follow one another.
constexpr int kRowBytes = 8;
constexpr int kRowCount = 10;

// Codes run 1..12 in table order, but lookups go by the code field, not by position. Names are
// only marked for translation in the ExtendedModbusWidget context; the stored text stays
// untranslated.
const ModbusFormat kFormats[] = {
    {1, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Long ABCD"), ModbusFormat::Long, {0, 1, 2, 3}},
    {2, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Long CDAB"), ModbusFormat::Long, {2, 3, 0, 1}},
    {3, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Long BADC"), ModbusFormat::Long, {1, 0, 3, 2}},
    {4, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Long DCBA"), ModbusFormat::Long, {3, 2, 1, 0}},
    {5, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Float ABCD"), ModbusFormat::Float, {0, 1, 2, 3}},
    {6, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Float CDAB"), ModbusFormat::Float, {2, 3, 0, 1}},
    {7, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Float BADC"), ModbusFormat::Float, {1, 0, 3, 2}},
    {8, QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Float DCBA"), ModbusFormat::Float, {3, 2, 1, 0}},
    {9,
     QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Double ABCDEFGH"),
     ModbusFormat::Double,
     {0, 1, 2, 3, 4, 5, 6, 7}},
    {10,
     QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Double GHEFCDAB"),
     ModbusFormat::Double,
     {6, 7, 4, 5, 2, 3, 0, 1}},
    {11,
     QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Double BADCFEHG"),
     ModbusFormat::Double,
     {1, 0, 3, 2, 5, 4, 7, 6}},
    {12,
     QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Double HGFEDCBA"),
     ModbusFormat::Double,
     {7, 6, 5, 4, 3, 2, 1, 0}},
};

} // namespace

const ModbusFormat* modbusFormats()
{
    return kFormats;
}

std::size_t modbusFormatCount()
{
    return std::size(kFormats);
}

const ModbusFormat* modbusFormat(int code)
{
    for (const ModbusFormat& format : kFormats) {
        if (format.code == code)
            return &format;
    }
    return nullptr;
}

QString decodeModbusValue(const QByteArray& bytes, int code)
{
    const ModbusFormat* format = modbusFormat(code);
    if (!format || bytes.size() < format->size())
        return {};

    // Sized for the largest format; only the first size() bytes are filled and read.
    uchar bigEndian[8];
    // order[i] is the arrival index of the i-th most significant byte. Example, CDAB (code 2) with
    // arrival A=0x00 B=0x01 C=0x00 D=0x02: the buffer becomes 00 02 00 01, read as 131073.
    for (int i = 0; i < format->size(); ++i)
        bigEndian[i] = uchar(bytes.at(format->order[i]));

    switch (format->kind) {
    case ModbusFormat::Long:
        return QString::number(qFromBigEndian<qint32>(bigEndian));
    case ModbusFormat::Float: {
        // The bits are copied into the float with memcpy, which reinterprets them without
        // converting the value.
        const quint32 bits = qFromBigEndian<quint32>(bigEndian);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return QString::number(double(value), 'g', 6);
    }
    case ModbusFormat::Double: {
        const quint64 bits = qFromBigEndian<quint64>(bigEndian);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return QString::number(value, 'g', 6);
    }
    }
    return {};
}

QByteArray modbusRowBytes(int row)
{
    if (row < 0 || row >= kRowCount)
        return {};
    // Offset by whole entries: row 3 starts 24 bytes in.
    const uint8_t* registers = settingField(SettingId::extModbusValues) + row * kRowBytes;
    QByteArray bytes;
    for (int w = 0; w < kRowBytes / 2; ++w) {
        // Registers are kept low byte first in the state and are output high byte first, so stored
        // bytes 0x34, 0x12 become 0x12, 0x34.
        const quint16 value = qFromLittleEndian<quint16>(registers + 2 * w);
        bytes.append(char(value >> 8));
        bytes.append(char(value & 0xFF));
    }
    return bytes;
}
