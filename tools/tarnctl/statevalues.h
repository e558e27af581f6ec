#pragma once

#include <QJsonValue>
#include <QString>
#include <cstdint>

// How a state value is decoded for printing.
struct StateValueInfo
{
    uint16_t id;
    const char* name;
    enum Kind
    {
        U8,
        I8,
        U16,
        U32,
        U64,
        Text,
        Hex,
        I16Array,
        U16Array,
        DateCode
    } kind;
};

// The description of a state ID; nullptr for an ID without one.
const StateValueInfo* stateValueInfo(uint16_t id);

// The value of a state ID decoded from the settings image, as text and as JSON.
QString stateValueText(uint16_t id);
QJsonValue stateValueJson(uint16_t id);
