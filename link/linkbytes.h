#pragma once

#include <QByteArray>
#include <cstdint>

// Little-endian fields of link packets.
namespace LinkBytes {

inline void appendLe16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

inline void appendLe32(QByteArray& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

// Callers check that the bytes are there.
inline uint16_t le16At(const QByteArray& data, int offset)
{
    return uint16_t(uint8_t(data[offset]) | (uint8_t(data[offset + 1]) << 8));
}

inline uint32_t le32At(const QByteArray& data, int offset)
{
    return uint32_t(le16At(data, offset)) | (uint32_t(le16At(data, offset + 2)) << 16);
}

} // namespace LinkBytes
