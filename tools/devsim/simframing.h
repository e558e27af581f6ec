#pragma once

#include <QByteArray>
#include <cstdint>

// The device side of the link framing. Written apart from the configurator's packet code on
// purpose: the two are checked against the same published bytes, so a mistake shared by both
// sides cannot pass unnoticed.
namespace DevSim {

enum PacketType : uint8_t
{
    TypeCommand = 2,
    TypeCommandReply = 3,
    TypeSetParam = 4,
    TypeSetParamReply = 5,
    TypeGetParam = 6,
    TypeParamValue = 7,
    TypeDebugText = 8,
    TypeFirmwareState = 9,
    TypeSettingsBlock = 10,
    TypeSettingsBlockReply = 11,
    TypePassword = 12,
    TypePasswordReply = 13,
};

constexpr uint8_t kSync = 0xAA;
constexpr int kFrameOverhead = 6;      // sync, length (2), type, CRC (2)
constexpr int kMaxFramePayload = 2048; // far above the largest request (the settings block)

// CRC-16/CCITT-FALSE, computed bit by bit (the configurator uses a table).
uint16_t crc16(const QByteArray& bytes);
uint16_t crc16(const char* data, int size);

QByteArray frame(uint8_t type, const QByteArray& payload);

// Little-endian field helpers.
QByteArray le16(uint16_t value);
QByteArray le32(uint32_t value);
uint16_t readLe16(const QByteArray& bytes, int offset);
uint32_t readLe32(const QByteArray& bytes, int offset);

struct Frame
{
    uint8_t type = 0;
    QByteArray payload;
    QByteArray raw; // the whole frame as it arrived
};

// Cuts frames off the front of a receive buffer the way the device firmware does: bytes before a
// sync byte are skipped, a frame with a bad checksum costs only its sync byte (the scan then
// looks for the next one), and an implausible length is treated as a false sync.
class FrameScanner
{
public:
    enum Result
    {
        NeedMore,
        GotFrame
    };

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Next complete frame, or NeedMore. Skipped bytes are counted in discarded().
    Result next(Frame& frame);
    void clear();
    bool isEmpty() const { return m_buffer.isEmpty(); }
    QByteArray pending() const { return m_buffer; }
    int discarded() const { return m_discarded; }
    int badChecksums() const { return m_badChecksums; }
    // Drops a partial frame that will never complete (its sender stopped half-way).
    void dropStalled();

private:
    QByteArray m_buffer;
    int m_discarded = 0;
    int m_badChecksums = 0;
};

// True when `bytes` is nothing but one or more complete frames with good checksums.
bool isWholeFrames(const QByteArray& bytes);

} // namespace DevSim
