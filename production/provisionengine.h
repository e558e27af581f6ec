#pragma once

#include "deviceprovisioner.h"
#include "provisionplan.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class Journal;

// A production line: one provisioner per port, all at once on one event loop. Ports come and go
// (station mode); a port keeps its finished result until it is gone, so a plugged-in device is
// provisioned once, not again and again while it stays.
class ProvisionEngine : public QObject
{
    Q_OBJECT

public:
    ProvisionEngine(const ProvisionPlan& plan, Journal* journal, QObject* parent = nullptr);

    // Station mode: a device whose IMEI was provisioned in this run is passed over, unless
    // `again` is set.
    void setAgain(bool again) { m_again = again; }

    // A port with a device on it: starts provisioning it unless it is under way or done.
    void addPort(const QString& port);
    // The port is gone: its finished result is dropped; a device still under way is failed by
    // its link, which loses it.
    void removePort(const QString& port);
    // No new ports are taken; idle() follows once the devices under way are done.
    void stopTaking();
    // Ends every device under way at once, as interrupted.
    void interrupt();

    bool isTaking() const { return m_taking; }
    int runningCount() const;
    QList<DeviceStatus> statuses() const;
    // Finished devices by outcome, over the whole run.
    int finishedCount(JournalOutcome outcome) const { return m_counts.value(int(outcome)); }

signals:
    void changed(const DeviceStatus& status);
    void deviceFinished(const DeviceStatus& status, const JournalRecord& record);
    void portRemoved(const QString& port);
    // Nothing is under way any more.
    void idle();

private:
    QString gate(const DeviceProvisioner* self, const DeviceIdentity& identity) const;
    void onFinished(DeviceProvisioner* provisioner, const DeviceStatus& status);

    const ProvisionPlan& m_plan;
    Journal* m_journal;
    bool m_again = false;
    bool m_taking = true;
    QStringList m_order; // ports in the order they came
    QHash<QString, DeviceProvisioner*> m_devices;
    QSet<QString> m_gone;        // ports that vanished while their device was under way
    QSet<QString> m_provisioned; // IMEIs that succeeded in this run
    QHash<int, int> m_counts;
};
