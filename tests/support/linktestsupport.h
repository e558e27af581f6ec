#pragma once

#include "deviceexchanger.h"
#include "ptypeer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

// Every signal of a DeviceExchanger in the order emitted, as "Name" or "Name:argument".
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(DeviceExchanger* link);
    QStringList events;
    int count(const QString& event) const { return events.count(event); }
};

// One packet as it travelled.
struct Frame
{
    uint8_t type = 0;
    QByteArray payload;
    uint32_t counter() const;
    uint16_t u16At(int payloadOffset) const;
};

// Cuts whole packets off the front of a stream; a damaged frame stops the cut.
QList<Frame> takeFrames(QByteArray& stream);

// Reply packets as a device sends them.
QByteArray paramValuePacket(uint16_t id, const QByteArray& value);
QByteArray statusReplyPacket(uint8_t type, uint8_t status);
QByteArray emptyReplyPacket(uint8_t type);
QByteArray debugTextPacket(const QByteArray& text);
QByteArray firmwareStatePacket(uint32_t done, uint32_t total, uint8_t state);

// Zero bytes of the table width of a setting.
QByteArray zeroValue(uint16_t id);

// Makes the link see exactly these ports as USB devices of the expected identity.
void listPortsAsDevices(const QStringList& systemLocations);

// Fast timings for tests, with room for a loaded machine; tests of a time-out shorten its own.
// The device-type delay can be made long to keep identification away.
void useTestTimings(int deviceTypeDelay = 20);

class FakeDevice;

// Points the link at `device` and searches: through the USB listing, or for the water-meter
// model by the port's path (or its bare name).
bool searchDevice(DeviceExchanger& link, const FakeDevice& device, bool bareName = false);

// A scripted device on a pty: answers requests like the firmware does, or as a test overrides.
class FakeDevice : public QObject
{
    Q_OBJECT

public:
    explicit FakeDevice(uint8_t model, QObject* parent = nullptr);

    PtyPeer peer;
    uint8_t model;
    QHash<uint16_t, QByteArray> values; // GetParam answers; unknown IDs answer zero bytes
    bool silent = false;
    uint8_t settingsStatus = 0;
    uint8_t passwordStatus = 52;
    bool firmwareMode = false; // what arrives is raw firmware, not packets
    bool echoFirmware = false; // the water-meter line sends raw bytes straight back
    // Return true when the test answered the request itself.
    std::function<bool(const Frame&)> intercept;

    QList<Frame> requests;
    QByteArray firmware;

    QList<Frame> requestsOfType(uint8_t type) const;
    void send(const QByteArray& bytes) { peer.send(bytes); }

signals:
    void requestReceived(const Frame& frame);
    void firmwareReceived(const QByteArray& chunk);

private:
    void onData(const QByteArray& chunk);
    void answer(const Frame& frame);
    QByteArray pending;
};
