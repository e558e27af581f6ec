/*
 * Gives the largest read count a Modbus function code allows.
 */
#include "modbusfunctions.h"

int modbusMaxReadCount(int function)
{
    return function == 1 || function == 2 ? 64 : 4;
}
