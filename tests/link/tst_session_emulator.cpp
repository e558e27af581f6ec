// The link against the device emulator over its pseudo-terminal: the whole session end to end.
#include "deviceemulator.h"
#include "linktestsupport.h"
#include "linktimings.h"
#include "logcapture.h"
#include "portdiscovery.h"
#include "settingsimage.h"
#include "statelists.h"

#include <QSerialPort>
#include <QTemporaryFile>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Parameter ids read back from the emulator. The APN is the setting that settingsWrite changes.
// The IMEI is checked after a state poll whenever the model's state list includes it. Both are
// compared across the parallel links.
constexpr uint16_t kApnId = 74;
constexpr uint16_t kImeiId = 1064;

// Fills the image with byte i = (13·i + 5) & 0xFF, so i = 0 gives 5 and i = 20 gives 265 & 0xFF =
// 9. Since 13 is odd, every byte value appears once per 256 bytes, so a lost, doubled or shifted
// chunk whose offset is not a multiple of 256 shows in the byte comparison.
QByteArray firmwareImage(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 13 + 5) & 0xFF);
    return image;
}

// Extracts each GetParam request's parameter id as a little-endian word from payload bytes 4 and
// 5; for example, bytes 0x28, 0x04 give 0x0428 = 1064. Other packet types and payloads shorter
// than six bytes are skipped. The order is kept, so comparisons check the request order as well as
// the set.
QList<uint16_t> getParamIds(const QList<DeviceEmulator::Received>& packets)
{
    QList<uint16_t> ids;
    for (const DeviceEmulator::Received& packet : packets) {
        if (packet.type == GetParam && packet.payload.size() >= 6)
            ids.append(uint16_t(uint8_t(packet.payload[4]) | (uint8_t(packet.payload[5]) << 8)));
    }
    return ids;
}

// Bytes the shared settings image holds for a parameter id, found through its setting index; the
// tests compare these with what the emulator stores.
QByteArray fieldBytes(uint16_t id)
{
    return settingBytes(settingIndexOf(id));
}

} // namespace

// Each test gets a fresh link and signal recorder from init and an emulator from connectTo, and
// cleanup tears them down. Link, emulator and firmware file are members so they live across the
// test's event-loop waits.
class TestSessionEmulator : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> linkLog;

    std::unique_ptr<DeviceExchanger> link;
    std::unique_ptr<DeviceEmulator> emulator;
    std::unique_ptr<QTemporaryFile> file;
    // Made in init with the link as its constructor argument. Its events list is cleared after the
    // handshake, so tests see only their own signals.
    SignalRecorder* recorder = nullptr;

    // Starts an emulator of the given model, lists only its pseudo-terminal as a device and
    // connects the link. It then waits until the link is connected with no requests pending and
    // checks the detected model. Received packets and recorded events are cleared last, so each
    // test compares only the traffic it caused.
    void connectTo(uint8_t model)
    {
        emulator = std::make_unique<DeviceEmulator>(model);
        QVERIFY(emulator->start());
        emulator->setBootloaderGreetingDelay(20);
        listPortsAsDevices({emulator->slavePath()});
        // The water-meter model is announced up front and searched on its known path. Every other
        // model starts at 0 and must be found by discovery, which the comparison below checks.
        currentDeviceType = model == WQ ? WQ : 0;
        QVERIFY(link->SearchDevice(model == WQ ? emulator->slavePath() : QString()));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 5000);
        QCOMPARE(currentDeviceType, model);
        emulator->clearReceived();
        recorder->events.clear();
    }

    // The temporary file is kept in a member so it exists until cleanup while the link reads it by
    // name. An empty name comes back when the file cannot be opened. The flush puts the bytes in
    // the file before the name is handed out.
    QString writeFirmwareFile(const QByteArray& image)
    {
        file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            return {};
        file->write(image);
        file->flush();
        return file->fileName();
    }

