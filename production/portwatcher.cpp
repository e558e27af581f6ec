/*
 * Polls for device ports on a timer and reports the difference from the last poll as portAppeared
 * and portVanished signals. m_known carries the ports seen so far from one poll to the next.
 * start() polls once at once, so ports already present are reported without waiting for the first
 * tick.
 */
#include "portwatcher.h"

#include "portdiscovery.h"

#include <QDir>
#include <QFileInfo>

PortWatcher::PortWatcher(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder)
{
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &PortWatcher::look);
}

void PortWatcher::start()
{
    look();
    m_timer.start();
}

void PortWatcher::stop()
{
    m_timer.stop();
}

QStringList PortWatcher::currentPorts() const
{
    QStringList ports;
    // With an empty folder, only serial ports that pass isDevicePort count. Otherwise every folder
    // entry counts, system entries included.
    if (m_folder.isEmpty()) {
        for (const PortCandidate& port : listSerialPorts()) {
            if (isDevicePort(port))
                ports.append(port.systemLocation);
        }
    } else {
        // A link whose device is gone points to nothing: that port has vanished too.
        const QDir folder(m_folder);
        const QStringList names =
            folder.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            const QString path = folder.filePath(name);
            if (QFileInfo::exists(path))
                ports.append(path);
        }
    }
    ports.sort();
    return ports;
}

void PortWatcher::look()
{
    const QStringList ports = currentPorts();
    const QSet<QString> now(ports.cbegin(), ports.cend());
    // m_known is copied into a sorted list because entries are removed from it inside the loop,
    // and a QSet has no stable order.
    QStringList vanished(m_known.cbegin(), m_known.cend());
    vanished.sort();
    for (const QString& port : qAsConst(vanished)) {
        if (!now.contains(port)) {
            m_known.remove(port);
            emit portVanished(port);
        }
    }
    for (const QString& port : ports) {
        if (!m_known.contains(port)) {
            m_known.insert(port);
            emit portAppeared(port);
        }
    }
}
