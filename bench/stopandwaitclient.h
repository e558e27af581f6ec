#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The floor of this machine: a blocking stop-and-wait client that does only what a round trip
// needs (build the request, write it, block until the whole reply is in, check its CRC), with no
// event loop, queue or timers. It runs over the same emulated device as the configurator.
class StopAndWaitClient
{
public:
    StopAndWaitClient() = default;
    StopAndWaitClient(const StopAndWaitClient&) = delete;
    StopAndWaitClient& operator=(const StopAndWaitClient&) = delete;
    ~StopAndWaitClient();

    bool open(const QString& path);
    void close();

    // One GetParam and its ParamValue: the reply's size in bytes, or -1 when none came in time.
    int getParam(uint16_t id);
    // One Command and its CommandReply.
    bool command(uint8_t code);
    // Reads until `text` has arrived, as a raw line or inside a packet.
    bool waitForText(const QByteArray& text, int timeoutMs);

    // Uploads to a bootloader that has greeted: the whole image in one write, or in the chunks it
    // asks for with the line's echo skipped. True when the bootloader reports success. `written`
    // gets the monotonic time the last byte was handed to the line.
    bool uploadWhole(const QByteArray& image, int timeoutMs, int64_t& written);
    bool uploadChunked(const QByteArray& image, int timeoutMs);

    // Bytes of the device's packets this client has read, for the wire tally.
    int64_t packetBytesRead() const { return m_packetBytes; }

private:
    enum
    {
        NeedMore = -1
    };

    bool fill(int timeoutMs);
    // Type of the whole packet at the front of the buffer (checked), NeedMore, or the buffer's
    // leading non-packet bytes dropped and NeedMore.
    int frontPacket(int& total);
    void consume(int count);
    bool writeAll(const char* data, int size);
    int firmwareState(int timeoutMs);

    int m_fd = -1;
    uint32_t m_counter = 0;
    int64_t m_packetBytes = 0;
    int m_echoSkip = 0;
    QByteArray m_rx;
};
