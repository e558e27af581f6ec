#pragma once

#include <QObject>
#include <QString>
#include <functional>

class DeviceExchanger;

// Follows a settings read or write with the device, so the window can show how far it got and
// refuse to start a second one meanwhile. A read (and the read-back that verifies a write) counts
// the settings answered against those asked for; a write waits for the device's answer to the
// settings block. The link is driven as before; this only watches its queue.
class SettingsTransfer : public QObject
{
    Q_OBJECT

public:
    enum class Operation
    {
        None,
        Reading,
        Writing,
        Verifying,
    };
    Q_ENUM(Operation)

    explicit SettingsTransfer(DeviceExchanger* exchanger, QObject* parent = nullptr);

    Operation operation() const { return current; }
    bool isBusy() const { return current != Operation::None; }

    // A read asks the link for the settings and follows it; false while another transfer runs or
    // when the link queued nothing (no device).
    bool startReading();
    // The read-back after a write: a read shown as verification.
    bool startVerifying();
    // Follows the write that `send` hands to the link (the window emits its saveSettings signal);
    // false, and `send` not called, while another transfer runs.
    bool startWriting(const std::function<void()>& send);

    // The step text of the operation under way, translated.
    QString stepText() const;
    int done() const { return answered; }
    int total() const { return asked; }

signals:
    void started(SettingsTransfer::Operation operation);
    void progressed();
    // `completed` is false when the device went away or the queue was dropped first.
    void finished(SettingsTransfer::Operation operation, bool completed);

private:
    bool startRead(Operation operation);
    void requestAnswered();
    void finish(bool completed);
    int remainingReads() const;
    bool writePending() const;

    DeviceExchanger* exchanger;
    Operation current = Operation::None;
    int asked = 0;
    int answered = 0;
};
