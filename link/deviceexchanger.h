#pragma once

#include "devicetypes.h"
#include "packet.h"
#include "portdiscovery.h"
#include "regularfile.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

struct ReplyStatusAction;
struct SettingsImage;

// The one object through which the configurator talks to a device: it owns the serial port, the
// receive buffer, the request queue and the link timers, and reports through signals.
//
// The window's link fills and sends the process-wide settings image and model byte. A link that
// works beside others (the production line drives many devices at once) is given an image and a
// model byte of its own, and a port lister that names its one port.
class DeviceExchanger : public QObject
{
    Q_OBJECT

public:
    explicit DeviceExchanger(QObject* parent = nullptr);
    DeviceExchanger(SettingsImage& image, uint8_t& model, QObject* parent = nullptr);
    ~DeviceExchanger() override;

    // The ports SearchDevice walks for the USB identity: this lister's instead of the process's.
    void setPortLister(PortLister lister) { portLister = std::move(lister); }
    // The settings image this link fills from replies and sends, and its model byte.
    SettingsImage& linkImage() const { return image; }
    uint8_t linkModel() const { return deviceType; }

    // Read-only views for the window, the command-line tool and tests.
    bool isConnected() const { return connected; }
    bool isPortOpen() const { return serialPort->isOpen(); }
    QString portName() const { return serialPort->portName(); }
    uint32_t packetCounter() const { return counter; }
    uint8_t retryCount() const { return retries; }
    uint16_t echoSkipCount() const { return echoSkip; }
    QString firmwareFilename() const { return firmwareFile.displayName(); }
    QList<ExchangeRequest> pendingRequests() const;
    QByteArray receiveBuffer() const { return rxBuffer; }
    bool isCommandTimerActive() const { return commandTimer->isActive(); }

    // Runs the receive scan on bytes as if the port had delivered them (fuzzing and replay).
    void feedReceived(const QByteArray& bytes);

    // SetFirmwareFilename for a name that is not text in the locale's encoding.
    void setFirmwarePath(const FilePath& path);

signals:
    void SettingsLoaded();
    void StateLoaded();
    void PrintfReceived(QString data);
    void ExchangeError(QString ErrorText);
    void DeviceConnected(EDeviceType CurrentDevice);
    void DeviceDisconnected();
    void FWUpdPercent(int percent);
    void FWUpdMessage(QString message);
    // Of the firmware file's `total` bytes, `sent` have left for the device: handed to the port
    // and no longer waiting in its output queue.
    void FWUpdSent(qint64 sent, qint64 total);
    void InfoMessage(QString text);
    void ErrorMessage(QString text);
    void correctPin();
    // A reply took the request at the head of the queue out of it.
    void RequestAnswered();
    // The firmware upload no longer needs this file: the update is done, or another file
    // replaced it.
    void FirmwareFileReleased(QString path);
    // The device acknowledged the command with this code.
    void CommandAcknowledged(int command);
    // The device answered a settings block with this status (0: applied), after its text.
    void SettingsBlockAnswered(quint8 status);

public slots:
    void LoadSettings();
    void LoadState();
    void LoadStateIMEI();
    void SendCommand(si_cmd_e cmd);
    void SaveSettings();
    void Disconnect();
    void SetFirmwareFilename(QString filename);
    bool SearchDevice(QString portname);
    void sendPassword(uint16_t pwd);
    void setParam(int idparam);
    void loadImportantSettings();
    void SetDevTime();
    void clearQueue();
    void ParseData();
    bool ParsePacket(QByteArray PortData);
    void CommandTimeout();
    void FmwUpdateTimeout();
    void GetDevType();
    void ReconnectDevice();

private:
    SettingsImage& image;
    uint8_t& deviceType; // the model byte beside `image`
    PortLister portLister;

    // Members in the order the link's design gives them.
    QSerialPort* serialPort;
    QByteArray rxBuffer;
    QByteArray firmwareData;
    QTimer* commandTimer;
    QTimer* reconnectTimer;
    QTimer* deviceTypeTimer;
    QTimer* firmwareTimer;
    QList<ExchangeRequest*> requests;
    bool connected = false;
    uint32_t counter = 0;
    FilePath firmwareFile;
    uint8_t retries = 0;
    uint16_t echoSkip = 0;
    uint8_t damagedReplies = 0; // replies in a row whose checksum failed
    qint64 noiseDropped = 0;    // bytes of the current text line dropped before its end

    // Which step of an upload the firmware timer guards; its time-out names that step.
    enum class FirmwareStep
    {
        None,             // no upload under way (a progress report starts one)
        AwaitingGreeting, // port open with an upload pending, the bootloader has not greeted
        Transferring,     // the file is going out or the bootloader reports progress
        Ended,            // the bootloader reported failure; the timer only tells the loss
    };
    FirmwareStep firmwareStep = FirmwareStep::None;
    int lastFirmwarePercent = -1;
    qint64 firmwareTotal = 0;   // size of the file being transferred
    qint64 firmwareWritten = 0; // of it, handed to the system's port driver
    qint64 firmwareSent = -1;   // last reported as gone out
    QTimer* firmwareLineTimer;  // follows the port's output queue while bytes wait in it
    void reportFirmwareSent();
    qint64 portOutputQueue() const;

    void sendHead();
    bool isIdle() const { return !commandTimer->isActive(); }
    void appendRequest(uint16_t param, ERequestKind kind);
    void removeHead();
    bool headIs(uint16_t param) const;
    void closePort();
    // Opens the port exclusively; the user's text for why it failed, empty on success.
    QString openPort();
    void dropNoise();
    // Closes the port and reports the device lost, after three failed attempts.
    void giveUp(const char* debugLine);
    void onPortError(QSerialPort::SerialPortError error);

    void handleKindReply(ERequestKind expected, const char* syncErrorLine);
    void handleParamValue(const QByteArray& packet);
    void handleDebugText(const QByteArray& text);
    void handleSettingsBlockReply(const QByteArray& packet);
    void handlePasswordReply(const QByteArray& packet);
    void reportStatus(const ReplyStatusAction& action);

    // Firmware upload
    void awaitGreeting();
    void failUpload(const QString& text);
    QString firmwareTimeoutText() const;
    bool handleBootloaderGreeting();
    void enterBootloader();
    void handleFirmwareState(const QByteArray& packet);
    void sendNextFirmwareChunk();
    void writeFirmwareBytes(const QByteArray& bytes);
};
