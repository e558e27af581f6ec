#pragma once

#include "codedcombo.h"

// Modbus function codes offered by both Modbus editors (byte 0 of a setting-93 poll entry).
extern const CodedText kModbusFunctions[5];

// Read-count range of a function: bits for functions 1 and 2, registers otherwise.
int modbusMaxReadCount(int function);
