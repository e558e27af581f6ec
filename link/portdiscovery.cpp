/*
 * Produces the list of serial ports the link chooses from, either from QSerialPortInfo or from an
 * installed lister, and recognises the device by its USB vendor and product IDs. devicePort builds
 * a candidate that passes isDevicePort for any path.
 */
#include "portdiscovery.h"

#include <QSerialPortInfo>

namespace {

PortLister& installedLister()
{
    static PortLister lister;
    return lister;
}

} // namespace

PortCandidate devicePort(const QString& path)
{
    PortCandidate port;
    port.portName = path; // shown in the port selector and opened as given
    port.systemLocation = path;
    port.hasUsbIdentity = true;
    port.vendorId = kDeviceVendorId;
    port.productId = kDeviceProductId;
    return port;
}

bool isDevicePort(const PortCandidate& port)
{
    return port.hasUsbIdentity && port.vendorId == kDeviceVendorId &&
           port.productId == kDeviceProductId;
}

QList<PortCandidate> systemSerialPorts()
{
    QList<PortCandidate> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        PortCandidate port;
        port.portName = info.portName();
        port.systemLocation = info.systemLocation();
        // A port has an identity only when both IDs are reported; the ID fields are copied either
        // way, and isDevicePort ignores them without it.
        port.hasUsbIdentity = info.hasVendorIdentifier() && info.hasProductIdentifier();
        port.vendorId = info.vendorIdentifier();
        port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

QList<PortCandidate> listSerialPorts()
{
    const PortLister& lister = installedLister();
    // An empty std::function tests false, so the system listing is used.
    return lister ? lister() : systemSerialPorts();
}

void setPortLister(PortLister lister)
{
    installedLister() = std::move(lister);
}
