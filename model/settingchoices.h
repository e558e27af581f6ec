#pragma once

#include "selectoritem.h"

// The coded values of the settings that are chosen from a list, with their texts in the
// installed language. The window's selectors are filled from these lists and the settings
// review shows values with the same texts, so each list lives here once.
namespace SettingChoices {

// Inputs: function and guard condition.
SelectorItems inputModes();
SelectorItems guardConditions();
// Hall sensor reaction to a field found or lost (the selectors offer no "off").
SelectorItems hallActions();

// RS interface and Modbus line.
SelectorItems interfaceTypes();
SelectorItems slowSpeeds(); // 1200 and 2400 baud, RX-C and RX-E only
SelectorItems speeds();     // 4800 .. 115200 baud
SelectorItems dataBits();
SelectorItems stopBits();
SelectorItems parities(bool withOdd);
SelectorItems answerTimeouts(bool withTenSeconds); // 100 .. 5000 ms, and 10000 ms for Modbus
SelectorItems modbusSensorTypes();
SelectorItems modbusFunctions();
SelectorItems modbusFormats();

// Network and operation.
SelectorItems timeZones();
SelectorItems networkTimeouts(); // seconds, shown in minutes
SelectorItems ipProtocols(bool withNonIp);
SelectorItems operationModes();
SelectorItems modemPriorities();

// 1-Wire threshold rules.
SelectorItems oneWireModes();

// The text of `code` in `items`; the number itself for a code the list does not have.
QString textOf(const SelectorItems& items, int code);

} // namespace SettingChoices
