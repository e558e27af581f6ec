/*
 * Implements a blocking client for a framed serial protocol on a pseudo-terminal: each packet is a
 * sync byte, a little-endian 16-bit payload length, a type byte, the payload and a CRC-16 over
 * everything before it. Each request carries an incrementing 32-bit counter. Every request method
 * writes one packet, then loops frontPacket, consume and fill over the shared receive buffer m_rx
 * until the awaited type appears, dropping other packets, packets with bad CRCs and text lines on
 * the way. m_echoSkip makes fill discard bytes of a raw image upload echoed back by the line. open
 * must succeed before any other call.
 */
#include "stopandwaitclient.h"

#include "benchclock.h"
#include "crc16.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t kSync = 0xAA;
constexpr uint8_t kCommand = 2;
constexpr uint8_t kCommandReply = 3;
constexpr uint8_t kGetParam = 6;
constexpr uint8_t kParamValue = 7;
constexpr uint8_t kFirmwareState = 9;
constexpr int kReplyTimeoutMs = 2000;
constexpr int kFirstChunk = 80;
constexpr int kChunk = 256;

void putLe16(char* at, uint16_t value)
{
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    at[0] = char(value & 0xFF);
    at[1] = char(value >> 8);
}

void putLe32(char* at, uint32_t value)
{
    putLe16(at, uint16_t(value & 0xFFFF));
    putLe16(at + 2, uint16_t(value >> 16));
}

// Header, payload and CRC in one buffer; returns the packet's size.
int buildPacket(char* packet, uint8_t type, const char* payload, int length)
{
    // The buffer must hold length + 6 bytes; a 6-byte payload makes 12, which matches getParam's
    // array.
    packet[0] = char(kSync);
    putLe16(packet + 1, uint16_t(length));
    packet[3] = char(type);
    for (int i = 0; i < length; ++i)
        packet[4 + i] = payload[i];
    putLe16(packet + 4 + length,
            crc16(reinterpret_cast<const uint8_t*>(packet), size_t(4 + length)));
    return length + 6;
}

} // namespace

StopAndWaitClient::~StopAndWaitClient()
{
    close();
}

bool StopAndWaitClient::open(const QString& path)
{
    // Closes any earlier descriptor. The counter and m_packetBytes carry over, while the receive
    // buffer and the echo skip are reset below.
    close();
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    // Raw mode stops the terminal from echoing, editing or translating bytes. If tcgetattr fails,
    // the port is used as it is.
    termios raw = {};
    if (::tcgetattr(m_fd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_fd, TCSANOW, &raw);
    }
    m_rx.clear();
    m_echoSkip = 0;
    return true;
}

void StopAndWaitClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// One read per call. It returns false on timeout, poll error, end-of-file or read error.
bool StopAndWaitClient::fill(int timeoutMs)
{
    pollfd wanted = {m_fd, POLLIN, 0};
    if (::poll(&wanted, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t count = ::read(m_fd, buffer, sizeof(buffer));
    if (count <= 0)
        return false;
    int start = 0;
    // Echoed bytes are dropped before they reach m_rx. With 80 to skip, a 100-byte read keeps 20
    // bytes, while a 50-byte read keeps none and leaves 30 to skip.
    if (m_echoSkip > 0) {
        start = int(qMin<ssize_t>(m_echoSkip, count));
        m_echoSkip -= start;
    }
    m_rx.append(buffer + start, int(count) - start);
    return true;
}

// Returns NeedMore or the type of a complete, CRC-checked packet that stays at the front of m_rx,
// with total set to its size, until the caller consumes it.
int StopAndWaitClient::frontPacket(int& total)
{
    if (m_rx.size() < 4)
        return NeedMore;
    if (uint8_t(m_rx[0]) != kSync) {
        // A text line (the bootloader greeting): not a packet, dropped whole.
        const int lineEnd = m_rx.indexOf('\n');
        // Until a newline arrives nothing is dropped, and more input is awaited.
        if (lineEnd >= 0)
            consume(lineEnd + 1);
        return NeedMore;
    }
    // A payload length of 6 gives a 12-byte packet.
    total = (uint8_t(m_rx[1]) | (uint8_t(m_rx[2]) << 8)) + 6;
    if (m_rx.size() < total)
        return NeedMore;
    const uint16_t expected = uint16_t(uint8_t(m_rx[total - 2]) | (uint8_t(m_rx[total - 1]) << 8));
    if (crc16(reinterpret_cast<const uint8_t*>(m_rx.constData()), size_t(total - 2)) != expected) {
        // A bad CRC drops the whole length the header claims.
        consume(total);
        return NeedMore;
    }
    m_packetBytes += total;
    return uint8_t(m_rx[3]);
}

void StopAndWaitClient::consume(int count)
{
    m_rx.remove(0, count);
}

bool StopAndWaitClient::writeAll(const char* data, int size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        // An interrupted write is retried, and partial writes continue from where they stopped. A
        // zero-byte write or any other error fails.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= int(written);
    }
    return true;
}

// Returns the byte size of the first parameter-value reply packet, or -1. The 2 s timeout applies
// to each fill, so a steady stream of other packets keeps it waiting.
int StopAndWaitClient::getParam(uint16_t id)
{
    char payload[6];
    putLe32(payload, m_counter++);
    putLe16(payload + 4, id);
    char packet[12];
    if (!writeAll(packet, buildPacket(packet, kGetParam, payload, sizeof(payload))))
        return -1;
    for (;;) {
        int total = 0;
        const int type = frontPacket(total);
        if (type == kParamValue) {
            consume(total);
            return total;
        }
        if (type != NeedMore)
            consume(total);
        else if (!fill(kReplyTimeoutMs))
            return -1;
    }
}

// Succeeds on the first command-reply packet without looking at its payload.
bool StopAndWaitClient::command(uint8_t code)
{
    char payload[5];
    putLe32(payload, m_counter++);
    payload[4] = char(code);
    char packet[11];
    if (!writeAll(packet, buildPacket(packet, kCommand, payload, sizeof(payload))))
        return false;
    for (;;) {
        int total = 0;
        const int type = frontPacket(total);
        if (type == kCommandReply) {
            consume(total);
            return true;
        }
        if (type != NeedMore)
            consume(total);
        else if (!fill(kReplyTimeoutMs))
            return false;
    }
}

bool StopAndWaitClient::waitForText(const QByteArray& text, int timeoutMs)
{
    // The search covers all buffered bytes across fills, and a match clears the whole buffer,
    // including anything after the text.
    while (!m_rx.contains(text)) {
        if (!fill(timeoutMs))
            return false;
    }
    m_rx.clear();
    return true;
}

int StopAndWaitClient::firmwareState(int timeoutMs)
{
    for (;;) {
        int total = 0;
        const int type = frontPacket(total);
        // Byte 12 is the ninth payload byte; a total of at least 15 keeps it before the CRC.
        // Shorter firmware-state packets are dropped.
        if (type == kFirmwareState && total >= 13 + 2) {
            const int state = uint8_t(m_rx[12]);
            consume(total);
            return state;
        }
        if (type != NeedMore)
            consume(total);
        else if (!fill(timeoutMs))
            return -1;
    }
}

// The image is written raw, not as a packet, and written records the time right after the write.
// State 0 means keep waiting and 1 means success, so any other value, including the -1 of a
// timeout, fails.
bool StopAndWaitClient::uploadWhole(const QByteArray& image, int timeoutMs, int64_t& written)
{
    if (!writeAll(image.constData(), image.size()))
        return false;
    written = BenchClock::monotonicNs();
    for (;;) {
        const int state = firmwareState(timeoutMs);
        if (state != 0)
            return state == 1;
    }
}

// Sends 80 bytes first, then up to 256 more after each state-0 report. For a 500-byte image that
// is 80, 256, then 164, followed by empty chunks while it waits for a final state.
bool StopAndWaitClient::uploadChunked(const QByteArray& image, int timeoutMs)
{
    int sent = qMin(kFirstChunk, image.size());
    m_echoSkip += sent;
    if (!writeAll(image.constData(), sent))
        return false;
    for (;;) {
        const int state = firmwareState(timeoutMs);
        if (state != 0)
            return state == 1;
        const int chunk = qMin(kChunk, image.size() - sent);
        m_echoSkip += chunk;
        if (chunk > 0 && !writeAll(image.constData() + sent, chunk))
            return false;
        sent += chunk;
    }
}
