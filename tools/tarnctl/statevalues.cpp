#include "statevalues.h"

#include "settingsimage.h"

#include <QJsonArray>
#include <QStringList>
#include <QtEndian>

namespace {

const StateValueInfo kStateValues[] = {
    {1007, "deviceType", StateValueInfo::U8},
    {1090, "modemModel", StateValueInfo::Text},
    {1097, "deviceUid", StateValueInfo::Hex},
    {1008, "deviceTime", StateValueInfo::U32},
    {1009, "firmwareVersion", StateValueInfo::Text},
    {1063, "modemFirmware", StateValueInfo::Text},
    {1064, "imei", StateValueInfo::Text},
    {1065, "iccid", StateValueInfo::Text},
    {1066, "imsi", StateValueInfo::Text},
    {1048, "param1048", StateValueInfo::U8},
    {1018, "temperature", StateValueInfo::I8},
    {1019, "batteryLevel", StateValueInfo::U8},
    {1067, "batteryVoltage", StateValueInfo::U16},
    {1068, "hallState", StateValueInfo::U8},
    {1020, "pulseCount1", StateValueInfo::U32},
    {1021, "pulseCount2", StateValueInfo::U32},
    {1022, "pulseCount3", StateValueInfo::U32},
    {1023, "pulseCount4", StateValueInfo::U32},
    {1069, "pulseCount5", StateValueInfo::U32},
    {1070, "pulseCount6", StateValueInfo::U32},
    {1024, "param1024", StateValueInfo::U8},
    {1025, "param1025", StateValueInfo::U8},
    {1073, "currentLoop", StateValueInfo::U16},
    {1074, "insulationA", StateValueInfo::U16},
    {1075, "signalWireA", StateValueInfo::U8},
    {1076, "insulationB", StateValueInfo::U16},
    {1077, "signalWireB", StateValueInfo::U8},
    {1071, "param1071", StateValueInfo::U8},
    {1072, "param1072", StateValueInfo::U8},
    {1039, "oneWireTemperatures", StateValueInfo::I16Array},
    {1040, "oneWireStatus", StateValueInfo::U8},
    {1078, "bbRecordCount", StateValueInfo::U32},
    {1030, "devicePacketCount", StateValueInfo::U32},
    {1096, "output8V", StateValueInfo::U8},
    {1031, "meterPulseCount", StateValueInfo::U64},
    {1032, "meterDiameterCode", StateValueInfo::U8},
    {1092, "param1092", StateValueInfo::U8},
    {1037, "adc1", StateValueInfo::U16},
    {1038, "adc2", StateValueInfo::U16},
    {1054, "param1054", StateValueInfo::U16Array},
    {1103, "extModbusValues", StateValueInfo::U16Array},
    {1035, "connectionState", StateValueInfo::U8},
    {1036, "signalQuality", StateValueInfo::U8},
    {1079, "connectionTime", StateValueInfo::U32},
    {1080, "mcc", StateValueInfo::Text},
    {1081, "mnc", StateValueInfo::Text},
    {1082, "tac", StateValueInfo::Text},
    {1083, "cid", StateValueInfo::Text},
    {1084, "band", StateValueInfo::U8},
    {1085, "localIp", StateValueInfo::Text},
    {1086, "rsrp", StateValueInfo::Text},
    {1087, "rsrq", StateValueInfo::Text},
    {1088, "rssi", StateValueInfo::Text},
    {1089, "snr", StateValueInfo::Text},
    {1098, "hardwareVersion", StateValueInfo::U8},
    {1099, "meterSerialNumber", StateValueInfo::U32},
    {1100, "meterInspectionDate", StateValueInfo::DateCode},
    {1101, "modemOperatingTime", StateValueInfo::U16},
    {1102, "meterWorkMode", StateValueInfo::U8},
    {1153, "param1153", StateValueInfo::Hex},
    {1154, "oneWireOrder", StateValueInfo::Hex},
};

QByteArray fieldBytes(uint16_t id)
{
    const int row = settingIndexOf(id);
    if (settingIdAt(row) != id)
        return {};
    return settingBytes(row);
}

QString textOf(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

template <typename T> QList<qint64> arrayOf(const QByteArray& bytes)
{
    QList<qint64> values;
    for (int pos = 0; pos + int(sizeof(T)) <= bytes.size(); pos += int(sizeof(T)))
        values.append(qFromLittleEndian<T>(bytes.constData() + pos));
    return values;
}

} // namespace

const StateValueInfo* stateValueInfo(uint16_t id)
{
    for (const StateValueInfo& info : kStateValues) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

QJsonValue stateValueJson(uint16_t id)
{
    const StateValueInfo* info = stateValueInfo(id);
    const QByteArray bytes = fieldBytes(id);
    if (!info || bytes.isEmpty())
        return QJsonValue();
    const char* data = bytes.constData();
    switch (info->kind) {
    case StateValueInfo::U8:
        return int(uint8_t(data[0]));
    case StateValueInfo::I8:
        return int(int8_t(data[0]));
    case StateValueInfo::U16:
        return int(qFromLittleEndian<quint16>(data));
    case StateValueInfo::U32:
        return double(qFromLittleEndian<quint32>(data));
    case StateValueInfo::U64:
        return QString::number(qFromLittleEndian<quint64>(data));
    case StateValueInfo::Text:
        return textOf(bytes);
    case StateValueInfo::Hex:
        return QString::fromLatin1(bytes.toHex().toUpper());
    case StateValueInfo::DateCode:
        return QStringLiteral("%1-%2-%3")
            .arg(2020 + uint8_t(data[0]))
            .arg(uint8_t(data[1]), 2, 10, QChar('0'))
            .arg(uint8_t(data[2]), 2, 10, QChar('0'));
    case StateValueInfo::I16Array:
    case StateValueInfo::U16Array: {
        QJsonArray array;
        const QList<qint64> values = info->kind == StateValueInfo::I16Array
                                         ? arrayOf<qint16>(bytes)
                                         : arrayOf<quint16>(bytes);
        for (qint64 v : values)
            array.append(double(v));
        return array;
    }
    }
    return QJsonValue();
}

QString stateValueText(uint16_t id)
{
    const QJsonValue value = stateValueJson(id);
    if (value.isString())
        return value.toString();
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& item : value.toArray())
            parts.append(QString::number(qint64(item.toDouble())));
        return parts.join(' ');
    }
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}
