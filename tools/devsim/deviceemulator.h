#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

// A device of one model on the far end of a pseudo-terminal: it answers the configurator's
// requests the way the real firmware and bootloader do, keeps its own settings and live state,
// and can be told to misbehave.
//
// How it behaves where a real device leaves room:
// - A GetParam for an ID the device does not have is answered with that ID and width 0.
// - Output written while nobody has the port open is lost, as with a USB serial device.
// - Command 2 answers, prints "go to bootloader" and enters the bootloader, which greets
//   (greeting delay) after the port is opened again, or after the jump if it stays open, and
//   repeats every greeting interval until firmware bytes arrive; after ten greetings without
//   firmware it starts the application again.
// - A firmware file is complete when the expected size has arrived or the line has been quiet
//   for the idle gap (counted from the device's own last byte out). Whole files: progress while
//   receiving if the size is known, otherwise three flash-writing steps after it; then the final
//   state. Model 36: 80 bytes, then 256 per request, every byte echoed back. If what arrived is
//   nothing but packets, the bootloader starts the application and answers them.
// - An accepted firmware image that holds "TARN-FW-VERSION=" followed by a version (ending at a
//   zero byte, a line end or the end of the image) makes the device report that firmware version
//   from then on; any other image leaves the version as it was.
// - The fault switches act on replies to requests; silent also mutes debug text, greetings and
//   firmware states, but not the line's echoes.
class DeviceEmulator : public QObject
{
    Q_OBJECT

public:
    explicit DeviceEmulator(uint8_t model, QObject* parent = nullptr);
    ~DeviceEmulator() override;

    // Opens the pseudo-terminal; slavePath() is what the configurator opens.
    bool start();
    void stop();
    QString slavePath() const;
    // Makes `path` a symbolic link to the slave (replacing an existing link).
    bool createLink(const QString& path);

    uint8_t model() const;
    void setModel(uint8_t model); // what setting `deviceTypeParam` reports from now on

    // The identity of the index-th device of an emulated production line: IMEI, ICCID (both
    // with a valid Luhn check digit) and device ID counted up from the emulator's own, which
    // index 0 keeps.
    void setLineIndex(int index);

    // Settings and state storage, by setting ID (raw little-endian bytes of the field width).
    QByteArray value(uint16_t id) const;
    void setValue(uint16_t id, const QByteArray& bytes);
    QString accessPassword() const; // hexadecimal, e.g. "00FF"
    void setAccessPassword(uint16_t password);

    // What the device received, for tests.
    struct Received
    {
        uint8_t type;
        QByteArray payload;
    };
    QList<Received> received() const;
    void clearReceived();
    QList<uint8_t> commandsReceived() const;
    QByteArray firmwareReceived() const;
    int settingsBlocksStored() const;

    // Unsolicited output.
    void sendDebugText(const QByteArray& text);
    void sendRaw(const QByteArray& bytes);

    // Bootloader behaviour.
    void setFirmwareResult(int finalState); // 1 accepted (default), 2 failed, 3 flash corrupted
    // Stop reporting progress after this many reports (-1, the default: never).
    void setFirmwareStallAfter(int chunks);
    // The greeting goes out this long after the jump or after the port is opened again, and is
    // repeated every interval until firmware bytes arrive (defaults 300 ms and 1000 ms).
    void setBootloaderGreetingDelay(int ms);
    void setBootloaderGreetingInterval(int ms);
    // A firmware file is complete once the line has been quiet this long (default 100 ms)...
    void setFirmwareIdleGap(int ms);
    // ...or once this many bytes have arrived (0, the default: size not known in advance).
    void setExpectedFirmwareSize(int bytes);
    // The firmware version the device reports after an accepted upload (default: unchanged).
    void setFirmwareVersionAfterUpload(const QByteArray& version);
    bool inBootloader() const;
    // Puts the device in its bootloader now (after start()), as an interrupted upload leaves it:
    // it greets once the port is opened and takes firmware.
    void enterBootloader();
    // A bootloader that never greets (false) still takes firmware sent to it.
    void setBootloaderGreets(bool greets);

    // Device-side switches.
    // The network state the modem reaches on the registration command (default: the state it
    // starts in, registered); 2 (denied) or 3 (searching) make a modem that never registers.
    void setNetworkAfterRegistration(uint8_t state);
    void setSettingsLocked(bool locked); // settings blocks are refused with "access denied"
    // A settings block is answered "applied" but these settings keep their old values (a device
    // whose firmware rejects a value silently).
    void setIgnoredSettings(const QList<uint16_t>& ids);
    void setPasswordLockout(int ms); // how long three wrong passwords lock (default 60 s)
    void setPeriodicDebugText(bool enabled, int intervalMs = 5000); // unsolicited debug lines
    // Text without line breaks at this many bytes a second (0: off), as debug text packets or as
    // raw bytes outside any packet, while the device goes on answering.
    void setChattyOutput(int bytesPerSecond, bool asPackets = true);

    // Fault switches.
    void dropNextReplies(int count);
    void corruptNextReplies(int count);
    void splitReplies(bool split); // write every reply in two parts with a pause
    void insertTextLineBeforeNextReply(const QByteArray& line);
    void setEchoRequests(bool echo);       // send every request straight back (a line echo)
    void setPaceBaud(int baud);            // 0: unpaced; otherwise bytes paced at this rate
    void wrongWidthNextReplies(int count); // ParamValue with a width one larger than the table's
    void repeatNextReplies(int count);     // each of the next replies goes out twice
    void setSilent(bool silent);           // read everything, answer nothing
    void hangUp();                         // close the pty master: the port's peer vanishes
    bool reopen();                         // a new pty after a hang-up (new slavePath())

signals:
    void requestReceived(uint8_t type, QByteArray payload);
    void commandReceived(uint8_t code);
    void settingsStored();
    void firmwareComplete(QByteArray image);
    void bootloaderEntered();

private:
    class Private;
    Private* d;
};
