/*
 * Builds and parses the link's frames: frame() lays out a sync byte, a little-endian payload
 * length, the type, the payload and a CRC-16 over all of those, and FrameScanner cuts the same
 * layout back out of bytes it accumulates. The scanner keeps its counts of skipped bytes and bad
 * checksums across calls; isWholeFrames() uses them to tell whether a byte string is made only of
 * valid frames.
 */
#include "simframing.h"

namespace DevSim {

uint16_t crc16(const char* data, int size)
{
    // Starts at 0xFFFF with polynomial 0x1021; each byte enters at the top and bits leave most
    // significant first, with no final XOR.
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < size; ++i) {
        crc ^= uint16_t(uint8_t(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

uint16_t crc16(const QByteArray& bytes)
{
    return crc16(bytes.constData(), bytes.size());
}

// Low byte first: 0x1234 gives the bytes 0x34, 0x12.
QByteArray le16(uint16_t value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xFF);
    bytes[1] = char(value >> 8);
    return bytes;
}

QByteArray le32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

uint16_t readLe16(const QByteArray& bytes, int offset)
{
    // An out-of-range offset reads as 0, which a caller cannot tell from a real zero.
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    return uint16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

uint32_t readLe32(const QByteArray& bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    uint32_t value = 0;
    // Assembled from the last byte down: the bytes 78 56 34 12 give 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[offset + i]);
    return value;
}

QByteArray frame(uint8_t type, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(payload.size() + kFrameOverhead);
    bytes.append(char(kSync));
    bytes.append(le16(uint16_t(payload.size())));
    bytes.append(char(type));
    bytes.append(payload);
    // The CRC covers sync, length and type as well as the payload; a 3-byte payload gives 3 + 6 =
    // 9 bytes in all.
    bytes.append(le16(crc16(bytes)));
    return bytes;
}

FrameScanner::Result FrameScanner::next(Frame& frame)
{
    for (;;) {
        const int sync = m_buffer.indexOf(char(kSync));
        if (sync < 0) {
            m_discarded += m_buffer.size();
            m_buffer.clear();
            return NeedMore;
        }
        if (sync > 0) {
            m_discarded += sync;
            m_buffer.remove(0, sync);
        }
        // Sync, two length bytes and the type must all be present before the length is read.
        if (m_buffer.size() < 4)
            return NeedMore;
        const int length = readLe16(m_buffer, 1);
        // Dropping only this byte lets the next pass search from the byte after it.
        if (length > kMaxFramePayload) {
            m_discarded += 1;
            m_buffer.remove(0, 1);
            continue;
        }
        // For length 10, total is 16; the CRC sits at offsets 14 and 15 and covers bytes 0 to 13.
        const int total = length + kFrameOverhead;
        if (m_buffer.size() < total)
            return NeedMore;
        if (crc16(m_buffer.constData(), total - 2) != readLe16(m_buffer, total - 2)) {
            ++m_badChecksums;
            m_discarded += 1;
            m_buffer.remove(0, 1);
            continue;
        }
        frame.type = uint8_t(m_buffer[3]);
        frame.payload = m_buffer.mid(4, length);
        frame.raw = m_buffer.left(total);
        m_buffer.remove(0, total);
        return GotFrame;
    }
}

void FrameScanner::clear()
{
    m_buffer.clear();
}

void FrameScanner::dropStalled()
{
    if (m_buffer.isEmpty())
        return;
    // Only the sync byte is given up: a real frame may start right behind it.
    m_discarded += 1;
    m_buffer.remove(0, 1);
}

bool isWholeFrames(const QByteArray& bytes)
{
    if (bytes.isEmpty() || uint8_t(bytes[0]) != kSync)
        return false;
    FrameScanner scanner;
    scanner.append(bytes);
    Frame frame;
    int frames = 0;
    while (scanner.next(frame) == FrameScanner::GotFrame)
        ++frames;
    // A bad checksum also adds to discarded(), so any damaged frame makes the answer false.
    return frames > 0 && scanner.isEmpty() && scanner.discarded() == 0;
}

} // namespace DevSim
