#pragma once

#include <QList>
#include <QString>
#include <functional>

// A serial port as the system lists it, with its USB identity when it has one.
struct PortCandidate
{
    QString portName;       // what the user sees ("ttyACM0")
    QString systemLocation; // what is opened ("/dev/ttyACM0")
    bool hasUsbIdentity = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

constexpr quint16 kDeviceVendorId = 0x0483;
constexpr quint16 kDeviceProductId = 0x5740;

// A port at `path` that carries the device's USB identity (demo mode, --port, tests).
PortCandidate devicePort(const QString& path);

// True when the port's USB identity is the device's.
bool isDevicePort(const PortCandidate& port);

using PortLister = std::function<QList<PortCandidate>()>;

// Lists the system's serial ports (QSerialPortInfo), or what an installed lister returns.
QList<PortCandidate> listSerialPorts();

// Replaces the system listing (demo mode, tests). An empty function restores the system listing.
void setPortLister(PortLister lister);

// The ports QSerialPortInfo reports, whatever lister is installed.
QList<PortCandidate> systemSerialPorts();
