/*
 * Tracks one settings transfer at a time by watching the DeviceExchanger's queue and signals;
 * current is None when idle, and each start refuses while busy. A read or verify has the exchanger
 * queue the reads, takes the queue up to the SettingsReadEnd request as the count asked, and
 * recomputes the count answered from what is still queued after each answer. SettingsLoaded
 * completes a read, and a write completes once no KindSettings request is queued. A disconnect
 * ends any transfer as not completed, and finish() resets current before emitting finished.
 */
#include "settingstransfer.h"

#include "deviceexchanger.h"
#include "mainwindowtr.h"

SettingsTransfer::SettingsTransfer(DeviceExchanger* exchanger, QObject* parent)
    : QObject(parent), exchanger(exchanger)
{
    // Registered so Operation can be carried through queued signal connections.
    qRegisterMetaType<Operation>();
    connect(exchanger, &DeviceExchanger::RequestAnswered, this, &SettingsTransfer::requestAnswered);
    connect(exchanger, &DeviceExchanger::SettingsLoaded, this, [this] {
        // SettingsLoaded during a write or while idle is ignored.
        if (current == Operation::Reading || current == Operation::Verifying)
            finish(true);
    });
    connect(exchanger, &DeviceExchanger::DeviceDisconnected, this, [this] {
        if (isBusy())
            finish(false);
    });
}

bool SettingsTransfer::startReading()
{
    return startRead(Operation::Reading);
}

bool SettingsTransfer::startVerifying()
{
    return startRead(Operation::Verifying);
}

bool SettingsTransfer::startRead(Operation operation)
{
    if (isBusy())
        return false;
    // LoadSettings queues the reads; a zero count right after means nothing was queued, and the
    // read does not start and emits nothing.
    exchanger->LoadSettings();
    asked = remainingReads();
    if (asked == 0)
        return false;
    current = operation;
    answered = 0;
    emit started(current);
    return true;
}

bool SettingsTransfer::startWriting(const std::function<void()>& send)
{
    if (isBusy())
        return false;
    current = Operation::Writing;
    asked = 1;
    answered = 0;
    emit started(current);
    // started is emitted before send(), so listeners see the write begin even when it is finished
    // at once below.
    send();
    // Without a device the link queues nothing and says so itself.
    if (!writePending())
        finish(false);
    return true;
}

int SettingsTransfer::remainingReads() const
{
    // The read ends with its end marker: what stands in the queue up to it is still to come.
    const QList<ExchangeRequest> pending = exchanger->pendingRequests();
    // Example: a queue of A, B, the end marker, X gives 3; X stands after the marker and is no
    // part of the read.
    for (int i = 0; i < pending.size(); ++i) {
        if (pending[i].kind == KindGetParam && pending[i].param == SettingsReadEnd)
            return i + 1;
    }
    return 0;
}

bool SettingsTransfer::writePending() const
{
    for (const ExchangeRequest& request : exchanger->pendingRequests()) {
        if (request.kind == KindSettings)
            return true;
    }
    return false;
}

void SettingsTransfer::requestAnswered()
{
    switch (current) {
    case Operation::None:
        return;
    case Operation::Reading:
    case Operation::Verifying: {
        // The marker's own answer comes right before SettingsLoaded; an answer after it
        // without SettingsLoaded means the queue was dropped under the read.
        if (answered == asked) {
            finish(false);
            return;
        }
        // Example: asked 5 with 2 still queued up to the marker gives answered 3; once the marker
        // is gone, answered equals asked.
        answered = asked - remainingReads();
        emit progressed();
        return;
    }
    case Operation::Writing:
        // Other answers during a write leave it running until no settings block is left in the
        // queue.
        if (!writePending()) {
            answered = 1;
            finish(true);
        }
        return;
    }
}

void SettingsTransfer::finish(bool completed)
{
    // current is reset before emitting, so a slot on finished may already start the next transfer.
    const Operation ended = current;
    current = Operation::None;
    emit finished(ended, completed);
}

QString SettingsTransfer::stepText() const
{
    switch (current) {
    case Operation::None:
        break;
    case Operation::Reading:
        return MainWindowTr::tr("Reading settings: %1 of %2").arg(answered).arg(asked);
    // A write has a single step, so its text shows no count.
    case Operation::Writing:
        return MainWindowTr::tr("Writing settings: sending the settings block");
    case Operation::Verifying:
        return MainWindowTr::tr("Verifying settings: %1 of %2").arg(answered).arg(asked);
    }
    return QString();
}
