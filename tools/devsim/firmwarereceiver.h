#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>

namespace DevSim {

// The bootloader's side of a firmware upload. The size of the file is not announced on the
// line, so a reception ends when the expected size (if one is set) has arrived, or when the line
// has been quiet for the idle gap. In chunked mode (the water-meter model) the first chunk is 80
// bytes and every further one 256 bytes; each full chunk is acknowledged with a progress report,
// which is also the request for the next one.
class FirmwareReceiver : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        WholeFile,
        Chunked
    };

    static constexpr int kFirstChunk = 80;
    static constexpr int kChunk = 256;

    explicit FirmwareReceiver(QObject* parent = nullptr);

    void setIdleGap(int ms) { m_idle.setInterval(ms); }
    void setExpectedSize(int bytes) { m_expected = bytes > 0 ? bytes : 0; }

    // While the device's own output is still on its way, the sender waits for it, so the
    // line's silence means nothing.
    void setLineBusy(bool busy);

    void begin(Mode mode);
    void feed(const QByteArray& bytes);
    // After a whole-file reception: reports the flash writing in steps, then programmed().
    void program();
    void cancel();

    bool hasStarted() const { return !m_image.isEmpty(); }
    QByteArray image() const { return m_image; }

signals:
    void progress(uint32_t done, uint32_t total);
    void received(const QByteArray& image);
    void programmed();

private:
    void complete();
    void programStep();

    Mode m_mode = Mode::WholeFile;
    QByteArray m_image;
    int m_expected = 0;
    int m_chunkFill = 0;
    bool m_firstChunk = true;
    bool m_active = false;
    bool m_reportedWhileReceiving = false;
    bool m_lineBusy = false;
    int m_programStep = 0;
    QTimer m_idle;
    QTimer m_programTimer;
    QElapsedTimer m_sinceReport;
};

} // namespace DevSim
