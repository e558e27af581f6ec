#pragma once

#include "portdiscovery.h"

#include <QString>

// Offers one extra port to port discovery with the device's USB identity, after the system's own
// ports: an emulated device (demo mode) or a port given on the command line. Listed last, it is
// the one the link's search takes when several ports carry the identity.
class DemoPorts
{
public:
    static void offer(const QString& path);
};
