/*
 * Soak test: drives a DeviceExchanger against a DeviceEmulator with random operations while
 * injecting line faults, and checks that the link never hangs. It also checks that no request goes
 * out a fourth time unanswered, that each loss is reported exactly once, that "applied" comes only
 * after the device stored a block holding the written values, and that a read never yields a value
 * the device did not have. init creates a fresh emulator and link, wires their signals to the
 * counters and connects. soak then repeats: an occasional hang-up, fault injection, one operation,
 * and a wait until the link is idle or disconnected. The settings image is global; tests write
 * values into it and the link's reads and writes go through it. One seeded generator makes every
 * random choice, and a message handler counts the link's debug lines by their text.
 */
#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "settingsimage.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>

// The link against the emulator for thousands of requests while the line misbehaves: replies
// dropped, damaged, split, repeated, preceded by text, of the wrong width, and the device hanging
// up. Seeded: TARN_SOAK_SEED replays a run, TARN_SOAK_REQUESTS changes its length.
namespace {

constexpr uint8_t kModel = 63;
// Device type and time are left out of the random writes chosen in init.
constexpr uint16_t kDeviceTypeId = 1007;
constexpr uint16_t kDeviceTimeId = 1008;
constexpr int kOpLimitMs = 20000; // far beyond the slowest legitimate operation: a hang
// Exact signal texts that the handlers in init compare against.
const char kLost[] = "Connection with device is lost";
const char kApplied[] = "Device settings applied";

// Link debug lines, counted whatever the logging rules say; everything else is swallowed.
QHash<QString, int> linkLines;
// Keyed by the whole message, so repeated lines add up; for example, each time-out line increments
// one entry. Other messages are dropped, not printed.
void countLinkLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::strcmp(context.category, "tarn.link") == 0)
        ++linkLines[message];
}

// The link's debug lines are on whatever QT_LOGGING_RULES says; nothing else is.
void enableLinkDebugOnly(QLoggingCategory* category)
{
    // Replaces whatever filter was installed before, so only the link's category shows debug and
    // info.
    const bool link = std::strcmp(category->categoryName(), "tarn.link") == 0;
    category->setEnabled(QtDebugMsg, link);
    category->setEnabled(QtInfoMsg, link);
}

// FaultCount sizes the per-fault tables. FaultHangUp must stay right before it: injectFaults loops
// below it, and soak draws it on its own.
enum Fault
{
    FaultDropOne,
    FaultDropTwo,
    FaultDropThree,
    FaultCorrupt,
    FaultSplit,
    FaultTextLine,
    FaultDebugText,
    FaultWrongWidth,
    FaultRepeat,
    FaultHangUp,
    FaultCount
};
// Indexed by Fault, for the summary that soak prints at the end.
const char* const kFaultNames[FaultCount] = {
    "drop 1 reply", "drop 2 replies", "drop 3 replies", "corrupt checksum", "split replies",
    "text line",    "debug text",     "wrong width",    "repeat reply",     "hang-up"};
// Chance of each fault per operation, in per mille.
const int kFaultPerMille[FaultCount] = {60, 25, 4, 60, 80, 25, 80, 40, 60, 6};

} // namespace

// Figures accumulate across the whole run. Event state is compared against snapshots taken around
// each step, and init resets only part of it.
class TestLinkSoak : public QObject
{
    Q_OBJECT

    quint32 seed = 0;
    // Seeded once in initTestCase; every random choice is drawn from it, so a given seed repeats
    // the same sequence of choices.
    QRandomGenerator random;
    // Created in init and deleted in cleanup for each test function.
    DeviceEmulator* device = nullptr;
    DeviceExchanger* link = nullptr;

    // Figures of the run.
    int requests = 0;
    int operations = 0;
    // Number of times each fault was injected, indexed by Fault.
    int faults[FaultCount] = {};
    int valuesChecked = 0;
    // lossesReported adds up over the run; lostSignals, reset in init, is compared against a value
    // taken just before each step.
    int lossesReported = 0;
    int reconnects = 0;
    int appliedReports = 0;
    // Highest number of back-to-back transmissions of one frame key seen by the emulator.
    int maxTransmissions = 0;

