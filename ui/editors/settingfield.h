#pragma once

#include <cstdint>

// First byte of a setting's field in the settings image, found by setting ID. The editors only
// ask for IDs of the table, so a miss is a programming error.
uint8_t* settingField(uint16_t id);
