/*
 * Emulates a device on a pseudo-terminal. Bytes the configurator writes pass through inPacer into
 * the frame scanner, and reading pauses while more than kInputBuffer bytes are pending. Each
 * complete frame goes by its type to a handler, which reads or changes DeviceMemory and answers
 * through reply. reply applies the injected faults, and lineOut then queues the bytes on outPacer
 * for the terminal. Command 2 switches to bootloader mode: paced input then feeds
 * FirmwareReceiver, greetings go out on a timer, and FirmwareState frames report progress until
 * the image is programmed or turns out to be packets. The public methods set Private's fields, and
 * start, stop and hangUp reset the line through resetLine.
 */
#include "deviceemulator.h"

#include "bytepacer.h"
#include "devicememory.h"
#include "devicetypes.h"
#include "devsimlog.h"
#include "firmwarereceiver.h"
#include "pseudoterminal.h"
#include "settingsimage.h"
#include "simframing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

#include <iterator>

using namespace DevSim;

namespace {

// For this code handleCommand still replies, then sends kJumpText as a debug frame and enters the
// bootloader; it does not look in kCommandEffects.
constexpr uint8_t kCommandFirmwareUpdate = 2;
constexpr uint8_t kSleepMode = 1;
// Wrong passwords in a row that lock: the first two answer StatusWrongPassword, the third
// StatusTooManyAttempts.
constexpr int kPasswordAttempts = 3;
constexpr int kSplitPauseMs = 20;
// scan restarts this single-shot timer each time it leaves bytes pending, so an incomplete frame
// is dropped this long after the last paced bytes arrived.
constexpr int kStalledFrameMs = 500;
// What a paced device takes in before the rest has to wait in the port (a UART's FIFO).
constexpr int kInputBuffer = 256;
// Greetings sent while the port is open; the tick after the tenth greeting leaves the bootloader.
constexpr int kMaxGreetings = 10;
// Temperature value that marks an empty sensor slot.
constexpr int16_t kNoSensor = -2000;

// Sent raw, without a frame, by greetingTick.
constexpr char kGreeting[] = "bootloader ready to receive firmware\n";
constexpr char kJumpText[] = "Firmware update requested, go to bootloader";

// SettingsBlockReply carries Ok, Failed or AccessDenied; PasswordReply carries NotSupported,
// AccessGranted, WrongPassword or TooManyAttempts; SetParamReply carries Ok or Failed;
// CommandReply always carries Ok.
enum StatusByte : uint8_t
{
    StatusOk = 0,
    StatusFailed = 1,
    StatusAccessDenied = 4,
    StatusNotSupported = 18,
    StatusAccessGranted = 52,
    StatusWrongPassword = 53,
    StatusTooManyAttempts = 54,
};

// Last byte of a FirmwareState frame: progress reports carry InProgress, the final report carries
// firmwareResult, and only FirmwareAccepted lets the upload change the firmware version.
enum FirmwareStateCode : uint8_t
{
    FirmwareInProgress = 0,
    FirmwareAccepted = 1
};

// What an accepted firmware image may carry to name its version (see the class comment).
constexpr char kFirmwareVersionTag[] = "TARN-FW-VERSION=";

// The digits of `body` followed by their Luhn check digit, as IMEIs and ICCIDs end.
QByteArray withLuhnDigit(qint64 body)
{
    const QByteArray digits = QByteArray::number(body);
    int sum = 0;
    // Digits are walked from the right, and those at even distance from the end are doubled,
    // because the check digit appended after them moves them to odd positions. Example: 12 gives
    // 2*2 = 4 plus 1, a sum of 5 and check digit 5, so "125".
    for (int i = 0; i < digits.size(); ++i) {
        int digit = digits.at(digits.size() - 1 - i) - '0';
        if (i % 2 == 0) {
            digit *= 2;
            // A doubled digit above 9 counts as the sum of its two digits, e.g. 8*2 = 16 counts as
            // 7.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    // The outer % 10 turns a sum ending in 0 into check digit 0 rather than 10.
    return digits + char('0' + (10 - sum % 10) % 10);
}

// The 1-Wire sensors wired to the emulated device, by sensor number: a search finds these.
const int16_t kAttachedSensors[] = {215, 198, 224};

// What applyEffect does to memory or state for a command; ResetCounter and AddRecord act on
// CommandEffect::id.
enum class Effect
{
    None,
    ResetCounter,
    AddRecord,
    DeleteSensors,
    AddAllSensors,
    AddOneSensor,
    Register,
    Deregister,
    MqttSession,
    ModbusPoll,
    LockReset,
};

struct CommandEffect
{
    uint8_t code;
    Effect effect;
    uint16_t id; // setting the command acts on; 0 for none
    // Sent as a debug frame after the effect; nullptr sends nothing.
    const char* debugText;
};

// What the device does on each command besides answering it. Codes not listed are answered
// and otherwise ignored, as the firmware does with codes it does not act on.
const CommandEffect kCommandEffects[] = {
    {3, Effect::None, 0, "Self test: all checks passed"},
    {4, Effect::ResetCounter, SettingId::pulseCount1, nullptr},
    {5, Effect::ResetCounter, SettingId::pulseCount2, nullptr},
    {6, Effect::ResetCounter, SettingId::pulseCount3, nullptr},
    {7, Effect::ResetCounter, SettingId::pulseCount4, nullptr},
    {10, Effect::AddOneSensor, 0, "1-Wire: sensor search"},
    {11, Effect::DeleteSensors, 0, "1-Wire: all sensors deleted"},
    {12, Effect::MqttSession, 0, nullptr},
    {16, Effect::None, 0, "Meters: poll done"},
    {17, Effect::AddRecord, SettingId::bbRecordCount, "Black box: record added"},
    {19, Effect::Register, 0, "Network: registered"},
    {20, Effect::Deregister, 0, "Network: deregistered"},
    {21, Effect::ModbusPoll, 0, "Modbus: poll done"},
    {22, Effect::ResetCounter, SettingId::bbRecordCount, "Black box: cleared"},
    {23, Effect::LockReset, 0, nullptr},
    {37, Effect::AddAllSensors, 0, "1-Wire: sensor search"},
    {38, Effect::ResetCounter, SettingId::pulseCount5, nullptr},
    {39, Effect::ResetCounter, SettingId::pulseCount6, nullptr},
};

// Names used only in log lines.
const char* typeName(uint8_t type)
{
    switch (type) {
    case TypeCommand:
        return "Command";
    case TypeCommandReply:
        return "CommandReply";
    case TypeSetParam:
        return "SetParam";
    case TypeSetParamReply:
        return "SetParamReply";
    case TypeGetParam:
        return "GetParam";
    case TypeParamValue:
        return "ParamValue";
    case TypeDebugText:
        return "DebugText";
    case TypeFirmwareState:
        return "FirmwareState";
    case TypeSettingsBlock:
        return "SettingsBlock";
    case TypeSettingsBlockReply:
        return "SettingsBlockReply";
    case TypePassword:
        return "Password";
    case TypePasswordReply:
        return "PasswordReply";
    default:
        return "unknown";
    }
}

} // namespace

// Holds all of the emulator's state; the public DeviceEmulator methods forward to it through d.
class DeviceEmulator::Private
{
public:
    Private(DeviceEmulator* owner, uint8_t deviceModel);

    // Input.
    void onPacedInput(const QByteArray& bytes);
    void scan();
    void handleFrame(const Frame& frame);
    void handleGetParam(const QByteArray& payload);
    void handleSetParam(const QByteArray& payload);
    void handleSettingsBlock(const QByteArray& payload);
    uint8_t applySettingsBlock(const QByteArray& payload);
    void handleCommand(const QByteArray& payload);
    void applyEffect(const CommandEffect& effect);
    void handlePassword(const QByteArray& payload);
    uint8_t checkPassword(uint16_t attempt);

    // 1-Wire sensors.
    int16_t sensorTemperature(int index) const;
    void setSensorTemperature(int index, int16_t value);

    // Bootloader.
    void enterBootloader();
    void leaveBootloader();
    void greetingTick();
    void onFirmwareBytes(const QByteArray& bytes);
    void onFirmwareProgress(uint32_t done, uint32_t total);
    void onFirmwareReceived(const QByteArray& image);
    void onFirmwareProgrammed();
    void takeFirmwareVersion(const QByteArray& image);
    bool reportAllowed();

    // Output.
    void reply(uint8_t type, const QByteArray& payload);
    void deviceOut(const QByteArray& bytes);
    void lineOut(const QByteArray& bytes, int pauseBeforeMs = 0);
    void sendFirmwareState(uint32_t done, uint32_t total, uint8_t state);
    void periodicDebugText();
    void chattyTick();

    void resetLine();
    void pointLink();

    DeviceEmulator* q;
    uint8_t model;
    DeviceMemory memory;
    PseudoTerminal pty;
    // inPacer slows what the configurator sends and outPacer what the device sends; setPaceBaud
    // gives both the same rate.
    BytePacer inPacer;
    BytePacer outPacer;
    FrameScanner scanner;
    QTimer stalledFrameTimer;
    QString linkPath;

    // Every handled frame and command code, kept for tests to inspect; clearReceived empties both
    // lists.
    QList<Received> receivedPackets;
    QList<uint8_t> commands;
    int settingsBlocks = 0;
    bool settingsLocked = false;
    QList<uint16_t> ignoredSettings;

    // Compared with the 16-bit value in a Password payload.
    uint16_t password = 0x00FF;
    int wrongPasswords = 0;
    bool passwordLocked = false;
    int passwordLockoutMs = 60000;
    // Started when the lock is taken; checkPassword lifts the lock once passwordLockoutMs have
    // passed.
    QElapsedTimer lockedSince;
    // Connection state that a Register command writes back; the constructor sets it from memory.
    uint8_t registeredState = 5;

    bool bootloader = false;
    FirmwareReceiver firmware;
    QTimer greetingTimer;
    int greetingDelayMs = 300;
    int greetingIntervalMs = 1000;
    int greetingsSent = 0;
    int expectedFirmwareSize = 0;
    // Final FirmwareState byte; it starts as FirmwareAccepted.
    int firmwareResult = 1;
    QByteArray versionAfterUpload;
    // -1 means never stall; otherwise it is how many FirmwareState reports go out before the rest
    // are withheld.
    int stallAfter = -1;
    int reportsSent = 0;
    QByteArray lastFirmware;

    // Each of these counters goes down by one for each reply it affects.
    int dropCount = 0;
    int corruptCount = 0;
    int wrongWidthCount = 0;
    int repeatCount = 0;
    bool split = false;
    bool echoRequests = false;
    bool silent = false;
    // Written raw before the next reply that is actually sent, then cleared.
    QByteArray textLine;
    QTimer debugTimer;
    bool greets = true;
    QTimer chattyTimer;
    int chattyBytesPerTick = 0;
    bool chattyPackets = true;
    // Running position in the alphabet, so the text continues across ticks.
    int chattyCount = 0;
};

DeviceEmulator::Private::Private(DeviceEmulator* owner, uint8_t deviceModel)
    : q(owner), model(deviceModel), memory(deviceModel)
{
    // The model byte is kept in memory too, so a GetParam for deviceTypeParam answers with it.
    memory.setNumber(SettingId::deviceTypeParam, model);
    registeredState = uint8_t(memory.number(SettingId::connectionState));

    QObject::connect(&pty, &PseudoTerminal::received, q, [this](const QByteArray& bytes) {
        inPacer.push(bytes);
        // A paced line takes no more than a small buffer's worth: the rest waits in the port,
        // where the sender sees it as not yet sent.
        if (inPacer.pendingBytes() > kInputBuffer)
            pty.setReadPaused(true);
    });
    // The released bytes have already left the queue, so reading resumes as soon as at most
    // kInputBuffer bytes are still waiting.
    QObject::connect(&inPacer, &BytePacer::released, q, [this](const QByteArray& bytes) {
        if (inPacer.pendingBytes() <= kInputBuffer)
            pty.setReadPaused(false);
        onPacedInput(bytes);
    });
    QObject::connect(&outPacer, &BytePacer::released, q,
                     [this](const QByteArray& bytes) { pty.write(bytes); });
    // Pairs with lineOut, which marks the firmware line busy while bootloader output is queued.
    QObject::connect(&outPacer, &BytePacer::drained, q, [this] { firmware.setLineBusy(false); });
    QObject::connect(&pty, &PseudoTerminal::peerClosed, q, [this] {
        // Like a USB serial device: what nobody has read is gone with the closed port.
        qCDebug(lcDevsim) << "Port closed by the configurator";
        outPacer.clear();
        pty.discardUnread();
    });
    QObject::connect(&pty, &PseudoTerminal::peerOpened, q, [this] {
        qCDebug(lcDevsim) << "Port opened by the configurator";
        // Greetings start again greetingDelayMs after the open, unless the receiver has already
        // started.
        if (bootloader && !firmware.hasStarted())
            greetingTimer.start(greetingDelayMs);
    });

    stalledFrameTimer.setSingleShot(true);
    stalledFrameTimer.setInterval(kStalledFrameMs);
    QObject::connect(&stalledFrameTimer, &QTimer::timeout, q, [this] {
        qCDebug(lcDevsim) << "Incomplete packet dropped:" << scanner.pending().toHex(' ');
        // The line is scanned again after the drop, because the bytes that remain may already hold
        // a whole frame.
        scanner.dropStalled();
        scan();
    });

    greetingTimer.setSingleShot(true);
    QObject::connect(&greetingTimer, &QTimer::timeout, q, [this] { greetingTick(); });
    QObject::connect(&firmware, &FirmwareReceiver::progress, q,
                     [this](uint32_t done, uint32_t total) { onFirmwareProgress(done, total); });
    QObject::connect(&firmware, &FirmwareReceiver::received, q,
                     [this](const QByteArray& image) { onFirmwareReceived(image); });
    QObject::connect(&firmware, &FirmwareReceiver::programmed, q,
                     [this] { onFirmwareProgrammed(); });
    QObject::connect(&debugTimer, &QTimer::timeout, q, [this] { periodicDebugText(); });
    QObject::connect(&chattyTimer, &QTimer::timeout, q, [this] { chattyTick(); });
}

void DeviceEmulator::Private::onPacedInput(const QByteArray& bytes)
{
    // While in the bootloader, bytes never reach the scanner.
    if (bootloader) {
        onFirmwareBytes(bytes);
        return;
    }
    scanner.append(bytes);
    scan();
}

void DeviceEmulator::Private::scan()
{
    Frame frame;
    const int discardedBefore = scanner.discarded();
    // A handler that enters the bootloader ends the loop, and the bytes after that frame are then
    // cleared below.
    while (!bootloader && scanner.next(frame) == FrameScanner::GotFrame)
        handleFrame(frame);
    if (scanner.discarded() != discardedBefore)
        qCDebug(lcDevsim) << "Skipped" << scanner.discarded() - discardedBefore
                          << "bytes that were not a packet";
    if (bootloader)
        scanner.clear(); // the application is gone; the bootloader starts from a clean line
    if (scanner.isEmpty())
        stalledFrameTimer.stop();
    else
        stalledFrameTimer.start();
}

void DeviceEmulator::Private::handleFrame(const Frame& frame)
{
    // Recorded before dispatch, so frames of unknown types and too-short payloads are recorded as
    // well.
    receivedPackets.append({frame.type, frame.payload});
    emit q->requestReceived(frame.type, frame.payload);
    // Echoed before handling, so on the line the echo comes before the reply.
    if (echoRequests)
        lineOut(frame.raw);
    switch (frame.type) {
    case TypeGetParam:
        handleGetParam(frame.payload);
        break;
    case TypeSetParam:
        handleSetParam(frame.payload);
        break;
    case TypeSettingsBlock:
        handleSettingsBlock(frame.payload);
        break;
    case TypeCommand:
        handleCommand(frame.payload);
        break;
    case TypePassword:
        handlePassword(frame.payload);
        break;
    default:
        qCDebug(lcDevsim) << "<-" << typeName(frame.type) << frame.type << "ignored";
        break;
    }
}

void DeviceEmulator::Private::handleGetParam(const QByteArray& payload)
{
    // The first four payload bytes are echoed in the reply; the parameter id is the 16-bit value
    // at offset 4.
    if (payload.size() < 6) {
        qCWarning(lcDevsim) << "<- GetParam too short, ignored";
        return;
    }
    const uint16_t id = readLe16(payload, 4);
    QByteArray value = memory.value(id);
    // An ID the device does not have is answered with no value bytes (width 0), so the
    // configurator gets its one reply and moves on instead of timing out.
    if (value.isEmpty())
        qCDebug(lcDevsim) << "<- GetParam" << id << "(no such parameter, answered with width 0)";
    else
        qCDebug(lcDevsim) << "<- GetParam" << id;
    // One zero byte is appended, so the width byte claims one byte more than the parameter has: a
    // 2-byte parameter is answered with width 3.
    if (wrongWidthCount > 0) {
        --wrongWidthCount;
        value.append('\0');
        qCDebug(lcDevsim) << "Fault: answering" << id << "with width" << value.size();
    }
    reply(TypeParamValue, payload.left(4) + le16(id) + char(value.size()) + value);
}

void DeviceEmulator::Private::handleSetParam(const QByteArray& payload)
{
    const uint16_t id = readLe16(payload, 4);
    // The width byte is at offset 6 and the value starts at offset 7, so a 4-byte value needs a
    // payload of at least 11 bytes.
    const int width = payload.size() >= 7 ? uint8_t(payload[6]) : 0;
    uint8_t status = StatusFailed;
    if (payload.size() < 7 || payload.size() < 7 + width) {
        qCWarning(lcDevsim) << "<- SetParam too short, refused";
    } else if (id == SettingId::deviceTypeParam) {
        qCDebug(lcDevsim) << "<- SetParam" << id << "refused: the model is fixed";
    } else if (!memory.store(id, payload.mid(7, width))) {
        qCDebug(lcDevsim) << "<- SetParam" << id << "width" << width
                          << "refused: the device has width" << DeviceMemory::widthOf(id);
    } else {
        qCDebug(lcDevsim) << "<- SetParam" << id << "stored";
        status = StatusOk;
    }
    reply(TypeSetParamReply, payload.left(4) + le16(id) + char(status));
}

void DeviceEmulator::Private::handleSettingsBlock(const QByteArray& payload)
{
    const uint8_t status = applySettingsBlock(payload);
    reply(TypeSettingsBlockReply, le32(1) + char(status));
    if (status == StatusOk) {
        ++settingsBlocks;
        emit q->settingsStored();
    }
}

uint8_t DeviceEmulator::Private::applySettingsBlock(const QByteArray& payload)
{
    if (payload.size() < 8) {
        qCWarning(lcDevsim) << "<- SettingsBlock too short, failed";
        return StatusFailed;
    }
    // Layout: four bytes, the 16-bit area length at offset 4, then the area, which is the records
    // followed by their 16-bit CRC. With area length 10 the records are bytes 6 to 13, the CRC is
    // bytes 14 and 15, and the payload must be exactly 16 bytes.
    const int areaLength = readLe16(payload, 4);
    if (areaLength < 2 || payload.size() != areaLength + 6) {
        qCWarning(lcDevsim) << "<- SettingsBlock length" << areaLength << "does not match"
                            << payload.size() << "payload bytes, failed";
        return StatusFailed;
    }
    const QByteArray records = payload.mid(6, areaLength - 2);
    if (crc16(records) != readLe16(payload, 4 + areaLength)) {
        qCWarning(lcDevsim) << "<- SettingsBlock inner checksum bad, failed";
        return StatusFailed;
    }
    // Checked after the format, so a malformed block fails even when settings are locked.
    if (settingsLocked) {
        qCDebug(lcDevsim) << "<- SettingsBlock refused: settings are locked";
        return StatusAccessDenied;
    }
    // Check the whole block before touching anything: a block is applied entirely or not at all.
    struct Record
    {
        uint16_t id;
        QByteArray bytes;
    };
    QList<Record> accepted;
    // Each record is a 16-bit id, a width byte and that many value bytes.
    for (int pos = 0; pos < records.size();) {
        // A record header that is cut short fails the whole block.
        if (pos + 3 > records.size())
            return StatusFailed;
        const uint16_t id = readLe16(records, pos);
        const int width = uint8_t(records[pos + 2]);
        if (pos + 3 + width > records.size()) {
            qCWarning(lcDevsim) << "<- SettingsBlock record" << id << "runs past the end, failed";
            return StatusFailed;
        }
        const QByteArray bytes = records.mid(pos + 3, width);
        pos += 3 + width;
        // Unknown ids, wrong widths, settings this model lacks and ids given to setIgnoredSettings
        // are skipped without failing the block, which still answers Ok.
        if (!DeviceMemory::isDeviceSetting(id) || DeviceMemory::widthOf(id) != width)
            qCDebug(lcDevsim) << "SettingsBlock record" << id << "width" << width << "skipped";
        else if (!isSettingSupported(model, id))
            qCDebug(lcDevsim) << "SettingsBlock record" << id << "skipped: not on this model";
        else if (ignoredSettings.contains(id))
            qCDebug(lcDevsim) << "SettingsBlock record" << id << "ignored as told";
        else
            accepted.append({id, bytes});
    }
    for (const Record& record : accepted)
        memory.store(record.id, record.bytes);
    qCDebug(lcDevsim) << "<- SettingsBlock:" << accepted.size() << "settings stored";
    return StatusOk;
}

void DeviceEmulator::Private::handleCommand(const QByteArray& payload)
{
    if (payload.size() < 5) {
        qCWarning(lcDevsim) << "<- Command too short, ignored";
        return;
    }
    const uint8_t code = uint8_t(payload[4]);
    qCDebug(lcDevsim) << "<- Command" << code;
    commands.append(code);
    emit q->commandReceived(code);
    // Every command, known or not, is answered Ok before its effect is applied.
    reply(TypeCommandReply, payload.left(4) + char(code) + char(StatusOk));
    if (code == kCommandFirmwareUpdate) {
        // Queued after the reply and before the switch, so both reach the line in that order.
        deviceOut(frame(TypeDebugText, kJumpText));
        enterBootloader();
        return;
    }
    // Only the first entry with a matching code is applied.
    for (const CommandEffect& effect : kCommandEffects) {
        if (effect.code == code) {
            applyEffect(effect);
            break;
        }
    }
}

void DeviceEmulator::Private::applyEffect(const CommandEffect& effect)
{
    switch (effect.effect) {
    case Effect::None:
        break;
    case Effect::ResetCounter:
        memory.setNumber(effect.id, 0);
        break;
    case Effect::AddRecord:
        memory.setNumber(effect.id, memory.number(effect.id) + 1);
        break;
    case Effect::DeleteSensors:
        // The first ten slots are set to empty.
        for (int i = 0; i < 10; ++i)
            setSensorTemperature(i, kNoSensor);
        break;
    case Effect::AddAllSensors:
        for (int i = 0; i < int(std::size(kAttachedSensors)); ++i)
            setSensorTemperature(i, kAttachedSensors[i]);
        break;
    case Effect::AddOneSensor:
        // Fills the lowest empty slot among the first three with that slot's attached sensor; e.g.
        // with only slot 0 set, slot 1 gets 198. With all three slots set, nothing changes.
        for (int i = 0; i < int(std::size(kAttachedSensors)); ++i) {
            if (sensorTemperature(i) == kNoSensor) {
                setSensorTemperature(i, kAttachedSensors[i]);
                break;
            }
        }
        break;
    case Effect::Register:
        memory.setNumber(SettingId::connectionState, registeredState);
        memory.setNumber(SettingId::connectionTime, 0);
        // The connection time restarts from zero and counts again.
        memory.setRunning(SettingId::connectionTime, true);
        break;
    case Effect::Deregister:
        memory.setNumber(SettingId::connectionState, kSleepMode);
        // Stopped before it is zeroed, so the time stays at 0.
        memory.setRunning(SettingId::connectionTime, false);
        memory.setNumber(SettingId::connectionTime, 0);
        break;
    case Effect::MqttSession: {
        memory.setNumber(SettingId::devicePacketCount,
                         memory.number(SettingId::devicePacketCount) + 1);
        // The text is what comes before the first zero byte.
        const QByteArray server = memory.value(SettingId::mqttServer).split('\0').first();
        const QByteArray port = memory.value(SettingId::mqttPort).split('\0').first();
        deviceOut(
            frame(TypeDebugText, "MQTT: session with " + server + ":" + port + ", 1 packet sent"));
        break;
    }
    case Effect::ModbusPoll: {
        QByteArray values = memory.value(SettingId::extModbusValues);
        // The first byte goes up by one on each poll and wraps from 255 to 0.
        values[0] = char(uint8_t(values[0]) + 1);
        memory.store(SettingId::extModbusValues, values);
        break;
    }
    case Effect::LockReset:
        passwordLocked = false;
        wrongPasswords = 0;
        break;
    }
    if (effect.debugText)
        deviceOut(frame(TypeDebugText, effect.debugText));
}

int16_t DeviceEmulator::Private::sensorTemperature(int index) const
{
    // Each sensor is a signed 16-bit little-endian value at byte 2 * index.
    return int16_t(readLe16(memory.value(SettingId::oneWireTemperatures), 2 * index));
}

void DeviceEmulator::Private::setSensorTemperature(int index, int16_t value)
{
    // Reads the whole parameter, changes two bytes and stores the whole parameter back.
    QByteArray temperatures = memory.value(SettingId::oneWireTemperatures);
    temperatures.replace(2 * index, 2, le16(uint16_t(value)));
    memory.store(SettingId::oneWireTemperatures, temperatures);
}

void DeviceEmulator::Private::handlePassword(const QByteArray& payload)
{
    if (payload.size() < 6) {
        qCWarning(lcDevsim) << "<- Password too short, ignored";
        return;
    }
    const uint8_t status = checkPassword(readLe16(payload, 4));
    qCDebug(lcDevsim) << "<- Password, answered" << status;
    reply(TypePasswordReply, payload.left(4) + char(status));
}

uint8_t DeviceEmulator::Private::checkPassword(uint16_t attempt)
{
    // Only the water-meter model has protected meter-service operations.
    if (model != WQ)
        return StatusNotSupported;
    // The lockout ends on the first attempt after passwordLockoutMs have passed, not on a timer.
    if (passwordLocked && lockedSince.elapsed() >= passwordLockoutMs) {
        passwordLocked = false;
        wrongPasswords = 0;
    }
    if (passwordLocked)
        return StatusTooManyAttempts;
    // A right password clears the count of wrong ones.
    if (attempt == password) {
        wrongPasswords = 0;
        return StatusAccessGranted;
    }
    // With kPasswordAttempts at 3, wrong attempts one and two answer WrongPassword and the third
    // locks and answers TooManyAttempts; every attempt during the lockout, right or not, also gets
    // TooManyAttempts.
    if (++wrongPasswords < kPasswordAttempts)
        return StatusWrongPassword;
    passwordLocked = true;
    lockedSince.start();
    return StatusTooManyAttempts;
}

void DeviceEmulator::Private::enterBootloader()
{
    qCDebug(lcDevsim) << "Jumping to the bootloader";
    bootloader = true;
    greetingsSent = 0;
    reportsSent = 0;
    firmware.setExpectedSize(expectedFirmwareSize);
    // The water-meter model takes the image in chunks, and the other models take it as one file.
    firmware.begin(model == WQ ? FirmwareReceiver::Mode::Chunked
                               : FirmwareReceiver::Mode::WholeFile);
    // The first greeting waits greetingDelayMs.
    greetingTimer.start(greetingDelayMs);
    emit q->bootloaderEntered();
}

void DeviceEmulator::Private::leaveBootloader()
{
    bootloader = false;
    greetingTimer.stop();
    firmware.cancel();
}

void DeviceEmulator::Private::greetingTick()
{
    if (!bootloader || firmware.hasStarted())
        return;
    // Asked first: noticing an open restarts the timer with the delay, which this overrides.
    const bool listening = pty.peerOpen();
    // Re-armed on every tick, so greetings repeat every greetingIntervalMs; while the port is
    // closed the ticks go on without greeting or counting.
    greetingTimer.start(greetingIntervalMs);
    if (!listening)
        return;
    if (!greets) {
        qCDebug(lcDevsim) << "Fault: the bootloader does not greet";
        return;
    }
    // Only greetings actually sent count toward kMaxGreetings.
    if (greetingsSent >= kMaxGreetings) {
        qCDebug(lcDevsim) << "Bootloader: no firmware came, starting the application";
        leaveBootloader();
        return;
    }
    // Without knowing whether the port is open, greetings nobody read would pile up.
    if (!pty.peerTracked())
        pty.discardUnread();
    ++greetingsSent;
    qCDebug(lcDevsim) << "Bootloader: greeting";
    deviceOut(kGreeting);
}

void DeviceEmulator::Private::onFirmwareBytes(const QByteArray& bytes)
{
    // Incoming bytes end the greetings; greetingTick also returns once the receiver has started.
    greetingTimer.stop();
    if (model == WQ)
        lineOut(bytes); // the water-meter line returns what the configurator sends
    firmware.feed(bytes);
}

bool DeviceEmulator::Private::reportAllowed()
{
    // With stallAfter at 3, three reports go out and every later one, the final state included, is
    // withheld.
    if (stallAfter >= 0 && reportsSent >= stallAfter) {
        qCDebug(lcDevsim) << "Fault: bootloader stalled after" << reportsSent << "reports";
        return false;
    }
    ++reportsSent;
    return true;
}

void DeviceEmulator::Private::onFirmwareProgress(uint32_t done, uint32_t total)
{
    if (reportAllowed())
        sendFirmwareState(done, total, FirmwareInProgress);
}

void DeviceEmulator::Private::onFirmwareReceived(const QByteArray& image)
{
    // An image that isWholeFrames accepts is handed to the scanner as packets, the way the
    // application would read them.
    if (isWholeFrames(image)) {
        // Packets, not firmware: the configurator did not come for an upload after all.
        qCDebug(lcDevsim) << "Bootloader: packets instead of firmware, starting the application";
        const QByteArray packets = image; // leaving the bootloader drops its buffer
        leaveBootloader();
        scanner.append(packets);
        scan();
        return;
    }
    // onFirmwareProgrammed runs on the receiver's programmed signal.
    firmware.program();
}

void DeviceEmulator::Private::onFirmwareProgrammed()
{
    const QByteArray image = firmware.image();
    const uint32_t size = uint32_t(image.size());
    // In the final report, done equals total, and both are the image size.
    if (reportAllowed())
        sendFirmwareState(size, size, uint8_t(firmwareResult));
    lastFirmware = image;
    if (firmwareResult == FirmwareAccepted) {
        if (!versionAfterUpload.isEmpty()) {
            QByteArray version = versionAfterUpload;
            // Resized to the parameter's width before it is stored.
            version.resize(DeviceMemory::widthOf(SettingId::firmwareVersion));
            memory.store(SettingId::firmwareVersion, version);
        }
        // takeFirmwareVersion stores through setValue, so a tag in the image overwrites
        // versionAfterUpload.
        takeFirmwareVersion(image); // a version named in the image itself wins
    }
    // The bootloader is left before firmwareComplete is emitted, so a connected slot sees
    // inBootloader() return false.
    leaveBootloader();
    qCDebug(lcDevsim).nospace() << "Bootloader: upload finished with state " << firmwareResult
                                << ", starting the application";
    emit q->firmwareComplete(image);
}

void DeviceEmulator::Private::takeFirmwareVersion(const QByteArray& image)
{
    const int tag = image.indexOf(kFirmwareVersionTag);
    if (tag < 0)
        return;
    // sizeof counts the terminating zero of the tag, hence the - 1.
    const int start = tag + int(sizeof(kFirmwareVersionTag)) - 1;
    int end = start;
    // The version runs to the first zero, LF or CR, or to the end of the image: an image holding
    // "TARN-FW-VERSION=2.1\n" names version "2.1".
    while (end < image.size() && image.at(end) != '\0' && image.at(end) != '\n' &&
           image.at(end) != '\r')
        ++end;
    const QByteArray version = image.mid(start, end - start);
    q->setValue(SettingId::firmwareVersion, version);
    qCDebug(lcDevsim) << "Bootloader: the new firmware is version" << version;
}

void DeviceEmulator::Private::sendFirmwareState(uint32_t done, uint32_t total, uint8_t state)
{
    qCDebug(lcDevsim) << "-> FirmwareState" << done << "/" << total << "state" << state;
    // Payload: done and total as 32-bit little-endian values, then the state byte.
    deviceOut(frame(TypeFirmwareState, le32(done) + le32(total) + char(state)));
}

void DeviceEmulator::Private::reply(uint8_t type, const QByteArray& payload)
{
    // Silent mode uses up none of the fault counters below, nor the text line.
    if (silent) {
        qCDebug(lcDevsim) << "Fault: silent, no" << typeName(type);
        return;
    }
    // A dropped reply leaves the corrupt and repeat counters and the text line for the next reply.
    if (dropCount > 0) {
        --dropCount;
        qCDebug(lcDevsim) << "Fault: dropped" << typeName(type);
        return;
    }
    QByteArray bytes = frame(type, payload);
    if (corruptCount > 0) {
        --corruptCount;
        // The last byte is XORed with a nonzero mask, so it always changes.
        bytes[bytes.size() - 1] = char(uint8_t(bytes[bytes.size() - 1]) ^ 0x5A);
        qCDebug(lcDevsim) << "Fault: corrupted checksum of" << typeName(type);
    }
    // The text line goes out only ahead of a reply that is neither silenced nor dropped.
    if (!textLine.isEmpty()) {
        lineOut(textLine);
        textLine.clear();
    }
    qCDebug(lcDevsim).noquote() << "->" << typeName(type) << bytes.toHex(' ');
    if (split && bytes.size() > 1) {
        // A 9-byte frame goes out as 4 bytes, then 5 more after kSplitPauseMs.
        const int half = bytes.size() / 2;
        lineOut(bytes.left(half));
        lineOut(bytes.mid(half), kSplitPauseMs);
    } else {
        lineOut(bytes);
    }
    if (repeatCount > 0) {
        --repeatCount;
        qCDebug(lcDevsim) << "Fault: repeated" << typeName(type);
        // The repeat sends the same bytes again in one piece, still corrupted if they were
        // corrupted.
        lineOut(bytes);
    }
}

void DeviceEmulator::Private::deviceOut(const QByteArray& bytes)
{
    // Unsolicited output: only silent mode holds it back, and none of the reply faults apply.
    if (silent)
        return;
    lineOut(bytes);
}

void DeviceEmulator::Private::lineOut(const QByteArray& bytes, int pauseBeforeMs)
{
    if (!pty.isOpen())
        return;
    // Without a reader the bytes are dropped, not kept for later.
    if (!pty.peerOpen()) {
        qCDebug(lcDevsim) << "Port closed, nobody hears" << bytes.size() << "bytes";
        return;
    }
    outPacer.push(bytes, pauseBeforeMs);
    // outPacer's drained signal clears this again.
    if (bootloader && !outPacer.isIdle())
        firmware.setLineBusy(true);
}

void DeviceEmulator::Private::periodicDebugText()
{
    if (bootloader)
        return;
    // The temperature is taken as a signed byte.
    const QString text = QStringLiteral("Measure: T=%1C U=%2mV CSQ=%3")
                             .arg(int8_t(memory.number(SettingId::temperature)))
                             .arg(memory.number(SettingId::batteryVoltage))
                             .arg(memory.number(SettingId::signalQuality));
    deviceOut(frame(TypeDebugText, text.toLatin1()));
}

void DeviceEmulator::Private::chattyTick()
{
    if (bootloader)
        return;
    // Digits and letters that never make a line end, a sync byte or a bootloader greeting.
    QByteArray text(chattyBytesPerTick, Qt::Uninitialized);
    // Lowercase letters a to z in turn.
    for (char& c : text)
        c = char('a' + (chattyCount++ % 26));
    if (chattyPackets) {
        // A packet carries at most what its 16-bit length allows.
        constexpr int kMaxText = 1024;
        // 2500 bytes go out as frames of 1024, 1024 and 452 bytes.
        for (int pos = 0; pos < text.size(); pos += kMaxText)
            deviceOut(frame(TypeDebugText, text.mid(pos, kMaxText)));
    } else {
        deviceOut(text);
    }
}

void DeviceEmulator::Private::resetLine()
{
    // Drops queued input and output, partial frames and any bootloader session.
    inPacer.clear();
    outPacer.clear();
    scanner.clear();
    stalledFrameTimer.stop();
    leaveBootloader();
}

void DeviceEmulator::Private::pointLink()
{
    if (linkPath.isEmpty())
        return;
    // An existing symbolic link is removed first, since QFile::link does not overwrite an existing
    // file.
    if (QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    if (!QFile::link(pty.slavePath(), linkPath))
        qCWarning(lcDevsim) << "Cannot create the link" << linkPath;
}

DeviceEmulator::DeviceEmulator(uint8_t model, QObject* parent)
    : QObject(parent), d(new Private(this, model))
{
    // The signals carry uint8_t; spies and queued connections need it by that name.
    qRegisterMetaType<uint8_t>("uint8_t");
}

DeviceEmulator::~DeviceEmulator()
{
    // stop closes the pty and removes the link while d still exists.
    stop();
    delete d;
}

bool DeviceEmulator::start()
{
    // Reset first, so nothing from an earlier session is left when the port opens.
    d->resetLine();
    if (!d->pty.open())
        return false;
    qCDebug(lcDevsim) << "Device" << d->model << "on" << d->pty.slavePath();
    // Points the link made by createLink at the slave path of the pty just opened.
    d->pointLink();
    return true;
}

void DeviceEmulator::stop()
{
    d->resetLine();
    d->pty.close();
    // Removed only if it is still a symbolic link; linkPath is forgotten either way.
    if (!d->linkPath.isEmpty() && QFileInfo(d->linkPath).isSymLink())
        QFile::remove(d->linkPath);
    d->linkPath.clear();
}

QString DeviceEmulator::slavePath() const
{
    return d->pty.slavePath();
}

bool DeviceEmulator::createLink(const QString& path)
{
    const QFileInfo info(path);
    // A regular file at the path is never replaced.
    if (info.exists() && !info.isSymLink()) {
        qCWarning(lcDevsim) << "Not replacing" << path << "(it is not a symbolic link)";
        return false;
    }
    if (info.isSymLink() && !QFile::remove(path)) {
        qCWarning(lcDevsim) << "Cannot replace the link" << path;
        return false;
    }
    if (!QFile::link(d->pty.slavePath(), path)) {
        qCWarning(lcDevsim) << "Cannot create the link" << path;
        return false;
    }
    // Remembered, so start re-points the link and stop removes it.
    d->linkPath = path;
    return true;
}

uint8_t DeviceEmulator::model() const
{
    return d->model;
}

void DeviceEmulator::setModel(uint8_t model)
{
    // Written to memory too, so the device reports the new model.
    d->model = model;
    d->memory.setNumber(SettingId::deviceTypeParam, model);
}

void DeviceEmulator::setNetworkAfterRegistration(uint8_t state)
{
    d->registeredState = state;
}

void DeviceEmulator::setLineIndex(int index)
{
    const int serial = qMax(0, index);
    // The serial is added to a fixed base and a Luhn digit is appended, so index 1 gives the base
    // plus one with its own check digit.
    setValue(SettingId::imei, withLuhnDigit(86123405123456LL + serial));
    setValue(SettingId::iccid, withLuhnDigit(8970101234567890123LL + serial));
    // The device ID's last bytes count the devices, in the order the ID is shown.
    QByteArray uid = d->memory.value(SettingId::deviceUid);
    // The first eight bytes are read as one big-endian number, so adding the serial carries into
    // earlier bytes: a last byte of 0xFF plus 1 becomes 0x00 and the byte before it goes up by
    // one.
    quint64 number = qFromBigEndian<quint64>(uid.constData());
    number += quint64(serial);
    qToBigEndian(number, uid.data());
    setValue(SettingId::deviceUid, uid);
}

QByteArray DeviceEmulator::value(uint16_t id) const
{
    return d->memory.value(id);
}

void DeviceEmulator::setValue(uint16_t id, const QByteArray& bytes)
{
    const int width = DeviceMemory::widthOf(id);
    if (width == 0) {
        qCWarning(lcDevsim) << "No parameter" << id << "on the device";
        return;
    }
    // Cut or zero-padded to the width: "ab" written to a 4-byte parameter stores a, b, 0, 0.
    QByteArray fitted = bytes.left(width);
    fitted.append(QByteArray(width - fitted.size(), '\0'));
    d->memory.store(id, fitted);
    // Writing deviceTypeParam changes the model too.
    if (id == SettingId::deviceTypeParam)
        d->model = uint8_t(fitted[0]);
}

QString DeviceEmulator::accessPassword() const
{
    // Four uppercase hex digits, zero-filled: 0x1a2b gives "1A2B".
    return QStringLiteral("%1").arg(d->password, 4, 16, QLatin1Char('0')).toUpper();
}

void DeviceEmulator::setAccessPassword(uint16_t password)
{
    d->password = password;
}

QList<DeviceEmulator::Received> DeviceEmulator::received() const
{
    return d->receivedPackets;
}

void DeviceEmulator::clearReceived()
{
    // settingsBlocks is not reset.
    d->receivedPackets.clear();
    d->commands.clear();
}

QList<uint8_t> DeviceEmulator::commandsReceived() const
{
    return d->commands;
}

QByteArray DeviceEmulator::firmwareReceived() const
{
    // In the bootloader this is the image received so far; otherwise it is the last programmed
    // image.
    return d->bootloader ? d->firmware.image() : d->lastFirmware;
}

int DeviceEmulator::settingsBlocksStored() const
{
    return d->settingsBlocks;
}

void DeviceEmulator::sendDebugText(const QByteArray& text)
{
    // Goes through deviceOut, so silent mode holds it back.
    d->deviceOut(frame(TypeDebugText, text));
}

void DeviceEmulator::sendRaw(const QByteArray& bytes)
{
    // Goes straight to lineOut, so silent mode does not hold it back.
    d->lineOut(bytes);
}

void DeviceEmulator::setFirmwareResult(int finalState)
{
    d->firmwareResult = finalState;
}

void DeviceEmulator::setFirmwareStallAfter(int chunks)
{
    // A negative count means never stall.
    d->stallAfter = chunks;
}

void DeviceEmulator::setBootloaderGreetingDelay(int ms)
{
    d->greetingDelayMs = qMax(0, ms);
}

void DeviceEmulator::setBootloaderGreetingInterval(int ms)
{
    d->greetingIntervalMs = qMax(1, ms);
}

void DeviceEmulator::setFirmwareIdleGap(int ms)
{
    d->firmware.setIdleGap(qMax(1, ms));
}

void DeviceEmulator::setExpectedFirmwareSize(int bytes)
{
    d->expectedFirmwareSize = bytes;
}

bool DeviceEmulator::inBootloader() const
{
    return d->bootloader;
}

void DeviceEmulator::enterBootloader()
{
    d->enterBootloader();
}

void DeviceEmulator::setBootloaderGreets(bool greets)
{
    d->greets = greets;
}

void DeviceEmulator::setSettingsLocked(bool locked)
{
    d->settingsLocked = locked;
}

void DeviceEmulator::setIgnoredSettings(const QList<uint16_t>& ids)
{
    d->ignoredSettings = ids;
}

void DeviceEmulator::setPasswordLockout(int ms)
{
    d->passwordLockoutMs = qMax(0, ms);
}

void DeviceEmulator::setPeriodicDebugText(bool enabled, int intervalMs)
{
    if (enabled)
        d->debugTimer.start(qMax(1, intervalMs));
    else
        d->debugTimer.stop();
}

void DeviceEmulator::setChattyOutput(int bytesPerSecond, bool asPackets)
{
    constexpr int kTickMs = 20;
    d->chattyPackets = asPackets;
    // 1000 bytes per second gives 20 bytes per 20 ms tick; below 50 bytes per second the integer
    // division gives 0 and the output stops.
    d->chattyBytesPerTick = qMax(0, bytesPerSecond) * kTickMs / 1000;
    if (d->chattyBytesPerTick > 0)
        d->chattyTimer.start(kTickMs);
    else
        d->chattyTimer.stop();
}

void DeviceEmulator::dropNextReplies(int count)
{
    d->dropCount = qMax(0, count);
}

void DeviceEmulator::corruptNextReplies(int count)
{
    d->corruptCount = qMax(0, count);
}

void DeviceEmulator::splitReplies(bool split)
{
    d->split = split;
}

void DeviceEmulator::insertTextLineBeforeNextReply(const QByteArray& line)
{
    d->textLine = line.endsWith('\n') ? line : line + '\n';
}

void DeviceEmulator::setEchoRequests(bool echo)
{
    d->echoRequests = echo;
}

void DeviceEmulator::setFirmwareVersionAfterUpload(const QByteArray& version)
{
    d->versionAfterUpload = version;
}

void DeviceEmulator::setPaceBaud(int baud)
{
    d->inPacer.setBaud(baud);
    d->outPacer.setBaud(baud);
    // Reads may pause only while input is paced.
    d->pty.setReadPausable(baud > 0);
}

void DeviceEmulator::wrongWidthNextReplies(int count)
{
    d->wrongWidthCount = qMax(0, count);
}

void DeviceEmulator::repeatNextReplies(int count)
{
    d->repeatCount = qMax(0, count);
}

void DeviceEmulator::setSilent(bool silent)
{
    d->silent = silent;
}

void DeviceEmulator::hangUp()
{
    qCDebug(lcDevsim) << "Hanging up" << d->pty.slavePath();
    // Like stop, but the link stays, so reopen can point it at the new terminal.
    d->resetLine();
    d->pty.close();
}

bool DeviceEmulator::reopen()
{
    // start resets the line, reopens the pty and re-points the link.
    return start();
}