    // Event state.
    int lostSignals = 0;
    // Raised by the InfoMessage handler when an applied report finds no new stored block, or a
    // device value that differs from savedImage; soak fails on any non-zero value.
    int appliedWithoutStore = 0;
    int settingsLoaded = 0;
    bool connected = false;
    // The type byte plus the payload past its first four bytes. Cleared before each operation and
    // each search, so a new request with the same content counts as a first transmission.
    QByteArray lastFrameKey;
    int transmissions = 0;
    int mostSilentRetries = 0; // transmissions of the head after time-outs in a row, less one
    // The device's stored-block count at the previous applied report; each new report must find it
    // higher.
    int storedAtLastApplied = 0;
    QHash<uint16_t, QByteArray> savedImage; // the settings image as the last block carried it

    QList<uint16_t> settingIds;  // what a settings read asks for
    QList<uint16_t> writableIds; // device settings a write may change

    // Checks the condition before touching the event loop, so a condition that already holds
    // returns at once. Otherwise it pumps events for up to 5 ms at a time, with 200 µs sleeps,
    // until limitMs.
    bool waitFor(const std::function<bool()>& done, int limitMs = kOpLimitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > limitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return true;
    }

    void settle(int ms)
    {
        // The condition never holds, so this runs the event loop for ms milliseconds; late
        // signals, such as a second loss report, arrive before counts are compared.
        waitFor([] { return false; }, ms);
    }

    // Nothing queued and no command timer running: the link is waiting neither for a reply nor to
    // send.
    bool idle() const { return link->pendingRequests().isEmpty() && !link->isCommandTimerActive(); }

    void pointPortsAtDevice()
    {
        const QString path = device->slavePath();
        // The lister is installed again before every search, since the emulator's pseudo-terminal
        // path can change after a hang-up and reopen.
        setPortLister([path] {
            PortCandidate port;
            port.portName = QFileInfo(path).fileName();
            port.systemLocation = path;
            port.hasUsbIdentity = true;
            port.vendorId = kDeviceVendorId;
            port.productId = kDeviceProductId;
            return QList<PortCandidate>{port};
        });
    }

    // A new search after a loss: the link must find the device and identify it again.
    void connectAgain()
    {
        connected = false;
        pointPortsAtDevice();
        // Searched again, as a person would, when the identification went unanswered or its
        // reply was unusable; each search is a new request.
        QVERIFY(waitFor([this] {
            // Cleared so the new search's identification counts as a first transmission, not as a
            // repeat of the previous search's.
            lastFrameKey.clear();
            link->SearchDevice(QString());
            if (waitFor([this] { return connected && idle(); }, 1000))
                return true;
            // Reset so that a connection which never reached idle does not let the next attempt
            // pass early; that attempt needs its own DeviceConnected.
            connected = false;
            return false;
        }));
        // Counted once per successful connectAgain, including the one in init.
        ++reconnects;
    }

    void injectFaults()
    {
        // Hang-ups happen between operations (hangUpAndReturn).
        for (int fault = 0; fault < FaultHangUp; ++fault) {
            // Each fault is drawn on its own, so several can hit one operation. With 60 per mille,
            // a draw of 0 to 59 out of 0 to 999 injects it.
            if (int(random.bounded(1000)) >= kFaultPerMille[fault])
                continue;
            ++faults[fault];
            switch (Fault(fault)) {
            case FaultDropOne:
            case FaultDropTwo:
            case FaultDropThree:
                // The three drop faults map to 1, 2 and 3 replies by their distance from
                // FaultDropOne.
                device->dropNextReplies(fault - FaultDropOne + 1);
                break;
            case FaultCorrupt:
                device->corruptNextReplies(1 + int(random.bounded(2)));
                break;
            case FaultSplit:
                // Stays on until soak switches it off before the next operation, so it affects
                // every reply of this one operation.
                device->splitReplies(true);
                break;
            case FaultTextLine:
                device->insertTextLineBeforeNextReply("+CEREG: 1,5 noise on the line");
                break;
            case FaultDebugText:
                device->sendDebugText("GSM: RSRP -97 dBm");
                break;
            case FaultWrongWidth:
                device->wrongWidthNextReplies(1);
                break;
            case FaultRepeat:
                // The next one or two replies arrive twice.
                device->repeatNextReplies(1 + int(random.bounded(2)));
                break;
            case FaultHangUp:
            case FaultCount:
                break;
            }
        }
    }

