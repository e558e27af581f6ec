/*
 * Copies a part's masked bytes out of a field, stopping at the field's width.
 */
#include "settingcontrol.h"

#include <QByteArray>

QByteArray SettingPart::bytesOf(const uint8_t* field, int width) const
{
    const int end = length > 0 ? qMin(width, offset + length) : width;
    QByteArray bytes;
    for (int i = offset; i < end; ++i)
        bytes.append(char(field[i] & mask));
    return bytes;
}
