/*
 * Paces bytes the way a serial line would carry them. push appends a segment and calls pump, which
 * lets out what the elapsed line time allows; when nothing more is due, pump arms an absolute
 * timerfd wake-up, and onWake drains the timer and pumps again. The budget counts the bytes let
 * through since m_budgetStartNs, and it restarts when an idle queue gets bytes, after each pause
 * and on setBaud. m_pumping stops slots of released from re-entering pump, and the running loop
 * picks up whatever they push.
 */
#include "bytepacer.h"

#include <QSocketNotifier>

#include <algorithm>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace DevSim {

namespace {
constexpr qint64 kNsPerMs = 1000000;
constexpr qint64 kNsPerSecond = 1000000000;
constexpr int kBitsPerByte = 10; // start bit, eight data bits, stop bit
// Bytes are let through in steps of at most this much line time: a short packet in one go, a long
// stream the way a line carries it.
constexpr qint64 kMaxStepNs = 2 * kNsPerMs;

// CLOCK_MONOTONIC in nanoseconds, the same clock the timerfd runs on, so wake times compare with
// it directly.
qint64 monotonicNs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}
} // namespace

BytePacer::BytePacer(QObject* parent) : QObject(parent)
{
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_wakeNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_wakeNotifier, &QSocketNotifier::activated, this, &BytePacer::onWake);
    }
}

BytePacer::~BytePacer()
{
    delete m_wakeNotifier;
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

void BytePacer::wakeAt(qint64 ns)
{
    itimerspec when = {};
    // An all-zero it_value would disarm the timer, so a time of 0 or less becomes 1 ns, which is
    // already past and fires at once.
    const qint64 at = std::max<qint64>(1, ns);
    when.it_value.tv_sec = time_t(at / kNsPerSecond);
    when.it_value.tv_nsec = long(at % kNsPerSecond);
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &when, nullptr);
}

void BytePacer::cancelWake()
{
    const itimerspec disarmed = {};
    ::timerfd_settime(m_timerFd, 0, &disarmed, nullptr);
}

void BytePacer::onWake()
{
    uint64_t expirations = 0;
    // Reading resets the expiration count; an unread timerfd stays readable and the notifier would
    // fire again.
    const ssize_t ignored = ::read(m_timerFd, &expirations, sizeof(expirations));
    (void)ignored;
    pump();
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
    cancelWake();
    m_pauseStartNs = -1;
}

void BytePacer::restartBudget()
{
    m_budgetStartNs = monotonicNs();
    m_budgetUsed = 0;
}

int BytePacer::pendingBytes() const
{
    int bytes = 0;
    for (const Segment& segment : m_queue)
        bytes += segment.bytes.size();
    return bytes;
}

void BytePacer::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_queue.isEmpty()) {
        Segment& head = m_queue.first();
        const qint64 now = monotonicNs();
        if (head.pauseBeforeMs > 0) {
            // The pause is timed from the first pump that finds this head, and that start is kept
            // across wakes until the pause is over.
            if (m_pauseStartNs < 0)
                m_pauseStartNs = now;
            const qint64 end = m_pauseStartNs + head.pauseBeforeMs * kNsPerMs;
            if (end > now) {
                wakeAt(end);
                break;
            }
            head.pauseBeforeMs = 0;
            m_pauseStartNs = -1;
            // Line time that passed during the pause must not come out afterwards as a burst.
            restartBudget();
        }
        if (m_baud <= 0) {
            const QByteArray bytes = head.bytes;
            m_queue.removeFirst();
            if (!bytes.isEmpty())
                emit released(bytes);
            continue;
        }
        // Bytes owed since the budget start, less those already let through: at 9600 baud, 5 ms
        // gives 5e6*9600/10/1e9 = 4 bytes.
        const qint64 allowed =
            (now - m_budgetStartNs) * m_baud / kBitsPerByte / kNsPerSecond - m_budgetUsed;
        if (allowed <= 0) {
            // Wake when the next step's last byte is through (rounded up, so that it is).
            const qint64 stepBytes = std::clamp<qint64>(
                kMaxStepNs * m_baud / kBitsPerByte / kNsPerSecond, 1, head.bytes.size());
            // At 115200 baud a step is 23 bytes, and with nothing used yet the wake comes
            // ceil(230e9/115200) = 1996528 ns after the budget start.
            const qint64 lineNs =
                ((m_budgetUsed + stepBytes) * kBitsPerByte * kNsPerSecond + m_baud - 1) / m_baud;
            wakeAt(m_budgetStartNs + lineNs);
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
    // Any pump that ends with an empty queue emits drained, including one from setBaud or onWake
    // with nothing queued.
    if (m_queue.isEmpty())
        emit drained();
}

} // namespace DevSim
