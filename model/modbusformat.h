#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// A decode format of the extended Modbus table (setting `modbusPollFormats`, one code per poll
// entry). The bytes of a poll arrive as A, B, C, ... (each register's high byte, then its low
// byte); the name lists them from the most to the least significant.
struct ModbusFormat
{
    enum Kind
    {
        Long,
        Float,
        Double
    };

    int code;
    const char* name;
    Kind kind;
    // Arrival index of each byte, most significant first; 4 entries for Long/Float, 8 for Double.
    uint8_t order[8];

    int size() const { return kind == Double ? 8 : 4; }
};

// The twelve formats in selector order (codes 1..12).
const ModbusFormat* modbusFormats();
std::size_t modbusFormatCount();
// nullptr for a code that is not a format.
const ModbusFormat* modbusFormat(int code);

// Decodes bytes in arrival order; empty for an unknown format or too few bytes. Integers are
// shown in decimal, floating-point values with up to six significant digits.
QString decodeModbusValue(const QByteArray& bytes, int format);

// Arrival-order bytes of poll entry `row` (0..9) from state `extModbusValues`: four registers, high
// byte first.
QByteArray modbusRowBytes(int row);
