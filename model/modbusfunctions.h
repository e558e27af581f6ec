#pragma once

// Read-count range of a Modbus function (byte 0 of a `modbusPolls` entry): bits for functions 1
// and 2, registers otherwise. The functions themselves are SettingChoices::modbusFunctions().
int modbusMaxReadCount(int function);
