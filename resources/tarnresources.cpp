/*
 * Registers the three named resource collections with Qt's resource system.
 */
#include "tarnresources.h"

#include <QtGlobal>

void initTarnResources()
{
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(translations);
}
