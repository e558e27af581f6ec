#include "modbusfunctions.h"

#include <QtGlobal>

// The extended table lists the same functions; both translate them in the simple row's context.
const CodedText kModbusFunctions[5] = {
    {0, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "None")},
    {1, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Coil Status (0x01)")},
    {2, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Discrete Inputs (0x02)")},
    {3, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Holding Registers (0x03)")},
    {4, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Input Registers (0x04)")},
};

int modbusMaxReadCount(int function)
{
    return function == 1 || function == 2 ? 64 : 4;
}
