#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The configurator's end of the emulator's pseudo-terminal, driven by hand: raw termios,
// bytes written as given, replies collected while the test's event loop keeps the emulator
// (which lives in the same thread) running.
class RawClient
{
public:
    RawClient() = default;
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    bool write(const QByteArray& bytes);
    // Collects what has arrived so far without running the event loop.
    void collect();
    // Runs the event loop until at least `count` bytes are buffered.
    bool waitForBytes(int count, int timeoutMs = 3000);
    bool waitForText(const QByteArray& text, int timeoutMs = 3000);
    // Runs the event loop for a while and reports whether anything arrived.
    bool staysQuiet(int ms);
    // Cuts the next complete packet off the buffer (waiting for it); empty on time-out or
    // when the buffer does not start with a sync byte.
    QByteArray nextPacket(int timeoutMs = 3000);
    QByteArray take(int count);
    QByteArray& buffer() { return m_buffer; }
    int reads() const { return m_reads; }
    bool hungUp() const { return m_hungUp; }
    bool waitForHangUp(int timeoutMs = 3000);

private:
    int m_fd = -1;
    QByteArray m_buffer;
    int m_reads = 0;
    bool m_hungUp = false;
};

// Packets as the configurator sends them, built byte by byte for the tests.
namespace TestPackets {
QByteArray getParam(uint32_t counter, uint16_t id);
QByteArray setParam(uint32_t counter, uint16_t id, const QByteArray& value);
QByteArray command(uint32_t counter, uint8_t code);
QByteArray password(uint32_t counter, uint16_t password);
QByteArray settingsBlock(const QByteArray& records);
QByteArray record(uint16_t id, const QByteArray& value);

struct Parsed
{
    bool valid = false; // sync, length and checksum all right
    uint8_t type = 0;
    QByteArray payload;
};
Parsed parse(const QByteArray& packet);
} // namespace TestPackets
