#pragma once

#include "deviceexchanger.h"
#include "packet.h"

#include <QList>
#include <QPair>

// Makes a real exchanger believe a device of `type` answered the device-type read, the only way
// it becomes connected.
inline void connectExchanger(DeviceExchanger& exchanger, uint8_t type)
{
    QByteArray payload(4, '\0');
    payload.append(char(1007 & 0xFF)).append(char(1007 >> 8)).append(char(1)).append(char(type));
    exchanger.ParsePacket(framePacket(ParamValue, payload));
}

// The queue as (param, kind) pairs, easy to compare.
inline QList<QPair<int, int>> queued(const DeviceExchanger& exchanger)
{
    QList<QPair<int, int>> result;
    for (const ExchangeRequest& request : exchanger.pendingRequests())
        result.append({request.param, int(request.kind)});
    return result;
}
