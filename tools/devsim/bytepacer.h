#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

namespace DevSim {

// Lets bytes through no faster than a serial line of the given baud rate would carry them
// (ten bit times per byte), with optional pauses between segments. Unpaced and without a pause
// the bytes pass straight through, synchronously.
class BytePacer : public QObject
{
    Q_OBJECT

public:
    explicit BytePacer(QObject* parent = nullptr);

    void setBaud(int baud); // 0: unpaced
    void push(const QByteArray& bytes, int pauseBeforeMs = 0);
    void clear();
    bool isIdle() const { return m_queue.isEmpty(); }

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

    QList<Segment> m_queue;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_budgetStartNs = 0;
    qint64 m_budgetUsed = 0;
    qint64 m_pauseStartNs = -1;
    int m_baud = 0;
    bool m_pumping = false;
};

} // namespace DevSim