    QByteArray randomValue(uint16_t id)
    {
        // Fills the setting's full declared width with random bytes.
        const int row = settingIndexOf(id);
        QByteArray bytes(settingSizeAt(row), '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // Fields wider than 8 bytes get a random length from 0 to size-1 of lowercase letters,
        // then zeros, so at least the last byte is a terminator. For example, size 16 with length
        // 5 gives five letters and eleven zeros.
        if (bytes.size() > 8) { // a text field: printable and terminated
            const int length = int(random.bounded(bytes.size()));
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = i < length ? char('a' + random.bounded(26)) : '\0';
        }
        return bytes;
    }

    void setImage(uint16_t id, const QByteArray& bytes)
    {
        // Copies straight into the global image at the setting's row; bytes must be exactly the
        // field's width, as randomValue makes them.
        std::memcpy(settingFieldAt(settingIndexOf(id)), bytes.constData(), size_t(bytes.size()));
    }

    QByteArray imageValue(uint16_t id) const { return settingBytes(settingIndexOf(id)); }

    // One operation of a person or of the window's poll; returns the requests it queued.
    int runOperation()
    {
        // The result is how much the link's queue grew, measured right after queuing and before
        // any events are processed.
        const int before = link->pendingRequests().size();
        // Ten equal outcomes weight the mix: state polls 3 in 10, settings reads 1, single writes
        // 2, block saves 2 and commands 2.
        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            link->LoadState();
            break;
        case 3:
            // A read returns its own figure: the number queued, -1 on a hang, or -2 on a wrong
            // value. soak checks all three.
            return readSettings();
        case 4:
        case 5: {
            const uint16_t id = writableIds.at(int(random.bounded(writableIds.size())));
            // The image is changed first, so setParam sends the new value for that one id.
            setImage(id, randomValue(id));
            link->setParam(id);
            break;
        }
        case 6:
        case 7: {
            for (int i = 0; i < 4; ++i) {
                const uint16_t id = writableIds.at(int(random.bounded(writableIds.size())));
                setImage(id, randomValue(id));
            }
            // Snapshots every writable value at the moment of the save, so the applied handler can
            // check the device against exactly what this block carried.
            savedImage.clear();
            for (uint16_t id : qAsConst(writableIds))
                savedImage.insert(id, imageValue(id));
            link->SaveSettings();
            break;
        }
        default: {
            static const si_cmd_e commands[] = {SI_CMD_START_TESTS, SI_CMD_POLL_METERS,
                                                SI_CMD_ADD_BB_RECORD, SI_CMD_MODBUS_POLL,
                                                SI_CMD_NET_REGISTER};
            // One of five commands, chosen uniformly.
            link->SendCommand(commands[random.bounded(int(std::size(commands)))]);
            break;
        }
        }
        return link->pendingRequests().size() - before;
    }

    // A settings read; when it completes, every value read is checked against the device.
    int readSettings()
    {
        // Values before the read. A setting may legitimately hold either the device's value or its
        // old value, because a read cut short can leave it untouched.
        QHash<uint16_t, QByteArray> before;
        for (uint16_t id : qAsConst(settingIds))
            before.insert(id, imageValue(id));
        const int loadedBefore = settingsLoaded;
        link->LoadSettings();
        const int queued = link->pendingRequests().size();
        // Also ends when the link loses the device; -1 means neither happened within kOpLimitMs.
        if (!waitFor([this] { return idle() || !connected; }))
            return -1;
        // Without a new SettingsLoaded the read did not finish, for example after a loss, so
        // nothing is checked; the queue count is still returned.
        if (settingsLoaded == loadedBefore)
            return queued;
        for (uint16_t id : qAsConst(settingIds)) {
            const QByteArray image = imageValue(id);
            const QByteArray onDevice = device->value(id);
            // Fails only when the value matches neither. For example, old 00 and device 05 allow
            // either 00 or 05, but 07 returns -2.
            if (image != onDevice && image != before.value(id)) {
                qWarning("seed %u: setting %u holds %s; the device has %s, before the read %s",
                         seed, id, image.toHex().constData(), onDevice.toHex().constData(),
                         before.value(id).toHex().constData());
                return -2;
            }
            ++valuesChecked;
        }
        return queued;
    }

