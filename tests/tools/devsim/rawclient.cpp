/*
 * Drives the emulator's pseudo-terminal from the test side with plain POSIX calls, and builds and
 * checks packets for it by hand. open() sets the descriptor non-blocking and raw. collect() drains
 * whatever is readable into m_buffer, and each wait helper calls it repeatedly inside
 * QTest::qWaitFor, so the event loop keeps the in-process emulator running between reads.
 * nextPacket() and take() then cut bytes off the front of that shared buffer. TestPackets lays
 * frames out as a sync byte, a little-endian 16-bit payload length, a type, the payload and a
 * little-endian CRC16 over everything before it.
 */
#include "rawclient.h"

#include "simframing.h"

#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

RawClient::~RawClient()
{
    close();
}

bool RawClient::open(const QString& path)
{
    // Opening again first drops any earlier descriptor, so a client can be reopened on a new path.
    close();
    // Non-blocking, because reads and writes run on the same thread as the emulator and must never
    // stall it; O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    // cfmakeraw turns off echo, line editing and character translation, so bytes pass unchanged
    // both ways.
    termios raw = {};
    ::tcgetattr(m_fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_fd, TCSANOW, &raw);
    // Buffer, read count and hang-up flag all start afresh with each opening.
    m_buffer.clear();
    m_reads = 0;
    m_hungUp = false;
    return true;
}

void RawClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool RawClient::write(const QByteArray& bytes)
{
    int done = 0;
    // A write may take only part of the bytes, so the loop continues from `done` until all are
    // sent or the client is closed.
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            QTest::qWait(1); // let the emulator drain the line
        } else {
            // A zero-byte write or any other error ends the attempt with false.
            return false;
        }
    }
    return done == bytes.size();
}

void RawClient::collect()
{
    if (m_fd < 0)
        return;
    char chunk[4096];
    // Reads until the descriptor has nothing more, so one call gathers every chunk that is
    // waiting.
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof(chunk));
        if (n > 0) {
            m_buffer.append(chunk, int(n));
            ++m_reads;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A read of zero bytes or any error other than "would block" is counted as a hang-up; an
        // empty non-blocking read just ends the pass.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            m_hungUp = true;
        break;
    }
}

bool RawClient::waitForBytes(int count, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            collect();
            return m_buffer.size() >= count;
        },
        timeoutMs);
}

bool RawClient::waitForText(const QByteArray& text, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            collect();
            return m_buffer.contains(text);
        },
        timeoutMs);
}

bool RawClient::staysQuiet(int ms)
{
    // Only growth after this point counts; bytes already buffered do not make the line noisy.
    const int before = m_buffer.size();
    QTest::qWait(ms);
    collect();
    return m_buffer.size() == before;
}

bool RawClient::waitForHangUp(int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            collect();
            return m_hungUp;
        },
        timeoutMs);
}

QByteArray RawClient::nextPacket(int timeoutMs)
{
    // Four bytes are needed first: the sync byte, two length bytes and the type.
    if (!waitForBytes(4, timeoutMs) || uint8_t(m_buffer[0]) != DevSim::kSync) {
        qWarning() << "No packet; received:" << m_buffer.toHex(' ');
        return {};
    }
    // The length field counts the payload only, so the frame overhead is added to get the bytes to
    // wait for.
    const int total = DevSim::readLe16(m_buffer, 1) + DevSim::kFrameOverhead;
    if (!waitForBytes(total, timeoutMs)) {
        qWarning() << "Incomplete packet; received:" << m_buffer.toHex(' ');
        return {};
    }
    // Any bytes after this frame stay buffered for the next call.
    return take(total);
}

QByteArray RawClient::take(int count)
{
    const QByteArray head = m_buffer.left(count);
    m_buffer.remove(0, count);
    return head;
}

namespace TestPackets {

namespace {
QByteArray packet(uint8_t type, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.append(char(0xAA));
    bytes.append(char(payload.size() & 0xFF));
    bytes.append(char(payload.size() >> 8));
    bytes.append(char(type));
    bytes.append(payload);
    // The CRC covers the sync byte, length, type and payload, and is appended low byte first.
    const uint16_t crc = DevSim::crc16(bytes);
    bytes.append(char(crc & 0xFF));
    bytes.append(char(crc >> 8));
    return bytes;
}

QByteArray u16(uint16_t value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QByteArray u32(uint32_t value)
{
    return u16(uint16_t(value & 0xFFFF)) + u16(uint16_t(value >> 16));
}
} // namespace

QByteArray getParam(uint32_t counter, uint16_t id)
{
    return packet(6, u32(counter) + u16(id));
}

QByteArray setParam(uint32_t counter, uint16_t id, const QByteArray& value)
{
    // The value's width goes in a single byte ahead of the value.
    return packet(4, u32(counter) + u16(id) + char(value.size()) + value);
}

QByteArray command(uint32_t counter, uint8_t code)
{
    return packet(2, u32(counter) + char(code));
}

QByteArray password(uint32_t counter, uint16_t password)
{
    return packet(12, u32(counter) + u16(password));
}

QByteArray record(uint16_t id, const QByteArray& value)
{
    return u16(id) + char(value.size()) + value;
}

QByteArray settingsBlock(const QByteArray& records)
{
    // The area is the records followed by their own CRC; its size goes in as a 16-bit field after
    // a counter fixed at 1.
    const QByteArray area = records + u16(DevSim::crc16(records));
    return packet(10, u32(1) + u16(uint16_t(area.size())) + area);
}

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    // Anything under six bytes or without the sync byte comes back with valid false and an empty
    // type and payload.
    if (bytes.size() < 6 || uint8_t(bytes[0]) != 0xAA)
        return parsed;
    const int length = uint8_t(bytes[1]) | (uint8_t(bytes[2]) << 8);
    // The size must match the length field exactly; trailing bytes also make the packet invalid.
    if (bytes.size() != length + 6)
        return parsed;
    const uint16_t crc = uint8_t(bytes[length + 4]) | (uint8_t(bytes[length + 5]) << 8);
    parsed.type = uint8_t(bytes[3]);
    parsed.payload = bytes.mid(4, length);
    // Type and payload are filled in even when the checksum fails, so a test can still look inside
    // a damaged reply.
    parsed.valid = DevSim::crc16(bytes.left(length + 4)) == crc;
    return parsed;
}

} // namespace TestPackets
