// The link's side of a firmware upload: bootloader jump, reconnection, greeting, transfer and the
// bootloader's progress, against a scripted device on a pseudo-terminal.
#include "linktestsupport.h"
#include "linktimings.h"
#include "logcapture.h"
#include "portdiscovery.h"
#include "settingsimage.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <climits>
#include <memory>

namespace {

// The line the bootloader sends when it is ready; wholeFileUpload splits it after 20 bytes.
const QByteArray kGreeting = "bootloader ready to receive firmware\n";

// Deterministic bytes, (i*31+7) mod 256, so the first three are 7, 38 and 69; a dropped,
// duplicated or reordered byte changes the compared image.
QByteArray firmwareImage(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    return image;
}

// Filters the captured lines by prefix; the chunk tests use it for the link's "Send" lines.
QStringList linesStartingWith(const LogCapture& log, const QString& prefix)
{
    QStringList matching;
    for (const QString& line : log.lines()) {
        if (line.startsWith(prefix))
            matching << line;
    }
    return matching;
}

} // namespace

class TestLinkFirmware : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> linkLog;

    std::unique_ptr<DeviceExchanger> link;
    std::unique_ptr<FakeDevice> device;
    std::unique_ptr<QTemporaryFile> file;
    // Records the link's signals as "Name:argument" strings, in the order they arrive, as the
    // expected lists show.
    SignalRecorder* recorder = nullptr;

    // Connects to a fresh scripted device of the given model and waits until its identification
    // requests are drained. It then clears requests, events and log, so each test sees only its
    // own traffic.
    void connectTo(uint8_t model)
    {
        device = std::make_unique<FakeDevice>(model);
        QVERIFY(searchDevice(*link, *device));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        device->requests.clear();
        recorder->events.clear();
        linkLog->clear();
    }

    QString writeFirmwareFile(const QByteArray& image)
    {
        // Held in a member so the file exists until cleanup; an empty name is returned if it
        // cannot be opened.
        file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            return {};
        file->write(image);
        // Flushed so the link reads the whole image when it opens the file by name.
        file->flush();
        return file->fileName();
    }

    // The device answers the firmware command by jumping to its bootloader.
    void jumpOnFirmwareCommand()
    {
        // Only the firmware command, identified by the command code at payload byte 4, is answered
        // here; for every other frame the lambda returns false.
        device->intercept = [this](const Frame& frame) {
            if (frame.type != Command || uint8_t(frame.payload[4]) != SI_CMD_FW_UPDATE)
                return false;
            // An empty command reply followed by the debug text that the link takes as the jump to
            // the bootloader.
            device->send(emptyReplyPacket(CommandReply) + debugTextPacket("go to bootloader"));
            return true;
        };
    }

    // From a connected device to the link waiting for the bootloader greeting.
    void startUpload(const QByteArray& image)
    {
        jumpOnFirmwareCommand();
        link->SetFirmwareFilename(writeFirmwareFile(image));
        link->SendCommand(SI_CMD_FW_UPDATE);
        if (currentDeviceType == WQ)
            link->LoadState(); // the water-meter model sends commands with the poll
        // Waiting for the greeting is under way, not an end: 0, not -1.
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("FWUpdPercent:0"), 3000);
        // The exact order matters: the jump text, the disconnect, the wait message, the reconnect,
        // then percent 0.
        QCOMPARE(recorder->events,
                 (QStringList{"PrintfReceived:go to bootloader", "DeviceDisconnected",
                              "FWUpdMessage:Wait for device reconnection...",
                              "FWUpdMessage:Device reconnected", "FWUpdPercent:0"}));
        QVERIFY(link->isPortOpen());
        QCOMPARE(linkLog->count("Ready to start FW update, reconnect to device"), 1);
        QCOMPARE(linkLog->count("Device successfully reconnected"), 1);
        // No identification while the bootloader is awaited.
        QTest::qWait(2 * linkTimings().deviceTypeDelayFirmware);
        // Since connectTo, only the firmware command arrived; nothing was sent after the
        // reconnect.
        QCOMPARE(device->requests.size(), 1);
        device->requests.clear();
        // The fake device now plays the bootloader; events and log are cleared so each test checks
        // only the transfer.
        device->firmwareMode = true;
        recorder->events.clear();
        linkLog->clear();
    }

