#include "demoports.h"

PortCandidate DemoPorts::deviceCandidate(const QString& path)
{
    PortCandidate candidate;
    candidate.portName = path;
    candidate.systemLocation = path;
    candidate.hasUsbIdentity = true;
    candidate.vendorId = kDeviceVendorId;
    candidate.productId = kDeviceProductId;
    return candidate;
}

void DemoPorts::offer(const QString& path)
{
    const PortCandidate extra = deviceCandidate(path);
    setPortLister([extra] { return systemSerialPorts() << extra; });
}
