#pragma once

#include <QList>
#include <cstdint>

// The state IDs a model reports, in the order the state poll reads them (1090 appears twice).
QList<uint16_t> stateIdsFor(uint8_t model);

// The raw table: pairs of (model, state ID), grouped by model.
int stateTableSize();
uint16_t stateTableModelAt(int index);
uint16_t stateTableIdAt(int index);