private slots:
    // One capture for the whole run; its filter and handler stay installed while the test object
    // lives.
    void initTestCase() { linkLog = std::make_unique<LogCapture>("tarn.link"); }

    void init()
    {
        clearSettingsImage();
        useTestTimings();
        link = std::make_unique<DeviceExchanger>();
        // A new recorder for each new link, so events never mix between tests.
        recorder = new SignalRecorder(link.get());
        linkLog->clear();
    }

    void cleanup()
    {
        link.reset();
        device.reset();
        file.reset();
        // An empty lister replaces the one a test pointed at its device.
        setPortLister({});
    }

    void wholeFileUpload_data()
    {
        QTest::addColumn<bool>("splitGreeting");
        QTest::newRow("greeting in one read") << false;
        QTest::newRow("greeting split across reads") << true;
    }
    void wholeFileUpload()
    {
        QFETCH(bool, splitGreeting);
        // This model receives the whole file in one piece, with no chunking.
        connectTo(RXA_R2);
        const QByteArray image = firmwareImage(3000);
        startUpload(image);

        if (splitGreeting) {
            // The first read carries a prefix and the first 20 greeting bytes. The link must keep
            // them buffered and must not start the transfer on a partial greeting.
            device->send("boot v2 " + kGreeting.left(20));
            QTRY_VERIFY_WITH_TIMEOUT(link->receiveBuffer().endsWith(kGreeting.left(20)), 2000);
            // Gives the link 30 ms to act wrongly on the partial line; the firmware staying empty
            // shows that it waited.
            QTest::qWait(30);
            QVERIFY(device->firmware.isEmpty());
            device->send(kGreeting.mid(20));
        } else {
            device->send(kGreeting);
        }
        QTRY_COMPARE_WITH_TIMEOUT(device->firmware.size(), image.size(), 3000);
        QCOMPARE(device->firmware, image);
        // The greeting and its prefix are consumed, not left in the buffer.
        QVERIFY(link->receiveBuffer().isEmpty());
        QCOMPARE(linkLog->lines(), QStringList{"Send firmware file"});
        // On this path the count stays at zero: no echo is waited for after the transfer.
        QCOMPARE(link->echoSkipCount(), uint16_t(0));

        // 1500 of 3000 gives the 50% event; state 1 in the second packet is the accepted end.
        device->send(firmwareStatePacket(1500, 3000, 0));
        device->send(firmwareStatePacket(3000, 3000, 1));
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("FWUpdPercent:100"), 3000);
        QCOMPARE(recorder->events,
                 (QStringList{"FWUpdMessage:Uploading firmware...", "FWUpdPercent:50",
                              "DeviceDisconnected",
                              "FWUpdMessage:Frimware uploading done, device disconnected",
                              "FWUpdPercent:100"}));
        // The pending file name is cleared once the upload succeeds.
        QVERIFY(link->firmwareFilename().isEmpty());
        QVERIFY(!link->isPortOpen());
        QCOMPARE(linkLog->count("FW succesfully updated"), 1);
        // The finished upload leaves no silence timer behind.
        QTest::qWait(2 * linkTimings().firmwareSilence);
        // Still five events: the silence timer added nothing after the upload ended.
        QCOMPARE(recorder->events.size(), 5);
    }

    void chunkedUpload_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<QStringList>("sendLines");
        // The first chunk is 80 bytes, later chunks at most 256, and each log line gives what is
        // left. For 600: 80, then 256 leaving 264, then 256 leaving 8, then a last chunk of 8.
        QTest::newRow("600 bytes")
            << 600 << QList<int>{80, 256, 256, 8}
            << QStringList{"Send WMX firmware file size 600", "Send WMX firmware file first chunk",
                           "Send chunk with size 256, fw size = 264",
                           "Send chunk with size 256, fw size = 8",
                           "Send last chunk with size = 8"};
        // 80 + 255 = 335; a remainder under 256 goes straight out as the last chunk.
        QTest::newRow("335 bytes")
            << 335 << QList<int>{80, 255}
            << QStringList{"Send WMX firmware file size 335", "Send WMX firmware file first chunk",
                           "Send last chunk with size = 255"};
        // 80 + 256 uses up all 336 bytes, so an empty last chunk still follows.
        QTest::newRow("336 bytes")
            << 336 << QList<int>{80, 256, 0}
            << QStringList{"Send WMX firmware file size 336", "Send WMX firmware file first chunk",
                           "Send chunk with size 256, fw size = 0",
                           "Send last chunk with size = 0"};
        // A 50-byte file fits in the first chunk, which then carries only 50 bytes, followed by an
        // empty last chunk.
        QTest::newRow("shorter than the first chunk")
            << 50 << QList<int>{50, 0}
            << QStringList{"Send WMX firmware file size 50", "Send WMX firmware file first chunk",
                           "Send last chunk with size = 0"};
    }
    void chunkedUpload()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, chunks);
        QFETCH(QStringList, sendLines);
        connectTo(WQ);
        const QByteArray image = firmwareImage(size);
        startUpload(image);
        device->send(kGreeting);

        int sent = 0;
        for (int k = 0; k < chunks.size(); ++k) {
            const int chunk = chunks[k];
            // Chunk k's "Send" line is line k+2, after the size line and the first-chunk line.
            QTRY_COMPARE_WITH_TIMEOUT(linesStartingWith(*linkLog, "Send").size(), k + 2, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(device->firmware.size(), sent + chunk, 3000);
            // The count grows by exactly what went out, ...
            QCOMPARE(int(link->echoSkipCount()), chunk);
            sent += chunk;
            // ... and the line's echo, here in two reads, is skipped before the next packet.
            const QByteArray echo = device->firmware.mid(sent - chunk, chunk);
            // Chunks of 0 or 1 bytes are echoed in one send. A 256-byte chunk is echoed as 128 and
            // 128, leaving a count of 128 after the first half.
            if (chunk > 1) {
                device->send(echo.left(chunk / 2));
                // For 255 bytes, 127 go first and 128 are still to be skipped.
                QTRY_COMPARE_WITH_TIMEOUT(int(link->echoSkipCount()), chunk - chunk / 2, 2000);
                QVERIFY(link->receiveBuffer().isEmpty());
            }
            const bool last = k == chunks.size() - 1;
            // The rest of the echo and the progress packet arrive together; exactly the remaining
            // echo bytes must be dropped before the packet is parsed. State 1 marks the last
            // chunk.
            device->send(echo.mid(chunk > 1 ? chunk / 2 : 0) +
                         firmwareStatePacket(uint32_t(sent), uint32_t(size), last ? 1 : 0));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            recorder->events.contains("FWUpdMessage:Frimware uploading done, device disconnected"),
            3000);
        QCOMPARE(device->firmware, image);
        QCOMPARE(linesStartingWith(*linkLog, "Send"), sendLines);
        // One request fewer than chunks: the first chunk goes after the greeting, and each later
        // chunk after a non-final progress packet.
        QCOMPARE(linkLog->count("FW get request"), chunks.size() - 1);
        QCOMPARE(link->echoSkipCount(), uint16_t(0));
        QVERIFY(!link->isPortOpen());
    }

    void percentage_data()
    {
        QTest::addColumn<uint>("done");
        QTest::addColumn<uint>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << 150u << 300u << 50;
        // The percentage rounds down: 299 of 300 is 99, not 100.
        QTest::newRow("truncated") << 299u << 300u << 99;
        QTest::newRow("all") << 1000u << 1000u << 100;
        // A zero total gives 0 instead of dividing by zero.
        QTest::newRow("total 0") << 0u << 0u << 0;
        QTest::newRow("done with total 0") << 10u << 0u << 0;
        // Values above 100 pass through: 300 of 150 gives 200.
        QTest::newRow("done beyond total") << 300u << 150u << 200;
        // 0xFFFFFFFF times 100 exceeds the int range, and the result is capped at INT_MAX.
        QTest::newRow("beyond the int range") << 0xFFFFFFFFu << 1u << INT_MAX;
    }
    void percentage()
    {
        QFETCH(uint, done);
        QFETCH(uint, total);
        QFETCH(int, percent);
        connectTo(RXB);
        device->send(firmwareStatePacket(done, total, 0));
        // Each progress packet produces exactly the message and the percent, nothing more.
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events.size(), 2, 2000);
        QCOMPARE(recorder->events, (QStringList{"FWUpdMessage:Uploading firmware...",
                                                "FWUpdPercent:" + QString::number(percent)}));
        QCOMPARE(linkLog->count("FW update percentage " + QString::number(percent)), 1);
    }

    void endStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("filePending");
        QTest::addColumn<bool>("portOpen");
        const QStringList progress{"FWUpdMessage:Uploading firmware...", "FWUpdPercent:50"};
        // Failed and flash-corrupted rows expect these three events after their own.
        const QStringList silence{"ExchangeError:Connection with device is lost", "FWUpdPercent:-1",
                                  "DeviceDisconnected"};
        // State 1 clears the pending file; states 2 and 3 keep it.
        QTest::newRow("accepted")
            << 1
            << progress + QStringList{"DeviceDisconnected",
                                      "FWUpdMessage:Frimware uploading done, device disconnected",
                                      "FWUpdPercent:100"}
            << false << false;
        QTest::newRow("failed")
            << 2
            << progress +
                   QStringList{"FWUpdMessage:Frimware uploading failed, device disconnected",
                               "FWUpdPercent:-1", "DeviceDisconnected"} +
                   silence
            << true << false;
        QTest::newRow("flash corrupted")
            << 3
            << progress +
                   QStringList{"FWUpdMessage:Can't update firmware, flash memory corruption. "
                               "Device disconnected",
                               "FWUpdPercent:-2", "DeviceDisconnected"} +
                   silence
            << true << false;
        // An unknown state is no final word: the silence after it is a stalled upload.
        const QString stalled = "The bootloader stopped reporting progress at 50%; the device may "
                                "be waiting in its bootloader. Upload the firmware again.";
        // State 7 ends in the stalled-upload message once the silence limit passes, reporting 50%
        // from the packet before it.
        QTest::newRow("unknown state")
            << 7
            << progress + QStringList{"FWUpdMessage:" + stalled, "FWUpdPercent:-1",
                                      "DeviceDisconnected", "ExchangeError:" + stalled}
            << true << false;
    }
    void endStates()
    {
        QFETCH(int, state);
        QFETCH(QStringList, events);
        QFETCH(bool, filePending);
        QFETCH(bool, portOpen);
        connectTo(RXC);
        // Only makes a file pending; the path is never opened in this test.
        link->SetFirmwareFilename("/tmp/pending.tbf");
        device->send(firmwareStatePacket(50, 100, 0) +
                     firmwareStatePacket(100, 100, uint8_t(state)));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, events, 3000);
        // Waits beyond the silence limit, so any late event would show up in the comparison below.
        QTest::qWait(linkTimings().firmwareSilence + 100);
        QCOMPARE(recorder->events, events);
        QCOMPARE(!link->firmwareFilename().isEmpty(), filePending);
        QCOMPARE(link->isPortOpen(), portOpen);
        if (state == 7)
            QCOMPARE(linkLog->count("Unknown fw upd state"), 1);
    }

    // Whoever handed over a file (the file server's temporary copy) learns when the upload no
    // longer needs it: replaced by another file, or the update done; a failed update keeps it.
    void firmwareFileReleasedWhenDoneOrReplaced_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("released");
        QTest::newRow("done") << 1 << true;
        QTest::newRow("failed") << 2 << false;
    }
    void firmwareFileReleasedWhenDoneOrReplaced()
    {
        QFETCH(int, state);
        QFETCH(bool, released);
        connectTo(RXC);
        QSignalSpy spy(link.get(), &DeviceExchanger::FirmwareFileReleased);
        link->SetFirmwareFilename("/tmp/first.tbf");
        // Setting the same name again releases nothing.
        link->SetFirmwareFilename("/tmp/first.tbf");
        QVERIFY(spy.isEmpty());
        // Replacing the name releases the previous one once.
        link->SetFirmwareFilename("/tmp/second.tbf");
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("/tmp/first.tbf"));
        device->send(firmwareStatePacket(50, 100, 0) +
                     firmwareStatePacket(100, 100, uint8_t(state)));
        QTRY_VERIFY_WITH_TIMEOUT(!link->isPortOpen(), 3000);
        // After state 1 the second file is released; after state 2 it is kept.
        QCOMPARE(spy.size(), released ? 1 : 0);
        if (released)
            QCOMPARE(spy.first().first().toString(), QStringLiteral("/tmp/second.tbf"));
    }

    void silenceDuringUpload()
    {
        connectTo(RXA);
        // An 800 ms limit makes the timing below distinguishable.
        linkTimings().firmwareSilence = 800;
        device->send(firmwareStatePacket(10, 100, 0));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events.size(), 2, 2000);
        // Each progress packet restarts the limit.
        QTest::qWait(400);
        device->send(firmwareStatePacket(20, 100, 0));
        // At 1000 ms after the first packet but only 600 ms after the second, below 800 ms: no
        // stall yet, and four events come from the two packets.
        QTest::qWait(600);
        QCOMPARE(recorder->events.size(), 4);
        // About 800 ms after the second packet, the stall adds four events, naming the last
        // reported 20%.
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events.size(), 8, 2000);
        // The message names the step that stalled, in the firmware window and as an error.
        const QString stalled = "The bootloader stopped reporting progress at 20%; the device may "
                                "be waiting in its bootloader. Upload the firmware again.";
        QCOMPARE(recorder->events.mid(4),
                 (QStringList{"FWUpdMessage:" + stalled, "FWUpdPercent:-1", "DeviceDisconnected",
                              "ExchangeError:" + stalled}));
        QVERIFY(!link->isPortOpen());
    }

    void greetingWithoutPendingFile()
    {
        connectTo(RXA);
        // A greeting with no file pending, preceded by a line break.
        device->send("\r\n" + kGreeting);
        // The user learns why: a device greets like this after an interrupted upload.
        QTRY_COMPARE_WITH_TIMEOUT(
            recorder->events,
            (QStringList{"DeviceDisconnected",
                         "ExchangeError:The device is waiting in its bootloader, probably after an "
                         "interrupted firmware upload. Upload the firmware again to start it."}),
            2000);
        QVERIFY(!link->isPortOpen());
        QVERIFY(link->receiveBuffer().isEmpty());
        // The link sends nothing to a device waiting in its bootloader.
        QVERIFY(device->requests.isEmpty());
    }

    void unreadableFileAtGreeting()
    {
        connectTo(RXA);
        link->SetFirmwareFilename("/nonexistent/firmware.tbf");
        device->send(kGreeting);
        const QString cause = "Cannot read \"/nonexistent/firmware.tbf\": no such file";
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events,
                                  (QStringList{"FWUpdMessage:" + cause, "FWUpdPercent:-1",
                                               "DeviceDisconnected", "ExchangeError:" + cause}),
                                  2000);
        // The only log line is the file error; nothing was sent.
        QCOMPARE(linkLog->lines(), QStringList{"Error firmware file opening"});
        QVERIFY(!link->isPortOpen());
    }

    void bootloaderJumpWithoutPendingFile()
    {
        connectTo(RXD);
        // With no file pending, the jump still leads to a reconnect and a fresh identification.
        device->send(debugTextPacket("reset: go to bootloader now"));
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("DeviceConnected:35"), 3000);
        QCOMPARE(recorder->events,
                 (QStringList{"PrintfReceived:reset: go to bootloader now", "DeviceDisconnected",
                              "FWUpdMessage:Wait for device reconnection...",
                              "FWUpdMessage:Device reconnected", "DeviceConnected:35"}));
        QCOMPARE(linkLog->count("Debug message received"), 1);
    }

    void reconnectionFails()
    {
        // The port is reached through a link that goes away with the device: a freed pty
        // number could be taken by another process before the reopen.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString portLink = dir.filePath("ttyTarn");
        device = std::make_unique<FakeDevice>(RXA);
        // The symlink gives the port a name that can be removed independently of the
        // pseudo-terminal.
        QVERIFY(QFile::link(device->peer.slavePath(), portLink));
        listPortsAsDevices({portLink});
        // Set directly, since this test connects without connectTo.
        currentDeviceType = RXA;
        QVERIFY(link->SearchDevice(QString()));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);
        recorder->events.clear();

        // A 500 ms delay leaves time to remove the link before the reopen.
        linkTimings().reconnectDelay = 500;
        link->SetFirmwareFilename("/tmp/pending.tbf");
        device->send(debugTextPacket("go to bootloader"));
        QTRY_VERIFY_WITH_TIMEOUT(!link->isPortOpen(), 2000);
        // With the link gone, the delayed reopen cannot find the port.
        QVERIFY(QFile::remove(portLink));
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("ExchangeError:Connection error"), 2000);
        // Two more delays pass; the error must stay the last event, with no further retry.
        QTest::qWait(2 * linkTimings().reconnectDelay);
        QCOMPARE(recorder->events.last(), QString("ExchangeError:Connection error"));
        QCOMPARE(linkLog->count("Error device reconnection"), 1);
        QVERIFY(!link->isPortOpen());
    }

    void unplugDuringUpload()
    {
        connectTo(RXA);
        device->send(firmwareStatePacket(10, 100, 0));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events.size(), 2, 2000);
        // The device hangs up during an upload that has reported 10%.
        device->peer.hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.size() > 2, 2000);
        // Three silence limits pass, and the silence timer must add nothing after the loss.
        QTest::qWait(3 * linkTimings().firmwareSilence);
        QCOMPARE(recorder->events.mid(2),
                 (QStringList{"ExchangeError:Connection with device is lost", "FWUpdPercent:-1",
                              "DeviceDisconnected"}));
        QVERIFY(!link->isPortOpen());
    }
};

QTEST_GUILESS_MAIN(TestLinkFirmware)
#include "tst_linkfirmware.moc"
