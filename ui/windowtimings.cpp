/*
 * Keeps one shared WindowTimings object that every caller reads and may change.
 */
#include "windowtimings.h"

WindowTimings& windowTimings()
{
    // Built on the first call; later calls return this same instance.
    static WindowTimings timings;
    return timings;
}
