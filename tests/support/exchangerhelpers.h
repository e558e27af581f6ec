#pragma once

#include "deviceexchanger.h"
#include "linkbytes.h"
#include "packet.h"
#include "settingregistry.h"

#include <QList>
#include <QPair>

// Makes a real exchanger believe a device of `type` answered the device-type read, the only way
// it becomes connected.
inline void connectExchanger(DeviceExchanger& exchanger, uint8_t type)
{
    QByteArray payload(4, '\0');
    LinkBytes::appendLe16(payload, SettingId::deviceTypeParam);
    payload.append(char(1)).append(char(type));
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