    void hangUpAndReturn()
    {
        const int lostBefore = lostSignals;
        device->hangUp();
        // Up to five seconds for the link to notice that the port is gone.
        QVERIFY2(waitFor([this] { return !connected; }, 5000), "the loss of the port went unseen");
        settle(50); // reported once, even with the port gone for a while
        // The hang-up must produce exactly one loss report, not zero and not one per failed read.
        QCOMPARE(lostSignals, lostBefore + 1);
        // Reopens the emulator's pseudo-terminal so that connectAgain has something to find.
        QVERIFY(device->reopen());
        connectAgain();
    }

private slots:
    void initTestCase()
    {
        // A non-numeric TARN_SOAK_SEED becomes 0 through toUInt, which is still used as the seed.
        seed = qEnvironmentVariableIsSet("TARN_SOAK_SEED") ? qgetenv("TARN_SOAK_SEED").toUInt()
                                                           : QRandomGenerator::global()->generate();
        random.seed(seed);
        // Printed before anything runs, so a failing run can be replayed even if it stops early.
        std::printf("soak seed %u (replay with TARN_SOAK_SEED=%u)\n", seed, seed);
        std::fflush(stdout);

        LinkTimings& timings = linkTimings();
        // Millisecond-scale timings let dropped replies and retries cost little time over
        // thousands of requests.
        timings.commandTimeout = 60;
        timings.reconnectDelay = 40;
        timings.deviceTypeDelay = 5;
        timings.deviceTypeDelayFirmware = 40;
        timings.firmwareSilence = 100;

        // Both stay installed for the rest of the process; cleanupTestCase restores only the
        // default message handler.
        QLoggingCategory::installFilter(enableLinkDebugOnly);
        qInstallMessageHandler(countLinkLines);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        setPortLister(PortLister());
    }

    void init()
    {
        // Each test starts from a blank settings image.
        clearSettingsImage();
        device = new DeviceEmulator(kModel);
        QVERIFY(device->start());
        link = new DeviceExchanger;
        connected = false;
        lostSignals = 0;
        appliedWithoutStore = 0;
        storedAtLastApplied = 0;

        settingIds.clear();
        writableIds.clear();
        // Every supported id is read. Writable ids are device-group settings other than type and
        // time whose emulator value has the full declared width, so a value the emulator keeps
        // shorter is read but never written.
        for (uint16_t id : supportedSettingIds(kModel)) {
            settingIds.append(id);
            const int row = settingIndexOf(id);
            if (settingGroupAt(row) == DeviceSettingGroup && id != kDeviceTypeId &&
                id != kDeviceTimeId && device->value(id).size() == settingSizeAt(row))
                writableIds.append(id);
        }
        // A write operation picks from this list, so it must not be empty.
        QVERIFY(!writableIds.isEmpty());

        connect(link, &DeviceExchanger::DeviceConnected, this, [this] { connected = true; });
        connect(link, &DeviceExchanger::DeviceDisconnected, this, [this] { connected = false; });
        connect(link, &DeviceExchanger::SettingsLoaded, this, [this] { ++settingsLoaded; });
        connect(link, &DeviceExchanger::ExchangeError, this, [this](const QString& text) {
            if (text == QLatin1String(kLost)) {
                ++lostSignals;
                ++lossesReported;
            }
        });
        connect(link, &DeviceExchanger::InfoMessage, this, [this](const QString& text) {
            if (text != QLatin1String(kApplied))
                return;
            ++appliedReports;
            // Applied means the device stored a new block since the last report, and holds
            // what the block carried.
            const int stored = device->settingsBlocksStored();
            // The count must rise between reports: stored 4 at the previous report and still 4 now
            // is a failure.
            if (stored <= storedAtLastApplied) {
                qWarning("seed %u: settings reported applied, device stored no new block", seed);
                ++appliedWithoutStore;
            }
            // Updated even after a failure, so one missing block is counted only once.
            storedAtLastApplied = stored;
            for (auto it = savedImage.cbegin(); it != savedImage.cend(); ++it) {
                if (device->value(it.key()) != it.value() && isSettingSupported(kModel, it.key())) {
                    qWarning("seed %u: applied, but the device holds %s for %u instead of %s", seed,
                             device->value(it.key()).toHex().constData(), it.key(),
                             it.value().toHex().constData());
                    ++appliedWithoutStore;
                    // One mismatch is enough; further values of the same report are not counted.
                    break;
                }
            }
        });
        // Every transmission seen by the device: the same request again, or a new one.
        connect(device, &DeviceEmulator::requestReceived, this,
                [this](uint8_t type, const QByteArray& payload) {
                    // The first four payload bytes are dropped from the key, so frames that differ
                    // only there count as the same request sent again.
                    const QByteArray key = char(type) + payload.mid(4);
                    // A repeat extends the run; any other frame starts a new run at 1.
                    transmissions = key == lastFrameKey ? transmissions + 1 : 1;
                    lastFrameKey = key;
                    maxTransmissions = qMax(maxTransmissions, transmissions);
                    // The link counts the time-outs of the head in a row; a transmission after the
                    // third would be one too many.
                    mostSilentRetries = qMax(mostSilentRetries, int(link->retryCount()));
                });

        // Line counts start empty for each test function.
        linkLines.clear();
        connectAgain();
    }