private slots:
    void initTestCase() { linkLog = std::make_unique<LogCapture>("tarn.link"); }

    // Resets the process-wide settings image to defaults and switches to test timings before a new
    // link is built, so no test sees values left by another.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        useTestTimings();
        link = std::make_unique<DeviceExchanger>();
        recorder = new SignalRecorder(link.get());
    }

    // Destroys the link before the emulator, then the firmware file, and resets the port lister to
    // an empty one.
    void cleanup()
    {
        link.reset();
        emulator.reset();
        file.reset();
        setPortLister({});
    }

    void statePoll_data()
    {
        QTest::addColumn<int>("model");
        for (EDeviceType type : allDeviceTypes())
            QTest::addRow("%d", int(type)) << int(type);
    }
    // Polls state and expects the GetParam ids in exactly the model's state order. Only the
    // water-meter model must also receive the after-state command. The IMEI bytes are compared
    // only where the model's state list contains that id.
    void statePoll()
    {
        QFETCH(int, model);
        connectTo(uint8_t(model));
        link->LoadState();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("StateLoaded"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 5000);
        QCOMPARE(getParamIds(emulator->received()), stateIdsFor(uint8_t(model)));
        QCOMPARE(emulator->commandsReceived(),
                 model == WQ ? QList<uint8_t>{SI_CMD_WMX_AFTER_STATE} : QList<uint8_t>{});
        QCOMPARE(currentDeviceType, uint8_t(model));
        if (stateIdsFor(uint8_t(model)).contains(kImeiId))
            QCOMPARE(fieldBytes(kImeiId), emulator->value(kImeiId));
    }

    void settingsRead_data()
    {
        QTest::addColumn<int>("model");
        for (EDeviceType type : allDeviceTypes())
            QTest::addRow("%d", int(type)) << int(type);
    }
    // Every supported setting must be requested in order, and its bytes in the image must equal
    // the emulator's. Comparing as hex makes a mismatch readable in the failure output.
    void settingsRead()
    {
        QFETCH(int, model);
        connectTo(uint8_t(model));
        link->LoadSettings();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("SettingsLoaded"), 20000);
        const QList<uint16_t> ids = supportedSettingIds(uint8_t(model));
        QCOMPARE(getParamIds(emulator->received()), ids);
        for (uint16_t id : ids)
            QCOMPARE(fieldBytes(id).toHex(), emulator->value(id).toHex());
    }

    // The load must recover from one corrupted and one dropped reply: all values still match and
    // no disconnect is reported.
    void settingsReadThroughFaults()
    {
        connectTo(RXA);
        emulator->corruptNextReplies(1);
        emulator->dropNextReplies(1);
        link->LoadSettings();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("SettingsLoaded"), 20000);
        for (uint16_t id : supportedSettingIds(RXA))
            QCOMPARE(fieldBytes(id).toHex(), emulator->value(id).toHex());
        QVERIFY(!recorder->events.contains("DeviceDisconnected"));
    }

    void settingsWrite_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("event");
        QTest::newRow("stored") << false << "InfoMessage:Device settings applied";
        QTest::newRow("locked") << true << "ErrorMessage:Access denied";
    }
    // Loads first so the image holds the device's values, then changes only the APN and saves. In
    // the stored row, one settings block is written and the APN matches the image. In the locked
    // row, the only event is the access error, nothing is stored and the emulator's APN keeps its
    // earlier bytes.
    void settingsWrite()
    {
        QFETCH(bool, locked);
        QFETCH(QString, event);
        connectTo(RXA);
        link->LoadSettings();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("SettingsLoaded"), 20000);
        recorder->events.clear();
        emulator->setSettingsLocked(locked);
        const QByteArray before = emulator->value(kApnId);

        // Zeroing the whole field first leaves no stale bytes after the shorter string's
        // terminator, so the stored value is fully determined.
        std::memset(settingsImage.apn, 0, sizeof settingsImage.apn);
        qstrcpy(settingsImage.apn, "iot.tarn.example");
        link->SaveSettings();
        // An exact list comparison: the expected message must be the only event after the save.
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, QStringList{event}, 5000);
        QCOMPARE(emulator->settingsBlocksStored(), locked ? 0 : 1);
        QCOMPARE(emulator->value(kApnId), locked ? before : fieldBytes(kApnId));
    }

    void singleParameterWrite()
    {
        connectTo(WQ);
        settingsImage.meterSerialNumber = 20240917;
        // Sends one parameter to the water-meter model. Once no requests are pending, the
        // emulator's value for that id must come to equal the image bytes.
        link->setParam(1099);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(emulator->value(1099), fieldBytes(1099), 5000);
    }

    void commands_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<uint8_t>>("received");
        QTest::newRow("RX-A pulse reset")
            << int(RXA) << int(SI_CMD_RESET_PULSE_1) << QList<uint8_t>{SI_CMD_RESET_PULSE_1};
        // The water-meter model must receive the before-command marker ahead of the command
        // itself.
        QTest::newRow("WQ MQTT session")
            << int(WQ) << int(SI_CMD_FORCE_MQTT)
            << QList<uint8_t>{SI_CMD_WMX_BEFORE_COMMAND, SI_CMD_FORCE_MQTT};
    }
    void commands()
    {
        QFETCH(int, model);
        QFETCH(int, command);
        QFETCH(QList<uint8_t>, received);
        connectTo(uint8_t(model));
        link->SendCommand(si_cmd_e(command));
        if (model == WQ)
            link->LoadState(); // sends the queued commands
        QTRY_COMPARE_WITH_TIMEOUT(emulator->commandsReceived(), received, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 5000);
    }

    void password_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<QStringList>("events");
        // The emulator's password is 0x1234. Typing it gives the granted message followed by
        // correctPin, while 0x4321 gives only the error.
        QTest::newRow("right") << 0x1234 << QStringList{"InfoMessage:Access granted", "correctPin"};
        QTest::newRow("wrong") << 0x4321 << QStringList{"ErrorMessage:Wrong password"};
    }
    void password()
    {
        QFETCH(int, typed);
        QFETCH(QStringList, events);
        connectTo(WQ);
        emulator->setAccessPassword(0x1234);
        link->sendPassword(uint16_t(typed));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, events, 5000);
    }

    void firmwareUpload_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("size");
        // A 5000-byte image for one model and a 600-byte image for the water-meter model cover the
        // whole-file and chunked upload paths.
        QTest::newRow("whole file") << int(RXC_R2) << 5000;
        QTest::newRow("water meter in chunks") << int(WQ) << 600;
    }
    void firmwareUpload()
    {
        QFETCH(int, model);
        QFETCH(int, size);
        connectTo(uint8_t(model));
        // The emulator is given the image size before the upload starts.
        emulator->setExpectedFirmwareSize(size);
        const QByteArray image = firmwareImage(size);
        link->SetFirmwareFilename(writeFirmwareFile(image));
        link->SendCommand(SI_CMD_FW_UPDATE);
        if (model == WQ)
            link->LoadState();
        // After the done message, the emulator holds the exact image and 100 % is the last event.
        // A reconnect was reported without a lost-connection error. The link has dropped the file
        // name, closed its port and has no echo bytes left to skip.
        QTRY_VERIFY_WITH_TIMEOUT(
            recorder->events.contains("FWUpdMessage:Frimware uploading done, device disconnected"),
            20000);
        QCOMPARE(emulator->firmwareReceived(), image);
        QCOMPARE(recorder->events.last(), QString("FWUpdPercent:100"));
        QVERIFY(recorder->events.contains("FWUpdMessage:Device reconnected"));
        QVERIFY(!recorder->events.contains("ExchangeError:Connection with device is lost"));
        QVERIFY(link->firmwareFilename().isEmpty());
        QVERIFY(!link->isPortOpen());
        QCOMPARE(link->echoSkipCount(), uint16_t(0));
    }

    void unplug()
    {
        connectTo(RXB);
        auto* port = link->findChild<QSerialPort*>();
        QVERIFY(port);
        int portErrors = 0;
        connect(port, &QSerialPort::errorOccurred, this, [&portErrors] { ++portErrors; });
        link->LoadState();
        // Hangs up the pseudo-terminal while the state poll just started is still in flight.
        emulator->hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(!link->isPortOpen(), 3000);
        QTest::qWait(500); // long enough for a spinning notifier to pile up errors
        // Losing the line must be reported once, as a single disconnect, with the request queue
        // emptied and the port's error signal fired at most three times during the wait.
        QCOMPARE(recorder->count("ExchangeError:Connection with device is lost"), 1);
        QCOMPARE(recorder->count("DeviceDisconnected"), 1);
        QVERIFY(link->pendingRequests().isEmpty());
        QVERIFY2(portErrors <= 3, qPrintable(QString::number(portErrors)));
    }

    // Links with images of their own work side by side on one event loop, each on its own port,
    // and leave the process image alone.
    void linksWithImagesOfTheirOwn()
    {
        // Each Line is heap-allocated through unique_ptr, so its address stays fixed while the
        // vector grows. The link holds the line's own image and model, and the lambdas hold the
        // raw pointer.
        struct Line
        {
            SettingsImage image{};
            uint8_t model = 0;
            std::unique_ptr<DeviceEmulator> device;
            std::unique_ptr<DeviceExchanger> link;
            bool written = false;
        };
        const uint8_t models[] = {RXA, RXC, WQ};
        std::vector<std::unique_ptr<Line>> lines;
        for (uint8_t model : models) {
            auto line = std::make_unique<Line>();
            line->device = std::make_unique<DeviceEmulator>(model);
            QVERIFY(line->device->start());
            // Gives each emulator a different IMEI by putting the model number after a fixed
            // prefix and padding with two zero bytes. Its first 16 bytes are later compared with
            // the link's own image.
            line->device->setValue(kImeiId, QByteArray("86000000000000") +
                                                QByteArray::number(model) +
                                                QByteArray(18 - 16, '\0'));
            line->link = std::make_unique<DeviceExchanger>(line->image, line->model);
            const QString path = line->device->slavePath();
            // Each link discovers only its own emulator's port, so the three searches cannot pick
            // up each other's devices.
            line->link->setPortLister([path] { return QList<PortCandidate>{devicePort(path)}; });
            Line* raw = line.get();
            // Queued: a request made while the link still handles the reply would be dropped.
            connect(
                raw->link.get(), &DeviceExchanger::DeviceConnected, this,
                [raw] { raw->link->LoadState(); }, Qt::QueuedConnection);
            // The chain continues: a loaded state starts the settings load, and loaded settings
            // set the APN in this line's image and save it.
            connect(
                raw->link.get(), &DeviceExchanger::StateLoaded, this,
                [raw] { raw->link->LoadSettings(); }, Qt::QueuedConnection);
            connect(
                raw->link.get(), &DeviceExchanger::SettingsLoaded, this,
                [raw] {
                    qstrcpy(raw->image.apn, "own.apn");
                    raw->link->SaveSettings();
                },
                Qt::QueuedConnection);
            // A direct connection: the success message marks this line as written, which the waits
            // below poll.
            connect(raw->link.get(), &DeviceExchanger::InfoMessage, this, [raw](const QString& t) {
                if (t == QLatin1String("Device settings applied"))
                    raw->written = true;
            });
            // Set before SearchDevice. The water-meter model is announced and searched by path;
            // the others start at 0 for discovery, and the link is later expected to have set this
            // field to the detected model.
            line->model = model == WQ ? WQ : 0;
            QVERIFY(line->link->SearchDevice(model == WQ ? path : QString()));
            lines.push_back(std::move(line));
        }
        // A snapshot of the process-wide image taken before the event loop runs any link; it must
        // be byte-identical at the end.
        const QByteArray processImage(reinterpret_cast<const char*>(&settingsImage),
                                      sizeof settingsImage);
        for (const auto& line : lines)
            QTRY_VERIFY_WITH_TIMEOUT(line->written, 20000);
        for (int i = 0; i < int(lines.size()); ++i) {
            const Line& line = *lines[size_t(i)];
            // Each link detected its own model into its own field, read the IMEI into its own
            // image, and wrote "own.apn" with its terminator to its own device.
            QCOMPARE(line.model, models[i]);
            QCOMPARE(QByteArray(line.image.imei), line.device->value(kImeiId).left(16));
            QCOMPARE(line.device->value(kApnId).left(8), QByteArray("own.apn\0", 8));
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&settingsImage), sizeof settingsImage),
                 processImage);
        // The global device type was never touched by these links.
        QCOMPARE(currentDeviceType, uint8_t(0));
    }
};

QTEST_GUILESS_MAIN(TestSessionEmulator)
#include "tst_session_emulator.moc"
