/*
 * Runs one DeviceProvisioner per port, each a child of the engine, and keeps the state of the
 * whole run across them: the IMEIs that succeeded, the counts by outcome, and the ports that left
 * while under way. Each provisioner is given gate() as its check on a device's identity. Its
 * finished signal goes to onFinished(), which counts the result, drops a port that has left and
 * emits idle.
 */
#include "provisionengine.h"

#include <QCoreApplication>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Provisioning)
};
} // namespace

ProvisionEngine::ProvisionEngine(const ProvisionPlan& plan, Journal* journal, QObject* parent)
    : QObject(parent), m_plan(plan), m_journal(journal)
{
    // Views and tests may take the engine's signals queued.
    qRegisterMetaType<DeviceStatus>();
    qRegisterMetaType<JournalRecord>();
}

void ProvisionEngine::addPort(const QString& port)
{
    // After stopTaking() or interrupt() no new port is started. A port still listed, finished or
    // not, is not started again until removePort() drops it.
    if (!m_taking || m_devices.contains(port))
        return;
    auto* provisioner = new DeviceProvisioner(port, m_plan, m_journal, this);
    provisioner->setGate([this, provisioner](const DeviceIdentity& identity) {
        return gate(provisioner, identity);
    });
    connect(provisioner, &DeviceProvisioner::changed, this, &ProvisionEngine::changed);
    connect(provisioner, &DeviceProvisioner::finished, this,
            [this, provisioner](const DeviceStatus& status) { onFinished(provisioner, status); });
    m_devices.insert(port, provisioner);
    m_order.append(port);
    provisioner->start();
}

QString ProvisionEngine::gate(const DeviceProvisioner* self, const DeviceIdentity& identity) const
{
    // A device with no IMEI is never held back here.
    if (m_again || identity.imei.isEmpty())
        return {};
    if (m_provisioned.contains(identity.imei))
        return Tr::tr("provisioned already in this run");
    for (const DeviceProvisioner* other : m_devices) {
        // self is skipped so the asking device never matches itself. Finished provisioners on
        // other ports do not block.
        if (other != self && !other->status().finished && other->identity().imei == identity.imei)
            return Tr::tr("under way on %1").arg(other->status().port);
    }
    return {};
}

void ProvisionEngine::onFinished(DeviceProvisioner* provisioner, const DeviceStatus& status)
{
    m_counts[int(status.outcome)] += 1;
    if (status.outcome == JournalOutcome::Succeeded)
        m_provisioned.insert(provisioner->identity().imei);
    emit deviceFinished(status, provisioner->record());
    if (m_gone.contains(status.port))
        removePort(status.port);
    // idle follows the last device to finish, whether or not stopTaking() was called.
    if (runningCount() == 0)
        emit idle();
}

void ProvisionEngine::removePort(const QString& port)
{
    DeviceProvisioner* provisioner = m_devices.value(port);
    if (!provisioner)
        return;
    if (provisioner->status().step != ProvisionStep::Done) {
        m_gone.insert(port); // dropped once its result is known
        return;
    }
    m_gone.remove(port);
    m_devices.remove(port);
    m_order.removeAll(port);
    provisioner->deleteLater();
    emit portRemoved(port);
}

void ProvisionEngine::stopTaking()
{
    m_taking = false;
    if (runningCount() == 0)
        emit idle();
}

void ProvisionEngine::interrupt()
{
    m_taking = false;
    // Devices are interrupted in the order their ports came.
    for (const QString& port : qAsConst(m_order))
        m_devices.value(port)->interrupt();
}

int ProvisionEngine::runningCount() const
{
    int running = 0;
    for (const DeviceProvisioner* provisioner : m_devices) {
        if (provisioner->status().step != ProvisionStep::Done)
            ++running;
    }
    return running;
}

QList<DeviceStatus> ProvisionEngine::statuses() const
{
    QList<DeviceStatus> list;
    for (const QString& port : m_order)
        list.append(m_devices.value(port)->status());
    return list;
}