    void cleanup()
    {
        // The link goes first, before the device it talks to.
        delete link;
        delete device;
        link = nullptr;
        device = nullptr;
    }

    void soak()
    {
        // qEnvironmentVariableIntValue gives 0 for a non-number, which skips the loop and leaves
        // only the final read.
        const int target = qEnvironmentVariableIsSet("TARN_SOAK_REQUESTS")
                               ? qEnvironmentVariableIntValue("TARN_SOAK_REQUESTS")
                               : 10000;
        DeviceEmulator& emulator = *device;
        QElapsedTimer clock;
        clock.start();
        while (requests < target) {
            // Drawn before the other faults, at 6 per mille, and handled between operations.
            if (int(random.bounded(1000)) < kFaultPerMille[FaultHangUp]) {
                ++faults[FaultHangUp];
                hangUpAndReturn();
                // A failed check inside a helper returns only from that helper, so the failure is
                // checked here.
                if (QTest::currentTestFailed())
                    return;
            }
            // Split replies last one operation: switched off here, and possibly switched on again
            // by injectFaults.
            emulator.splitReplies(false);
            injectFaults();
            lastFrameKey.clear();
            const int lostBefore = lostSignals;
            const int queued = runOperation();
            QVERIFY2(queued != -2, "a setting read back holds a value the device never had");
            // queued of -1 means a read already hung. When the operation was itself a read, the
            // wait returns at once, because the read already waited.
            QVERIFY2(queued >= 0 && waitFor([this] { return idle() || !connected; }),
                     qPrintable(QStringLiteral("seed %1: the link hangs").arg(seed)));
            requests += qMax(0, queued);
            ++operations;
            // mostSilentRetries of 3 would mean a fourth transmission of one request with no
            // answer.
            QVERIFY2(mostSilentRetries < 3,
                     qPrintable(QStringLiteral("seed %1: a request went out %2 times unanswered")
                                    .arg(seed)
                                    .arg(mostSilentRetries + 1)));
            if (!connected) {
                settle(20); // a second report would show up now
                // Exactly one report for each disconnection seen during this step.
                QVERIFY2(lostSignals == lostBefore + 1,
                         qPrintable(QStringLiteral("seed %1: loss reported %2 times")
                                        .arg(seed)
                                        .arg(lostSignals - lostBefore)));
                connectAgain();
            }
            QVERIFY2(appliedWithoutStore == 0,
                     "settings reported applied that the device did not store");
        }
        // The device must still be usable at the end.
        emulator.splitReplies(false);
        // The final read, with no faults left pending except earlier counts, must queue at least
        // one request.
        QVERIFY(readSettings() > 0);

        std::printf("soak seed %u: %d requests in %d operations, %.1f s\n", seed, requests,
                    operations, clock.elapsed() / 1000.0);
        int total = 0;
        for (int fault = 0; fault < FaultCount; ++fault) {
            std::printf("  fault %-16s %d\n", kFaultNames[fault], faults[fault]);
            total += faults[fault];
        }
        std::printf("  faults injected %d, values checked %d, losses reported %d (hang-ups %d),"
                    " reconnects %d, settings applied %d, timeouts %d, most transmissions of one"
                    " request %d\n",
                    total, valuesChecked, lossesReported, faults[FaultHangUp], reconnects,
                    appliedReports, linkLines.value(QStringLiteral("Timeout! Repeat request")),
                    maxTransmissions);
        std::fflush(stdout);
    }

