/*
 * Makes port listing return the system ports, then the given path.
 */
#include "demoports.h"

void DemoPorts::offer(const QString& path)
{
    const PortCandidate extra = devicePort(path);
    setPortLister([extra] { return systemSerialPorts() << extra; });
}
