/*
 * Collects firmware bytes between begin() and the end of a reception, then drives the
 * flash-writing reports. Every feed() restarts the single-shot idle timer unless the line is busy;
 * its timeout, or reaching the expected size, calls complete(), which emits received() once. The
 * caller then calls program(), which either emits programmed() at once or steps a repeating timer
 * that reports progress first. begin() runs cancel() first, so each upload starts from an empty
 * image and the first-chunk size.
 */
#include "firmwarereceiver.h"

#include "devsimlog.h"

namespace DevSim {

namespace {
constexpr int kDefaultIdleGapMs = 100;
constexpr int kReportIntervalMs = 100;
// Four steps 50 ms apart: the first three report 25, 50 and 75 %, the fourth emits programmed().
constexpr int kProgramSteps = 4;
constexpr int kProgramStepMs = 50;
} // namespace

FirmwareReceiver::FirmwareReceiver(QObject* parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kDefaultIdleGapMs);
    connect(&m_idle, &QTimer::timeout, this, &FirmwareReceiver::complete);
    m_programTimer.setInterval(kProgramStepMs);
    connect(&m_programTimer, &QTimer::timeout, this, &FirmwareReceiver::programStep);
}

// Clearing the busy flag restarts the gap only once bytes have arrived, so a bootloader waiting
// for its first byte never times out.
void FirmwareReceiver::setLineBusy(bool busy)
{
    m_lineBusy = busy;
    if (busy)
        m_idle.stop();
    else if (m_active && !m_image.isEmpty())
        m_idle.start();
}

void FirmwareReceiver::begin(Mode mode)
{
    cancel();
    m_mode = mode;
    m_active = true;
    m_sinceReport.start();
}

void FirmwareReceiver::cancel()
{
    m_idle.stop();
    m_programTimer.stop();
    m_image.clear();
    m_chunkFill = 0;
    m_firstChunk = true;
    m_active = false;
    m_reportedWhileReceiving = false;
    m_lineBusy = false;
}

// The expected size is checked before any progress, so no report of the full size is sent while
// receiving.
void FirmwareReceiver::feed(const QByteArray& bytes)
{
    if (!m_active || bytes.isEmpty())
        return;
    m_image.append(bytes);
    if (!m_lineBusy)
        m_idle.start();
    const uint32_t done = uint32_t(m_image.size());
    if (m_expected > 0 && m_image.size() >= m_expected) {
        complete();
        return;
    }
    if (m_mode == Mode::WholeFile) {
        if (m_expected > 0 && m_sinceReport.elapsed() >= kReportIntervalMs) {
            m_sinceReport.restart();
            m_reportedWhileReceiving = true;
            emit progress(done, uint32_t(m_expected));
        }
        return;
    }
    // One feed can finish several chunks: 400 bytes at once use 80, then 256, leaving 64, and
    // bring two reports, both with done 400.
    m_chunkFill += bytes.size();
    for (;;) {
        const int chunk = m_firstChunk ? kFirstChunk : kChunk;
        if (m_chunkFill < chunk)
            break;
        m_chunkFill -= chunk;
        m_firstChunk = false;
        // Without a known size the bootloader can only say one more chunk is wanted.
        const uint32_t total = m_expected > 0 ? uint32_t(m_expected) : done + kChunk;
        qCDebug(lcDevsim) << "Bootloader: chunk complete," << done << "bytes so far";
        emit progress(done, total);
        // A slot connected to progress may have cancelled or completed the reception; counting
        // stops then.
        if (!m_active)
            return;
    }
}

// Guards against the idle timer firing after completion, after cancel() or before any byte
// arrived.
void FirmwareReceiver::complete()
{
    m_idle.stop();
    if (!m_active || m_image.isEmpty())
        return;
    m_active = false;
    qCDebug(lcDevsim) << "Bootloader: firmware of" << m_image.size() << "bytes received";
    emit received(m_image);
}

void FirmwareReceiver::program()
{
    // Progress already shown while receiving must not start over for the flash writing.
    if (m_mode == Mode::Chunked || m_reportedWhileReceiving || m_image.isEmpty()) {
        emit programmed();
        return;
    }
    m_programStep = 0;
    m_programTimer.start();
}

// With a 1000-byte image the reports are 250, 500 and 750 of 1000, then programmed().
void FirmwareReceiver::programStep()
{
    ++m_programStep;
    const uint32_t total = uint32_t(m_image.size());
    // The last step is the final state itself: a progress report of 100 % would read as done.
    if (m_programStep >= kProgramSteps) {
        m_programTimer.stop();
        emit programmed();
        return;
    }
    emit progress(uint32_t(quint64(total) * uint32_t(m_programStep) / kProgramSteps), total);
}

} // namespace DevSim
