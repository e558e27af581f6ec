/*
 * Computes the checksum one input byte per step, using a 256-entry table built at compile time
 * where each entry holds the remainder of its byte value.
 */
#include "crc16.h"

#include <array>

namespace {

constexpr uint16_t kPolynomial = 0x1021;

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // The byte goes into the top eight bits, so eight shifts push it fully through the
        // polynomial; for example, entry 1 comes out as 0x1021.
        uint16_t reg = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000) ? uint16_t((reg << 1) ^ kPolynomial) : uint16_t(reg << 1);
        table[i] = reg;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t crc16(const uint8_t* data, size_t length)
{
    // For empty input the loop never runs and 0xFFFF is returned.
    uint16_t reg = 0xFFFF;
    // The register's high byte, combined with the next input byte, picks the table entry, and the
    // low byte moves up to become the new high byte.
    for (size_t i = 0; i < length; ++i)
        reg = uint16_t((reg << 8) ^ kTable[((reg >> 8) ^ data[i]) & 0xFF]);
    return reg;
}
