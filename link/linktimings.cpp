#include "linktimings.h"

// One process-wide instance created on first use; every caller shares its changes.
LinkTimings& linkTimings()
{
    static LinkTimings timings;
    return timings;
}
