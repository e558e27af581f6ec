// The device session against a scripted device on a pseudo-terminal, with scaled timers.
#include "deniedaccess.h"
#include "linklog.h"
#include "linktestsupport.h"
#include "linktimings.h"
#include "logcapture.h"
#include "portdiscovery.h"
#include "settingsimage.h"
#include "statelists.h"

#include <QDateTime>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// How a test hands the port to the search. connectTo and identification pass searchDevice only
// whether the form is BareName, so UsbListing and FullPath reach it the same way and those rows
// differ by model and baud instead.
enum PortForm
{
    UsbListing,
    FullPath,
    BareName
};

// Collects the 16-bit id at payload offset 4 of each GetParam frame, in the order sent, and skips
// frames of any other type. settingsRead compares this list with the ids the model supports.
QList<uint16_t> getParamIds(const QList<Frame>& frames)
{
    QList<uint16_t> ids;
    for (const Frame& frame : frames) {
        if (frame.type == GetParam)
            ids.append(frame.u16At(4));
    }
    return ids;
}

// "C12" for Command 12, "G1064" for GetParam 1064 and so on, in the order sent.
QStringList describe(const QList<Frame>& frames)
{
    QStringList out;
    for (const Frame& frame : frames) {
        switch (frame.type) {
        case Command:
            // The command code is the single byte at offset 4, cast to unsigned so codes above 127
            // do not print as negative numbers.
            out << "C" + QString::number(uint8_t(frame.payload[4]));
            break;
        case GetParam:
            out << "G" + QString::number(frame.u16At(4));
            break;
        case SetParam:
            out << "S" + QString::number(frame.u16At(4));
            break;
        case Password:
            // Printed in hex, so sendPassword(0xA5C3) shows up as "Pa5c3".
            out << "P" + QString::number(frame.u16At(4), 16);
            break;
        // A settings block carries no id, so it is described by its type alone.
        case SettingsBlock:
            out << "B";
            break;
        default:
            // Frames of unknown type keep their numeric type, so a failed comparison shows what
            // was actually sent.
            out << "?" + QString::number(frame.type);
        }
    }
    return out;
}

// Lists the param of each request still waiting in the exchanger, in queue order. This lets a test
// check what a call queued before any of it reaches the device.
QList<uint16_t> queuedParams(const DeviceExchanger& link)
{
    QList<uint16_t> params;
    for (const ExchangeRequest& request : link.pendingRequests())
        params.append(request.param);
    return params;
}

// Distinct bytes for every setting so a mix-up of fields shows.
QByteArray patternFor(uint16_t id)
{
    // The buffer is as long as the setting's own slot, found through its index, so every byte of
    // the field is checked.
    QByteArray value(settingSizeAt(settingIndexOf(id)), '\0');
    for (int i = 0; i < value.size(); ++i)
        value[i] = char((id * 7 + i) & 0xFF);
    return value;
}

// Everything written to the standard output while `action` runs.
QByteArray captureStdout(const std::function<void()>& action)
{
    QTemporaryFile file;
    // If the temporary file cannot be opened, an empty array is returned and `action` is never
    // run.
    if (!file.open())
        return {};
    // Flushes first, so output buffered before the call is not written into the file.
    std::fflush(stdout);
    // Keeps a duplicate of the real standard output, so it can be restored after the action.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    action();
    // Flushes again while still redirected, so the action's buffered text lands in the file and
    // not on the restored stream.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The redirected descriptor shares the file's offset, which the writes moved to the end, so
    // the file is rewound before reading.
    file.seek(0);
    return file.readAll();
}

} // namespace

// Lets PortForm serve as a QTest data column and a QFETCH target; initTestCase also registers it
// at run time.
Q_DECLARE_METATYPE(PortForm)

class TestLinkSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> linkLog;

    // A new exchanger is built in init for every test function and destroyed in cleanup, so no
    // queue, counter or port carries over.
    std::unique_ptr<DeviceExchanger> link;
    // Set by connectTo or by a test; reset in cleanup after the link.
    std::unique_ptr<FakeDevice> device;
    // Created in init with the link passed in; the test never deletes it.
    SignalRecorder* recorder = nullptr;

    // Connects to a new scripted device of `model` and forgets what identification left behind.
    void connectTo(uint8_t model, PortForm form = UsbListing)
    {
        device = std::make_unique<FakeDevice>(model);
        QVERIFY(device->peer.isOpen());
        QVERIFY(searchDevice(*link, *device, form == BareName));
        // Waiting for the connection alone is not enough.
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);
        // The queue must also drain, so that no identification request is still in flight when the
        // test starts its own traffic.
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        // Identification sets the global device type, and it must match the scripted model.
        QCOMPARE(currentDeviceType, model);
        device->requests.clear();
        recorder->events.clear();
        linkLog->clear();
    }

private slots:
    void initTestCase()
    {
        // A single capture of the "tarn.link" category lasts the whole run; each test clears it
        // instead of rebuilding it.
        linkLog = std::make_unique<LogCapture>("tarn.link");
        qRegisterMetaType<PortForm>();
    }

    void init()
    {
        // Every test starts from an empty settings image filled with defaults, so values written
        // by an earlier test cannot leak into frames or comparisons.
        clearSettingsImage();
        applySettingDefaults();
        // Scaled timings are applied before the exchanger is created; single tests then shorten
        // commandTimeout further.
        useTestTimings();
        link = std::make_unique<DeviceExchanger>();
        recorder = new SignalRecorder(link.get());
        linkLog->clear();
    }

    void cleanup()
    {
        // The exchanger is destroyed before the scripted device it talks to, and the port lister
        // goes back to its default.
        link.reset();
        device.reset();
        setPortLister({});
    }

    void identification_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<PortForm>("form");
        // The baud rate the port must be opened at for that model: 115200 for RX-A, 9600 for WQ.
        QTest::addColumn<int>("baud");
        QTest::newRow("RX-A over USB") << int(RXA) << UsbListing << 115200;
        QTest::newRow("WQ by path") << int(WQ) << FullPath << 9600;
        QTest::newRow("WQ by name") << int(WQ) << BareName << 9600;
    }
    void identification()
    {
        QFETCH(int, model);
        QFETCH(PortForm, form);
        QFETCH(int, baud);
        device = std::make_unique<FakeDevice>(uint8_t(model));
        // Taken before the search, so the time the device is sent can be bounded on both sides.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(searchDevice(*link, *device, form == BareName));
        QCOMPARE(device->peer.slaveBaudRate(), baud);
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events,
                                  QStringList{"DeviceConnected:" + QString::number(model)}, 3000);
        QVERIFY(link->isConnected());

        // Identification is exactly a write of 1008 followed by a read of 1007, and nothing else.
        QCOMPARE(describe(device->requests), (QStringList{"S1008", "G1007"}));
        const Frame& time = device->requests.first();
        QCOMPARE(int(uint8_t(time.payload[6])), 4);
        // Seconds are rebuilt from two 16-bit halves at offsets 7 and 9, low half first. For
        // example, halves 0x6000 and 0x0001 give 0x16000.
        const qint64 sent = qint64(time.u16At(7)) | (qint64(time.u16At(9)) << 16);
        QVERIFY(sent >= before && sent <= QDateTime::currentSecsSinceEpoch());
        // The two identification frames carry consecutive packet counters.
        QCOMPARE(device->requests[1].counter(), device->requests[0].counter() + 1);
        for (const char* line :
             {"Try to found device", "Device found", "Time correction request", "Device connected"})
            QCOMPARE(linkLog->count(line), 1);
    }

    void silentDeviceIsLostAfterThreeTransmissions()
    {
        // With a 200 ms timeout the three transmissions take well under the 5000 ms wait.
        linkTimings().commandTimeout = 200;
        device = std::make_unique<FakeDevice>(RXA);
        device->silent = true;
        QVERIFY(searchDevice(*link, *device));
        QTRY_VERIFY_WITH_TIMEOUT(!recorder->events.isEmpty(), 5000);
        QCOMPARE(recorder->events, (QStringList{"ExchangeError:Connection with device is lost",
                                                "DeviceDisconnected"}));
        // A repeat reuses the same request, but each transmission takes the next counter, so the
        // third frame's counter is two past the first.
        QCOMPARE(describe(device->requests), (QStringList{"S1008", "S1008", "S1008"}));
        QCOMPARE(device->requests[2].counter(), device->requests[0].counter() + 2);
        QCOMPARE(linkLog->count("Timeout! Repeat request"), 2);
        QCOMPARE(linkLog->count("Device answer timeout"), 1);
        QVERIFY(!link->isPortOpen());
        QVERIFY(!link->isConnected());
        QVERIFY(link->pendingRequests().isEmpty());
        // Once the device is given up, the retry count is back at zero and the queue is empty.
        QCOMPARE(link->retryCount(), uint8_t(0));
        // Waits three more timeouts to show that nothing further is sent or reported after the
        // loss.
        QTest::qWait(3 * linkTimings().commandTimeout);
        QCOMPARE(device->requests.size(), 3);
        QCOMPARE(recorder->events.size(), 2);
    }

    void deviceAnsweringTheSecondTransmission()
    {
        linkTimings().commandTimeout = 300;
        device = std::make_unique<FakeDevice>(RXA);
        int timeRequests = 0;
        // The intercept is true only for the first SetParam. The expected traffic shows that
        // transmission going unanswered, so the repeat is the one that gets the reply.
        device->intercept = [&timeRequests](const Frame& frame) {
            return frame.type == SetParam && ++timeRequests == 1;
        };
        QVERIFY(searchDevice(*link, *device));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);
        QCOMPARE(describe(device->requests), (QStringList{"S1008", "S1008", "G1007"}));
        // A successful repeat resets the retry count to zero.
        QCOMPARE(link->retryCount(), uint8_t(0));
        QCOMPARE(linkLog->count("Timeout! Repeat request"), 1);
    }

    void lastMatchingPortIsOpened()
    {
        FakeDevice first(RXA);
        FakeDevice last(RXB);
        PtyPeer other;
        setPortLister([&] {
            // Candidates a and c match both vendor and product ids; b has the wrong product id; d
            // fails the third field and has zero ids.
            PortCandidate a{"a", first.peer.slavePath(), true, kDeviceVendorId, kDeviceProductId};
            PortCandidate b{"b", other.slavePath(), true, kDeviceVendorId, 0x1234};
            PortCandidate c{"c", last.peer.slavePath(), true, kDeviceVendorId, kDeviceProductId};
            PortCandidate d{"d", other.slavePath(), false, 0, 0};
            return QList<PortCandidate>{a, b, c, d};
        });
        // Clearing the device type makes the search pick the port from the listing, since the name
        // passed in is empty.
        currentDeviceType = 0;
        QVERIFY(link->SearchDevice(QString()));
        // portName holds the name without the "/dev/" prefix.
        QCOMPARE("/dev/" + link->portName(), last.peer.slavePath());
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, QStringList{"DeviceConnected:34"}, 3000);
        // Only the last matching port is ever opened, so the first device and the non-matching
        // peer receive nothing.
        QVERIFY(first.requests.isEmpty());
        QVERIFY(other.received().isEmpty());
    }

    void noMatchingPort()
    {
        PtyPeer other;
        setPortLister([&] {
            // The vendor id does not match, so no candidate qualifies.
            return QList<PortCandidate>{{"x", other.slavePath(), true, 0x1234, kDeviceProductId}};
        });
        currentDeviceType = RXA;
        // The search fails quietly: no port is opened, no signal is emitted, and only the search
        // line is logged.
        QVERIFY(!link->SearchDevice(QString()));
        QVERIFY(!link->isPortOpen());
        QVERIFY(recorder->events.isEmpty());
        QCOMPARE(linkLog->lines(), QStringList{"Try to found device"});
    }

    void missingPort_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("USB device") << int(RXA);
        QTest::newRow("WQ") << int(WQ);
    }
    void missingPort()
    {
        QFETCH(int, model);
        const QString missing = "/nonexistent/ttyTarn0";
        // The listing points at a path that does not exist.
        listPortsAsDevices({missing});
        currentDeviceType = uint8_t(model);
        // WQ is given the path directly, while the USB model finds it through the listing; both
        // must report the path in a "No such port" error.
        QVERIFY(!link->SearchDevice(model == WQ ? missing : QString()));
        QCOMPARE(recorder->events, QStringList{"ExchangeError:No such port: " + missing});
        QVERIFY(!link->isPortOpen());
    }

    // One port opened by two sessions, under its own name and through a link to it: the
    // second finds it busy, whoever runs them (root is not stopped by the port's own exclusive
    // mode). The first session keeps working.
    void portOpenedTwiceIsBusy_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("same name") << false;
        QTest::newRow("second name") << true;
    }
    void portOpenedTwiceIsBusy()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        FakeDevice device(RXA);
        // Defaults to the very same path; with throughLink, a symbolic link in a temporary
        // directory names the same pty.
        QString second = device.peer.slavePath();
        if (throughLink) {
            second = dir.filePath("ttyTarn");
            QVERIFY(QFile::link(device.peer.slavePath(), second));
        }
        QVERIFY(searchDevice(*link, device));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);

        DeviceExchanger other;
        SignalRecorder otherEvents(&other);
        currentDeviceType = WQ; // opened by path, as the water-meter model is
        // The second session fails even though the first one opened the port under a different
        // name.
        QVERIFY(!other.SearchDevice(second));
        QCOMPARE(otherEvents.events, QStringList{"ExchangeError:Device is found, but it's busy"});
        QVERIFY(!other.isPortOpen());

        currentDeviceType = RXA;
        // The first session must still complete a state poll after the second one's failed
        // attempt.
        link->LoadState();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("StateLoaded"), 3000);
    }

    // A port this user may not open: the error says so and names the remedies, for a port found
    // by USB identity and for one the user picked.
    void portWithoutPermissionNamesTheRemedy_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("USB device") << int(RXA);
        QTest::newRow("WQ") << int(WQ);
    }
    void portWithoutPermissionNamesTheRemedy()
    {
        QFETCH(int, model);
        PtyPeer peer;
        QVERIFY(peer.isOpen());
        listPortsAsDevices({peer.slavePath()});
        currentDeviceType = uint8_t(model);
        bool found = false;
        {
            // The permission change lasts only for this block, so the pty is usable again before
            // the assertions run.
            DeniedAccess denied(peer.slavePath());
            QVERIFY(denied.isActive());
            found = link->SearchDevice(model == WQ ? peer.slavePath() : QString());
        }
        QVERIFY(!found);
        QVERIFY(!link->isPortOpen());
        QCOMPARE(recorder->events.size(), 1);
        const QString error = recorder->events.first();
        // The message starts with the port's path and ends that first line with a period and a
        // newline.
        QVERIFY2(error.startsWith("ExchangeError:Device is found, but this user may not open its "
                                  "port " +
                                  peer.slavePath() + ".\n"),
                 qPrintable(error));
        QVERIFY2(error.contains("udev rule") && error.contains("plug the device in again") &&
                     error.contains("\"dialout\" group"),
                 qPrintable(error));
    }

    void waterMeterWithoutPortName()
    {
        connectTo(WQ);
        link->SendCommand(SI_CMD_FORCE_MQTT); // queued only for WQ
        // Leaves unparsed bytes in the receive buffer next to the two queued command requests.
        device->send("partial");
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer(), QByteArray("partial"), 2000);
        QCOMPARE(link->pendingRequests().size(), 2);

        // As WQ, a search with no port name fails without emitting a signal, yet it still closes
        // the port and empties both the queue and the receive buffer.
        QVERIFY(!link->SearchDevice(QString()));
        QVERIFY(recorder->events.isEmpty());
        QVERIFY(!link->isPortOpen());
        QVERIFY(link->pendingRequests().isEmpty());
        QVERIFY(link->receiveBuffer().isEmpty());
        QCOMPARE(linkLog->lines(), QStringList{"Try to found device"});
    }

    void statePoll_data()
    {
        QTest::addColumn<int>("model");
        // One row for every device type, so each model's state list is checked.
        for (EDeviceType type : allDeviceTypes())
            QTest::addRow("%d", int(type)) << int(type);
    }
    void statePoll()
    {
        QFETCH(int, model);
        connectTo(uint8_t(model));
        link->LoadState();
        // A poll while one runs adds nothing.
        const int queued = link->pendingRequests().size();
        link->LoadState();
        QCOMPARE(link->pendingRequests().size(), queued);

        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("StateLoaded"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        // A short wait lets any late extra frame arrive before the sent frames are compared.
        QTest::qWait(20);
        QStringList expected;
        for (uint16_t id : stateIdsFor(uint8_t(model)))
            expected << "G" + QString::number(id);
        // For WQ, the poll ends with command 15 after the reads.
        if (model == WQ)
            expected << "C15";
        QCOMPARE(describe(device->requests), expected);
        QCOMPARE(recorder->events,
                 (QStringList{"DeviceConnected:" + QString::number(model), "StateLoaded"}));
        // Both LoadState calls are logged, although the second one queued nothing; a single state
        // update follows.
        QCOMPARE(linkLog->count("Load state"), 2);
        QCOMPARE(linkLog->count("State updated"), 1);
        // The command timer must be stopped once the poll is done.
        QVERIFY(!link->isCommandTimerActive());
    }

    void stateImeiPoll_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("RX-C") << int(RXC) << QStringList{"G1064"};
        QTest::newRow("WQ") << int(WQ) << QStringList{"G1064", "C15"};
    }
    void stateImeiPoll()
    {
        QFETCH(int, model);
        QFETCH(QStringList, sent);
        connectTo(uint8_t(model));
        // Fifteen digits padded with zeros to 18 bytes; the image must end up holding exactly the
        // digits, as read up to the first zero.
        device->values.insert(1064, QByteArray("861234567890123").leftJustified(18, '\0'));
        link->LoadStateIMEI();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("StateLoaded"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        QCOMPARE(describe(device->requests), sent);
        QCOMPARE(QByteArray(settingsImage.imei), QByteArray("861234567890123"));
    }

    void settingsRead_data()
    {
        QTest::addColumn<int>("model");
        // A sample of models, each with its own list of supported settings.
        for (EDeviceType type : {RXA, WQ, RXE, RXC_R2})
            QTest::addRow("%d", int(type)) << int(type);
    }
    void settingsRead()
    {
        QFETCH(int, model);
        connectTo(uint8_t(model));
        const QList<uint16_t> ids = supportedSettingIds(uint8_t(model));
        QVERIFY(!ids.isEmpty());
        for (uint16_t id : ids)
            device->values.insert(id, patternFor(id));

        link->LoadSettings();
        // The long timeout allows for one read per supported id.
        QTRY_VERIFY_WITH_TIMEOUT(recorder->events.contains("SettingsLoaded"), 10000);
        // Reads go out in exactly the order of the supported ids, with nothing extra.
        QCOMPARE(getParamIds(device->requests), ids);
        QCOMPARE(recorder->events,
                 (QStringList{"SettingsLoaded", "InfoMessage:Device settings received"}));
        for (uint16_t id : ids)
            QCOMPARE(settingBytes(settingIndexOf(id)).toHex(), patternFor(id).toHex());
        QVERIFY(link->pendingRequests().isEmpty());
    }

    void settingsReadTwice()
    {
        connectTo(RXD);
        link->LoadSettings();
        link->LoadSettings();
        // Each load queues its own end marker, so two calls give two markers, and both loads
        // complete.
        QCOMPARE(queuedParams(*link).count(SettingsReadEnd), 2);
        QTRY_COMPARE_WITH_TIMEOUT(recorder->count("SettingsLoaded"), 2, 10000);
        // The device therefore sees every supported id read twice.
        QCOMPARE(device->requests.size(), 2 * supportedSettingIds(RXD).size());
    }

    void requestsNeedAConnectedDevice()
    {
        connectTo(RXA);
        // Disconnecting emits only DeviceDisconnected and closes the port.
        link->Disconnect();
        QCOMPARE(recorder->events, QStringList{"DeviceDisconnected"});
        QVERIFY(!link->isPortOpen());
        // None of these five calls queues anything while disconnected; only SaveSettings reports
        // an error.
        link->LoadSettings();
        link->LoadState();
        link->LoadStateIMEI();
        link->loadImportantSettings();
        link->SaveSettings();
        QVERIFY(link->pendingRequests().isEmpty());
        QCOMPARE(recorder->events,
                 (QStringList{"DeviceDisconnected", "ErrorMessage:Can't save settings, device "
                                                    "isn't connected"}));
    }

    void settingsWrite_data()
    {
        // The status byte the device answers a settings block with, paired with the event that
        // status must raise.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("event");
        QTest::newRow("applied") << 0 << "InfoMessage:Device settings applied";
        QTest::newRow("access denied") << 4 << "ErrorMessage:Access denied";
        QTest::newRow("failed") << 1 << "ErrorMessage:Error save settings";
    }
    void settingsWrite()
    {
        QFETCH(int, status);
        QFETCH(QString, event);
        connectTo(RXC);
        device->settingsStatus = uint8_t(status);
        // Changes a field from its default, so the block compared below carries a value set by the
        // test.
        qstrcpy(settingsImage.apn, "iot.example");
        const uint32_t counter = link->packetCounter();
        link->SaveSettings();
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, QStringList{event}, 3000);
        QCOMPARE(describe(device->requests), QStringList{"B"});
        // The received payload, framed again, must equal a freshly built block byte for byte.
        QCOMPARE(framePacket(SettingsBlock, device->requests.first().payload),
                 buildSettingsBlockPacket());
        // Sending the settings block leaves the packet counter unchanged.
        QCOMPARE(link->packetCounter(), counter);
        QCOMPARE(linkLog->count("SaveSettingsPressed"), 1);
        QVERIFY(link->pendingRequests().isEmpty());
    }

    void password_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("WQ granted")
            << int(WQ) << 52 << QStringList{"InfoMessage:Access granted", "correctPin"};
        QTest::newRow("WQ wrong") << int(WQ) << 53 << QStringList{"ErrorMessage:Wrong password"};
        QTest::newRow("RX-B too many attempts")
            << int(RXB) << 54 << QStringList{"ErrorMessage:Exceed number of attempts"};
        // Status 18 from RX-B raises no event at all.
        QTest::newRow("RX-B not supported") << int(RXB) << 18 << QStringList{};
    }
    void password()
    {
        QFETCH(int, model);
        QFETCH(int, status);
        QFETCH(QStringList, events);
        connectTo(uint8_t(model));
        device->passwordStatus = uint8_t(status);
        link->sendPassword(0xA5C3);
        if (model != WQ) {
            // Other models send it with the next poll.
            QTest::qWait(50);
            // Nothing reaches the device until the poll runs.
            QVERIFY(device->requests.isEmpty());
            link->LoadState();
        }
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        // Only the password frame goes out for both kinds of model, and the queue drains.
        QCOMPARE(describe(device->requests), QStringList{"Pa5c3"});
        QCOMPARE(recorder->events, events);
    }

    void commands_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<uint16_t>>("queued");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("RX-A MQTT session")
            << int(RXA) << int(SI_CMD_FORCE_MQTT) << QList<uint16_t>{12} << QStringList{"C12"};
        QTest::newRow("RX-A firmware")
            << int(RXA) << int(SI_CMD_FW_UPDATE) << QList<uint16_t>{2} << QStringList{"C2"};
        QTest::newRow("WQ MQTT session") << int(WQ) << int(SI_CMD_FORCE_MQTT)
                                         << QList<uint16_t>{14, 12} << QStringList{"C14", "C12"};
        QTest::newRow("WQ firmware")
            << int(WQ) << int(SI_CMD_FW_UPDATE) << QList<uint16_t>{2} << QStringList{"C2"};
    }
    void commands()
    {
        QFETCH(int, model);
        QFETCH(int, command);
        QFETCH(QList<uint16_t>, queued);
        QFETCH(QStringList, sent);
        connectTo(uint8_t(model));
        link->SendCommand(si_cmd_e(command));
        // The queue is checked before any timer or poll can send it.
        QCOMPARE(queuedParams(*link), queued);
        if (model == WQ) {
            // The water-meter model sends commands with the next poll.
            QVERIFY(!link->isCommandTimerActive());
            QTest::qWait(50);
            QVERIFY(device->requests.isEmpty());
            link->LoadState();
        }
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        // A short wait shows that nothing follows the expected commands.
        QTest::qWait(20);
        QCOMPARE(describe(device->requests), sent);
    }

    void importantSettings_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("WQ") << int(WQ)
                            << QStringList{"G1064", "G1065", "G66", "G67", "G68", "G126", "G127"}
                            << true;
        // Only the end marker is queued; it goes out as a read of 202.
        QTest::newRow("RX-A") << int(RXA) << QStringList{"G202"} << false;
    }
    void importantSettings()
    {
        QFETCH(int, model);
        QFETCH(QStringList, sent);
        QFETCH(bool, loaded);
        connectTo(uint8_t(model));
        link->loadImportantSettings();
        QTRY_VERIFY_WITH_TIMEOUT(link->pendingRequests().isEmpty(), 3000);
        QCOMPARE(describe(device->requests), sent);
        // Only WQ ends with SettingsLoaded; RX-A sends just the read of 202 and raises no event.
        QCOMPARE(recorder->events.contains("SettingsLoaded"), loaded);
    }

    void standardOutputTexts()
    {
        connectTo(RXA);
        // The device stays silent, so the calls print their texts while no answer follows.
        device->silent = true;
        const QByteArray printed = captureStdout([this] {
            link->LoadSettings();
            link->loadImportantSettings();
        });
        // The two texts are printed with no separator or newline between them.
        QCOMPARE(printed, QByteArray("LoadSettingsPressedload important settings"));
    }

    // A program may take the two texts elsewhere (the window logs them); nothing then reaches
    // standard output.
    void standardOutputTextsRouted()
    {
        connectTo(RXA);
        device->silent = true;
        QStringList routed;
        // Every text goes to the lambda while this console is set.
        setLinkConsole([&routed](const char* text) { routed << QString::fromLatin1(text); });
        const QByteArray printed = captureStdout([this] {
            link->LoadSettings();
            link->loadImportantSettings();
        });
        // Restores the default console, so later tests print to standard output again.
        setLinkConsole(LinkConsole());
        QVERIFY(printed.isEmpty());
        QCOMPARE(routed, (QStringList{"LoadSettingsPressed", "load important settings"}));
    }

    void setParam()
    {
        connectTo(RXA);
        // Each byte differs, so the byte order sent to the device can be checked.
        settingsImage.meterSerialNumber = 0x0A0B0C0D;
        const uint32_t counter = link->packetCounter();
        link->setParam(1099);
        QTRY_VERIFY_WITH_TIMEOUT(device->values.contains(1099), 3000);
        // Stored low byte first: 0x0A0B0C0D arrives as 0d 0c 0b 0a.
        QCOMPARE(device->values.value(1099).toHex(), QByteArray("0d0c0b0a"));
        // The frame uses the current counter, and the counter then advances by exactly one.
        QCOMPARE(device->requests.first().counter(), counter);
        QCOMPARE(link->packetCounter(), counter + 1);
        QCOMPARE(linkLog->count("Set param request id = 1099"), 1);
        // The command timer stops once the write is answered.
        QTRY_VERIFY_WITH_TIMEOUT(!link->isCommandTimerActive(), 3000);
    }

    void setParamDuringStatePoll()
    {
        connectTo(RXA);
        link->LoadState();
        link->setParam(1099);
        // Only the write is left in the queue after setParam, while the poll's read of 1007 goes
        // out first.
        QCOMPARE(queuedParams(*link), QList<uint16_t>{1099});
        QTRY_VERIFY_WITH_TIMEOUT(device->values.contains(1099), 3000);
        QCOMPARE(describe(device->requests), (QStringList{"G1007", "S1099"}));
        // The write during the poll logs "Error sync!" exactly once.
        QCOMPARE(linkLog->count("Error sync!"), 1);
    }

    void parameterWritesWaitWhileFirmwareIsPending()
    {
        connectTo(RXA);
        // With a firmware file name set, neither a parameter write nor a time set is queued or
        // sent.
        link->SetFirmwareFilename("/tmp/firmware.tbf");
        link->setParam(1099);
        link->SetDevTime();
        QVERIFY(link->pendingRequests().isEmpty());
        QTest::qWait(50);
        QVERIFY(device->requests.isEmpty());
    }

    void counterSurvivesDisconnectAndSearch()
    {
        connectTo(RXA);
        link->setParam(1099);
        QTRY_COMPARE_WITH_TIMEOUT(device->requests.size(), 1, 3000);
        const uint32_t last = device->requests.last().counter();
        link->Disconnect();
        // After Disconnect, the counter stays one past the last frame sent.
        QCOMPARE(link->packetCounter(), last + 1);
        device->requests.clear();

        // A new search on the same exchanger goes on from that counter: the identification frames
        // take last + 1 and last + 2.
        QVERIFY(searchDevice(*link, *device));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 3000);
        QCOMPARE(describe(device->requests), (QStringList{"S1008", "G1007"}));
        QCOMPARE(device->requests.first().counter(), last + 1);
        QCOMPARE(device->requests.last().counter(), last + 2);
    }

    void unplugReportedOnce_data()
    {
        QTest::addColumn<bool>("requestInFlight");
        QTest::newRow("idle") << false;
        QTest::newRow("request in flight") << true;
    }
    void unplugReportedOnce()
    {
        QFETCH(bool, requestInFlight);
        connectTo(RXA);
        // The exchanger's own serial port, found among its children, so its error signals can be
        // counted.
        auto* port = link->findChild<QSerialPort*>();
        QVERIFY(port);
        int portErrors = 0;
        connect(port, &QSerialPort::errorOccurred, this, [&portErrors] { ++portErrors; });
        if (requestInFlight) {
            // A silent device keeps the poll's request in flight, and the command timer running,
            // when the line drops.
            device->silent = true;
            link->LoadState();
            QVERIFY(link->isCommandTimerActive());
        }

        // Hangs up the pty to mimic the device being unplugged.
        device->peer.hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder->events.isEmpty(), 3000);
        // Long enough for a spinning notifier to pile up errors.
        QTest::qWait(500);
        QCOMPARE(recorder->events, (QStringList{"ExchangeError:Connection with device is lost",
                                                "DeviceDisconnected"}));
        QVERIFY(!link->isPortOpen());
        QVERIFY(!link->isConnected());
        QVERIFY(!link->isCommandTimerActive());
        QVERIFY(link->pendingRequests().isEmpty());
        // At most three port errors may be emitted, whether a request was in flight or not.
        QVERIFY2(portErrors <= 3, qPrintable(QString::number(portErrors)));
    }
};

// Runs without a GUI application, but with the event loop the exchanger's timers and port
// notifications need.
QTEST_GUILESS_MAIN(TestLinkSession)
#include "tst_linksession.moc"
