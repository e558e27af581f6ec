#include "bytepacer.h"

#include <algorithm>

namespace DevSim {

namespace {
constexpr qint64 kNsPerMs = 1000000;
constexpr qint64 kNsPerSecond = 1000000000;
constexpr int kBitsPerByte = 10; // start bit, eight data bits, stop bit
} // namespace

BytePacer::BytePacer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BytePacer::pump);
    m_clock.start();
}

void BytePacer::setBaud(int baud)
{
    m_baud = std::max(0, baud);
    restartBudget();
    pump();
}

void BytePacer::push(const QByteArray& bytes, int pauseBeforeMs)
{
    if (bytes.isEmpty() && pauseBeforeMs <= 0)
        return;
    if (m_queue.isEmpty())
        restartBudget(); // an idle line carries no saved-up budget
    m_queue.append({bytes, std::max(0, pauseBeforeMs)});
    pump();
}

void BytePacer::clear()
{
    m_queue.clear();
    m_timer.stop();
    m_pauseStartNs = -1;
}

void BytePacer::restartBudget()
{
    m_budgetStartNs = m_clock.nsecsElapsed();
    m_budgetUsed = 0;
}

void BytePacer::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_queue.isEmpty()) {
        Segment& head = m_queue.first();
        const qint64 now = m_clock.nsecsElapsed();
        if (head.pauseBeforeMs > 0) {
            if (m_pauseStartNs < 0)
                m_pauseStartNs = now;
            const qint64 left = m_pauseStartNs + head.pauseBeforeMs * kNsPerMs - now;
            if (left > 0) {
                m_timer.start(int((left + kNsPerMs - 1) / kNsPerMs));
                break;
            }
            head.pauseBeforeMs = 0;
            m_pauseStartNs = -1;
            restartBudget();
        }
        if (m_baud <= 0) {
            const QByteArray bytes = head.bytes;
            m_queue.removeFirst();
            if (!bytes.isEmpty())
                emit released(bytes);
            continue;
        }
        const qint64 allowed =
            (now - m_budgetStartNs) * m_baud / kBitsPerByte / kNsPerSecond - m_budgetUsed;
        if (allowed <= 0) {
            const qint64 byteNs = kNsPerSecond * kBitsPerByte / m_baud;
            const qint64 due = m_budgetStartNs + (m_budgetUsed + 1) * byteNs - now;
            m_timer.start(int(std::max<qint64>(1, (due + kNsPerMs - 1) / kNsPerMs)));
            break;
        }
        const int count = int(std::min<qint64>(allowed, head.bytes.size()));
        const QByteArray bytes = head.bytes.left(count);
        head.bytes.remove(0, count);
        m_budgetUsed += count;
        if (head.bytes.isEmpty())
            m_queue.removeFirst();
        if (!bytes.isEmpty())
            emit released(bytes);
    }
    m_pumping = false;
    if (m_queue.isEmpty())
        emit drained();
}

} // namespace DevSim
