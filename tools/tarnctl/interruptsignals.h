#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl+C (SIGINT) and SIGTERM into signals on the event loop, so a run can end its devices
// properly instead of dying in the middle of a write.
class InterruptSignals : public QObject
{
    Q_OBJECT

public:
    explicit InterruptSignals(QObject* parent = nullptr);
    ~InterruptSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void interrupted(); // Ctrl+C
    void terminated();  // SIGTERM

private:
    QSocketNotifier* m_notifier = nullptr;
};
