/*
 * Finds a setting's field by ID; debug builds assert that the ID is in the table.
 */
#include "settingfield.h"

#include "settingsimage.h"

#include <QtGlobal>

uint8_t* settingField(uint16_t id)
{
    const int row = settingIndexOf(id);
    Q_ASSERT_X(settingIdAt(row) == id, "settingField", "unknown setting ID");
    return settingFieldAt(row);
}