    // A device that prints a line right before its reply: the reply is still taken.
    void textLineRightBeforeReply()
    {
        for (int i = 0; i < 5; ++i) {
            // Each of the five polls gets a text line in front of its reply.
            device->insertTextLineBeforeNextReply("+CEREG: 1,5");
            link->LoadState();
            QVERIFY(waitFor([this] { return idle() || !connected; }));
            QVERIFY(connected);
        }
        QCOMPARE(linkLines.value(QStringLiteral("Timeout! Repeat request")), 0);
        // The link logs each discarded line with ": DELETED" appended, once per poll, so the five
        // lines add up to five.
        QCOMPARE(linkLines.value(QStringLiteral("+CEREG: 1,5: DELETED")), 5);
    }

    // Passwords read from the device stay out of the log, even where a damaged reply is logged
    // byte by byte.
    void secretsStayOutOfTheLog()
    {
        const QByteArray secrets[] = {"s3cret-mqtt", "apn-s3cret", "settings-s3cret"};
        const uint16_t ids[] = {127, 76, 241};
        for (int i = 0; i < 3; ++i)
            device->setValue(ids[i], secrets[i]);
        QSet<uint16_t> damaged;
        connect(device, &DeviceEmulator::requestReceived, this,
                [&](uint8_t type, const QByteArray& payload) {
                    // The setting id is read as little-endian at payload offset 4; shorter
                    // payloads give 0, which matches none of the ids.
                    const uint16_t id = payload.size() >= 6
                                            ? qFromLittleEndian<uint16_t>(payload.constData() + 4)
                                            : 0;
                    // Only the first type-6 request for each id gets a damaged reply; its repeat
                    // goes through, so the read completes.
                    if (type == 6 &&
                        std::find(std::begin(ids), std::end(ids), id) != std::end(ids) &&
                        !damaged.contains(id)) {
                        damaged.insert(id);
                        device->corruptNextReplies(1);
                    }
                });
        linkLines.clear();
        const int loaded = settingsLoaded;
        link->LoadSettings();
        QVERIFY(waitFor([&] { return settingsLoaded > loaded && idle(); }));
        // All three secrets had a damaged reply, so each was at risk of being logged.
        QCOMPARE(damaged.size(), 3);
        // At least one bad-checksum line shows that damaged replies reached the log.
        QVERIFY(linkLines.keys().filter(QStringLiteral("Packet recv, crc bad!")).size() >= 1);
        for (int i = 0; i < 3; ++i) {
            // Compares the leading bytes only, since the field can be wider than the secret and
            // padded after it.
            QCOMPARE(imageValue(ids[i]).left(secrets[i].size()), secrets[i]);
            for (const QString& line : linkLines.keys()) {
                // Neither the raw text nor its space-separated hex form, as toHex(' ') writes it,
                // may appear in any logged line.
                QVERIFY2(!line.contains(QLatin1String(secrets[i])) &&
                             !line.contains(QLatin1String(secrets[i].toHex(' '))),
                         qPrintable(line));
            }
        }
    }

    // A device whose every reply arrives damaged is given up like one that does not answer.
    void garbledDeviceIsGivenUp()
    {
        // Enough damaged replies that no reply in this test arrives intact.
        device->corruptNextReplies(1000000);
        link->LoadState();
        QVERIFY2(waitFor([this] { return !connected; }, 5000), "the link never gave up");
        // Given up once, with exactly one loss report.
        QCOMPARE(lostSignals, 1);
    }

    // A device that keeps printing but answers nothing is given up after three time-outs.
    void printingButDeafDeviceIsGivenUp()
    {
        device->dropNextReplies(1000);
        // The device keeps printing debug text every 15 units while every reply is dropped.
        device->setPeriodicDebugText(true, 15);
        link->LoadState();
        QVERIFY2(waitFor([this] { return !connected; }, 5000), "the link never gave up");
        QCOMPARE(lostSignals, 1);
        // Two repeat lines: three transmissions, and the third time-out gives up instead of
        // repeating.
        QCOMPARE(linkLines.value(QStringLiteral("Timeout! Repeat request")), 2);
    }
};

QTEST_GUILESS_MAIN(TestLinkSoak)
#include "tst_linksoak.moc"
