#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QSocketNotifier;

namespace DevSim {

// Lets bytes through no faster than a serial line of the given baud rate would carry them
// (ten bit times per byte), with optional pauses between segments. Unpaced and without a pause
// the bytes pass straight through, synchronously. A byte is let through when its last bit time is
// over; the wake-ups are timed to the microsecond (a millisecond timer would add up to a
// millisecond to every packet, as much as the packet itself takes at 115 200 baud).
class BytePacer : public QObject
{
    Q_OBJECT

public:
    explicit BytePacer(QObject* parent = nullptr);
    ~BytePacer() override;

    void setBaud(int baud); // 0: unpaced
    void push(const QByteArray& bytes, int pauseBeforeMs = 0);
    void clear();
    bool isIdle() const { return m_queue.isEmpty(); }
    int pendingBytes() const; // queued, not yet let through

signals:
    void released(const QByteArray& bytes);
    void drained(); // the last queued byte has been let through

private:
    struct Segment
    {
        QByteArray bytes;
        int pauseBeforeMs;
    };

    void pump();
    void restartBudget();
    void wakeAt(qint64 ns); // on the monotonic clock
    void cancelWake();
    void onWake();

    QList<Segment> m_queue;
    int m_timerFd = -1;
    QSocketNotifier* m_wakeNotifier = nullptr;
    qint64 m_budgetStartNs = 0;
    qint64 m_budgetUsed = 0;
    qint64 m_pauseStartNs = -1;
    int m_baud = 0;
    bool m_pumping = false;
};

} // namespace DevSim
