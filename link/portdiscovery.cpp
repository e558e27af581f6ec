#include "portdiscovery.h"

#include <QSerialPortInfo>

namespace {

PortLister& installedLister()
{
    static PortLister lister;
    return lister;
}

} // namespace

QList<PortCandidate> systemSerialPorts()
{
    QList<PortCandidate> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        PortCandidate port;
        port.portName = info.portName();
        port.systemLocation = info.systemLocation();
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
    return lister ? lister() : systemSerialPorts();
}

void setPortLister(PortLister lister)
{
    installedLister() = std::move(lister);
}
