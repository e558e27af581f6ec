// The receive scan and the reply handler, driven through a real pseudo-terminal.
#include "linktestsupport.h"
#include "linktimings.h"
#include "logcapture.h"
#include "portdiscovery.h"
#include "settingsimage.h"

#include <QtTest>
#include <memory>

namespace {

// A returned request of type 0 has no effect on the link. Its head alone waits in the receive
// buffer, which shows that everything written before it has been handled; its checksum then
// completes it and it is dropped.
const QByteArray kSyncPacket = framePacket(0, QByteArray());
// The head is the first four bytes, sync, length and type, without the bytes that complete the
// packet.
const QByteArray kSyncHead = kSyncPacket.left(4);

// Chooses which request prepare() puts in flight before a reply row is sent.
enum Setup
{
    SettingsWriteQueued,
    PasswordQueued,
    CommandQueued,
    SetParamQueued,
    StateReadQueued,
    BothMarkersQueued,
};

QByteArray requestPacketOfType(uint8_t type)
{
    // Gives the frame a six-byte payload so a request type arrives as a complete packet.
    return framePacket(type, QByteArray::fromHex("000000000100"));
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestLinkScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogCapture> linkLog;

    std::unique_ptr<PtyPeer> peer;
    std::unique_ptr<DeviceExchanger> link;
    // Records the link's signals as strings such as "DeviceConnected:61". Tests clear its events
    // after setup so comparisons see only the reply under test.
    SignalRecorder* recorder = nullptr;

    QList<Frame> sentFrames() const
    {
        // received() leaves the bytes with the peer, so repeated calls see every frame sent since
        // the last takeReceived(). takeFrames consumes only this local copy.
        QByteArray bytes = peer->received();
        return takeFrames(bytes);
    }

    void sendAndSettle(const QByteArray& bytes)
    {
        // The head goes in the same write, so it queues behind the bytes. If they leave a partial
        // packet, the buffer never equals the head and the wait fails.
        peer->send(bytes + kSyncHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer(), kSyncHead, 2000);
        // The remainder completes the sync packet, which is dropped, leaving an empty buffer for
        // the next step.
        peer->send(kSyncPacket.mid(4));
        QTRY_VERIFY_WITH_TIMEOUT(link->receiveBuffer().isEmpty(), 2000);
    }

    void connectAs(uint8_t model)
    {
        // A 1007 value carrying the model byte marks the link connected and sets
        // currentDeviceType, as the next two checks require.
        peer->send(paramValuePacket(1007, QByteArray(1, char(model))));
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), 2000);
        QCOMPARE(currentDeviceType, model);
        // Clearing afterwards keeps the connection's own signal and log lines out of the test's
        // comparisons.
        recorder->events.clear();
        linkLog->clear();
    }

    // The identification pair: SetParam 1008 in flight, GetParam 1007 behind it.
    void startIdentification()
    {
        // GetDevType queues two requests and sends only the first. The second goes out when the
        // first is answered.
        link->GetDevType();
        QTRY_COMPARE_WITH_TIMEOUT(sentFrames().size(), 1, 2000);
        QCOMPARE(sentFrames().first().type, uint8_t(SetParam));
        QCOMPARE(link->pendingRequests().size(), 2);
        // Discarding the sent bytes makes later sentFrames() calls count only what the reply under
        // test causes.
        peer->takeReceived();
        linkLog->clear();
    }

    void prepare(Setup setup)
    {
        switch (setup) {
        case SettingsWriteQueued:
            // The settings-write and state-read setups connect as RXA first. The others queue
            // their request on a link that has not identified a model.
            connectAs(RXA);
            link->SaveSettings();
            break;
        case PasswordQueued:
            link->sendPassword(0x1234);
            break;
        case CommandQueued:
            link->SendCommand(SI_CMD_FORCE_MQTT);
            break;
        case SetParamQueued:
            link->setParam(1099);
            break;
        case StateReadQueued:
            connectAs(RXA);
            link->LoadStateIMEI();
            break;
        case BothMarkersQueued:
            connectAs(RXA);
            link->LoadStateIMEI();
            link->loadImportantSettings();
            break;
        }
        recorder->events.clear();
        linkLog->clear();
    }

private slots:
    void initTestCase()
    {
        // One capture of the "tarn.link" category serves every test. Tests clear it instead of
        // recreating it.
        linkLog = std::make_unique<LogCapture>("tarn.link");
        // Registering Setup lets it serve as a QTest data column in replies_data.
        qRegisterMetaType<Setup>();
    }

    void init()
    {
        clearSettingsImage();
        // Each test starts from a cleared image with RXA as the current model, since earlier tests
        // change both globals.
        currentDeviceType = RXA;
        useTestTimings(60000); // identification only when a test asks for it
        // A 5 s command time-out keeps resends out of tests that do not want them.
        // returnedRequestIsDropped and strayReplyResetsRetriesAndResends lower it to force one.
        linkTimings().commandTimeout = 5000;
        peer = std::make_unique<PtyPeer>();
        QVERIFY(peer->isOpen());
        link = std::make_unique<DeviceExchanger>();
        recorder = new SignalRecorder(link.get());
        // The lister reports only the pty slave, so SearchDevice with an empty name opens it.
        listPortsAsDevices({peer->slavePath()});
        QVERIFY(link->SearchDevice(QString()));
        linkLog->clear();
    }

    void cleanup()
    {
        // The link is destroyed before the peer, so its port closes while the pty still exists.
        // The lister is then emptied for the next test.
        link.reset();
        peer.reset();
        setPortLister({});
    }

    void twoPacketsInOneRead()
    {
        startIdentification();
        // Both replies arrive in one write. The SetParam reply answers 1008 and sends GetParam
        // 1007, and the value packet behind it answers that request, giving DeviceConnected:61.
        peer->send(emptyReplyPacket(SetParamReply) + paramValuePacket(1007, QByteArray(1, 61)));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->events, QStringList{"DeviceConnected:61"}, 2000);
        QVERIFY(link->pendingRequests().isEmpty());
        // With the queue empty, the command timer must also be stopped.
        QVERIFY(!link->isCommandTimerActive());
        QVERIFY(link->receiveBuffer().isEmpty());
        // The first reply sent the device-type request; the second found nothing left to send.
        QTRY_COMPARE_WITH_TIMEOUT(sentFrames().size(), 1, 2000);
        // The short wait gives any extra frame time to arrive before counting.
        QTest::qWait(30);
        const QList<Frame> frames = sentFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().type, uint8_t(GetParam));
        QCOMPARE(frames.first().u16At(4), uint16_t(1007));
    }

    void packetSplitAcrossReads_data()
    {
        QTest::addColumn<int>("firstPart");
        // The split points cover each stage of the ten-byte reply: sync only, before the type
        // byte, inside the payload, and one checksum byte short.
        QTest::newRow("sync byte only") << 1;
        QTest::newRow("header without type") << 3;
        QTest::newRow("inside the payload") << 6;
        QTest::newRow("last checksum byte missing") << 9;
    }
    void packetSplitAcrossReads()
    {
        QFETCH(int, firstPart);
        startIdentification();
        const QByteArray reply = emptyReplyPacket(SetParamReply);
        QCOMPARE(reply.size(), 10);
        peer->send(reply.left(firstPart));
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer(), reply.left(firstPart), 2000);
        QTest::qWait(30);
        // Until the rest arrives, the partial bytes stay buffered, no request is consumed and
        // nothing is resent.
        QCOMPARE(link->pendingRequests().size(), 2);
        QVERIFY(peer->received().isEmpty());

        peer->send(reply.mid(firstPart));
        // The completed reply removes SetParam 1008, leaving GetParam 1007 at the head, which is
        // then sent.
        QTRY_COMPARE_WITH_TIMEOUT(link->pendingRequests().size(), 1, 2000);
        QCOMPARE(link->pendingRequests().first().param, uint16_t(1007));
        QVERIFY(link->receiveBuffer().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sentFrames().size(), 1, 2000);
    }

    void returnedRequestIsDropped_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {0, 2, 4, 6, 10, 12})
            QTest::addRow("type %d", type) << type;
    }
    void returnedRequestIsDropped()
    {
        QFETCH(int, type);
        // A 300 ms time-out lets one time-out pass inside the 2 s wait, so retryCount reaches 1
        // before the returned request arrives.
        linkTimings().commandTimeout = 300;
        startIdentification();
        QTRY_COMPARE_WITH_TIMEOUT(int(link->retryCount()), 1, 2000);
        const QList<ExchangeRequest> before = link->pendingRequests();

        sendAndSettle(requestPacketOfType(uint8_t(type)));
        // The count is not reset to 0 as a stray reply would reset it. It may rise further as more
        // time-outs pass, hence >= 1.
        QVERIFY(link->retryCount() >= 1);
        QCOMPARE(link->pendingRequests().size(), before.size());
        QCOMPARE(link->pendingRequests().first().param, before.first().param);
        QVERIFY(recorder->events.isEmpty());
    }

    void debugTextDoesNotResendHead()
    {
        startIdentification();
        // The leading bytes are above 0x7F. The expected event text shows the link converts them
        // before emitting PrintfReceived.
        sendAndSettle(debugTextPacket("\xcf\xf0\xe8\xe2\xe5\xf2 from the device"));
        QCOMPARE(recorder->events,
                 QStringList{QStringLiteral("PrintfReceived:Привет from the device")});
        QTest::qWait(30);
        // A debug text packet is not an answer: nothing is resent and both requests stay queued.
        QVERIFY(peer->received().isEmpty());
        QCOMPARE(link->pendingRequests().size(), 2);
        QCOMPARE(linkLog->count("Debug message received"), 1);
    }

    void textLineDroppedOnceComplete()
    {
        startIdentification();
        peer->send("boot text");
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer(), QByteArray("boot text"), 2000);
        // A packet behind unterminated text is not searched for.
        peer->send(emptyReplyPacket(SetParamReply));
        // 19 = 9 bytes of "boot text" + the 10-byte reply. The reply is held as part of the
        // unfinished line, not parsed.
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer().size(), 19, 2000);
        QTest::qWait(30);
        QCOMPARE(link->pendingRequests().size(), 2);

        peer->send(" ends\n");
        QTRY_VERIFY_WITH_TIMEOUT(link->receiveBuffer().isEmpty(), 2000);
        // The logged line is everything before the newline, packet bytes included. The reply
        // inside it is never applied, so the queue keeps 2.
        const QByteArray line = "boot text" + emptyReplyPacket(SetParamReply) + " ends";
        QCOMPARE(linkLog->lines(),
                 QStringList{QString::fromLatin1(line.constData(), line.size()) + ": DELETED"});
        QCOMPARE(link->pendingRequests().size(), 2);
        QVERIFY(peer->received().isEmpty());
    }

    // A device printing text without line breaks: every arrival used to rescan everything
    // buffered since the last line end. Only a greeting's length of it is kept now, so each
    // arrival costs the same; the line is still dropped whole, and what follows it is read.
    void endlessTextStaysBounded()
    {
        startIdentification();
        const QByteArray piece(100, 'x');
        int largest = 0;
        // 10000 pieces of 100 bytes make 1,000,000 bytes.
        for (int i = 0; i < 10000; ++i) { // 1 MB
            link->feedReceived(piece);
            largest = qMax(largest, link->receiveBuffer().size());
        }
        // The buffer never exceeds the 36 kept bytes plus one arriving piece. 36 is the length of
        // "bootloader ready to receive firmware".
        QVERIFY2(largest <= 36 + piece.size(), qPrintable(QString::number(largest)));
        QCOMPARE(link->receiveBuffer().size(), 36);

        // A greeting that starts inside the kept text is still recognised...
        link->feedReceived("bootloader ready");
        // The greeting is fed in two parts so its start lands behind the kept x's. It still
        // triggers DeviceDisconnected and empties the buffer.
        link->feedReceived(" to receive firmware\n");
        QVERIFY(recorder->events.contains("DeviceDisconnected"));
        QVERIFY(link->receiveBuffer().isEmpty());

        // ...and a line's end drops it with one log line, the reply behind it is handled.
        recorder->events.clear();
        linkLog->clear();
        // After the disconnect, the port is searched and identification started again before the
        // second half.
        QVERIFY(link->SearchDevice(QString()));
        startIdentification();
        for (int i = 0; i < 100; ++i)
            link->feedReceived(piece);
        link->feedReceived("end\n" + emptyReplyPacket(SetParamReply));
        QVERIFY(link->receiveBuffer().isEmpty());
        QCOMPARE(linkLog->lines().size(), 1);
        // 100 pieces are 10000 x's. 36 are kept and 9964 were dropped along the way, so the log
        // line counts those and shows the kept 36 x's plus "end".
        QVERIFY2(linkLog->lines().first().startsWith("[9964 bytes] xxx"),
                 qPrintable(linkLog->lines().first()));
        QVERIFY(linkLog->lines().first().endsWith("xxxend: DELETED"));
        QCOMPARE(link->pendingRequests().size(), 1); // the time setting was answered
    }

    void badChecksumResendsHead()
    {
        startIdentification();
        QByteArray reply = emptyReplyPacket(SetParamReply);
        // Flipping the low bit of the last byte damages only the checksum.
        reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0x01);
        peer->send(reply);
        QTRY_COMPARE_WITH_TIMEOUT(sentFrames().size(), 1, 2000);
        QCOMPARE(sentFrames().first().type, uint8_t(SetParam));
        QCOMPARE(sentFrames().first().u16At(4), uint16_t(1008));
        QCOMPARE(link->pendingRequests().size(), 2);
        // A bad checksum resends the head without counting a retry.
        QCOMPARE(link->retryCount(), uint8_t(0));
        const QStringList lines = linkLog->lines();
        QCOMPARE(lines.size(), 3);
        // In order, the log holds the hex dump, the checksum error, then the raw bytes as Latin-1.
        QCOMPARE(lines[0], QString("Received: " + reply.toHex(' ')));
        QCOMPARE(lines[1], QString("Packet recv, crc bad! 5"));
        QCOMPARE(lines[2], QString::fromLatin1(reply.constData(), reply.size()));
    }

    // Damaged replies in a row are given up on at the third, like time-outs: the first two resend
    // the request in flight, the third closes the link without a resend. An intact reply in
    // between starts the count again.
    void damagedRepliesGiveUpAtTheThird_data()
    {
        QTest::addColumn<QList<bool>>("replies"); // true: intact
        QTest::addColumn<int>("resends");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("one") << QList<bool>{false} << 1 << false;
        QTest::newRow("two") << QList<bool>{false, false} << 2 << false;
        QTest::newRow("three") << QList<bool>{false, false, false} << 2 << true;
        // The intact command reply arrives while SetParam 1008 is in flight, so it is handled as
        // stray and also resends, giving 2 + 1 + 2 = 5.
        QTest::newRow("two, intact, two")
            << QList<bool>{false, false, true, false, false} << 5 << false;
        // The third damaged reply after the reset gives up without resending, so resends stay at
        // 5.
        QTest::newRow("two, intact, three")
            << QList<bool>{false, false, true, false, false, false} << 5 << true;
    }

    void damagedRepliesGiveUpAtTheThird()
    {
        QFETCH(QList<bool>, replies);
        QFETCH(int, resends);
        QFETCH(bool, givenUp);
        startIdentification();
        QByteArray damaged = emptyReplyPacket(CommandReply);
        damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01);
        int answered = 0;
        for (bool intact : replies) {
            peer->send(intact ? emptyReplyPacket(CommandReply) : damaged);
            ++answered;
            // Every reply ends in a resend of the request in flight, or in the give-up.
            QTRY_VERIFY_WITH_TIMEOUT(sentFrames().size() == answered ||
                                         linkLog->count("Device answers damaged") == 1,
                                     2000);
        }
        // The wait lets any unexpected extra resend arrive before the totals are compared.
        QTest::qWait(30);
        QCOMPARE(sentFrames().size(), resends);
        QCOMPARE(linkLog->count("Device answers damaged"), givenUp ? 1 : 0);
        QCOMPARE(recorder->count("DeviceDisconnected"), givenUp ? 1 : 0);
        // Giving up clears the queue. Otherwise both requests remain.
        QCOMPARE(link->pendingRequests().isEmpty(), givenUp);
    }

    void strayReplyResetsRetriesAndResends_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("command reply")
            << emptyReplyPacket(CommandReply) << QStringList{"Error command sync"};
        // Type 14 is handled like the command reply but logs nothing.
        QTest::newRow("unknown type") << emptyReplyPacket(14) << QStringList{};
    }
    void strayReplyResetsRetriesAndResends()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, log);
        linkTimings().commandTimeout = 400;
        startIdentification();
        // With a 400 ms time-out, one resend has happened and retryCount is 1 before the stray
        // reply.
        QTRY_COMPARE_WITH_TIMEOUT(int(link->retryCount()), 1, 2000);
        // The time-out's resend is discarded, so only the stray reply's resend is counted.
        peer->takeReceived();
        linkLog->clear();

        peer->send(reply);
        QTRY_COMPARE_WITH_TIMEOUT(sentFrames().size(), 1, 2000);
        // The stray reply resets the retry count and resends the head, 1008.
        QCOMPARE(link->retryCount(), uint8_t(0));
        QCOMPARE(sentFrames().first().u16At(4), uint16_t(1008));
        QCOMPARE(link->pendingRequests().size(), 2);
        QCOMPARE(linkLog->lines(), log);
    }

    void replies_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("remaining");

        // remaining counts the requests still queued after the reply. The settings-write rows end
        // at 0 whatever the status.
        QTest::newRow("settings applied")
            << SettingsWriteQueued << statusReplyPacket(SettingsBlockReply, 0)
            << QStringList{"InfoMessage:Device settings applied"} << QStringList{} << 0;
        QTest::newRow("settings access denied")
            << SettingsWriteQueued << statusReplyPacket(SettingsBlockReply, 4)
            << QStringList{"ErrorMessage:Access denied"} << QStringList{} << 0;
        QTest::newRow("settings not saved")
            << SettingsWriteQueued << statusReplyPacket(SettingsBlockReply, 9)
            << QStringList{"ErrorMessage:Error save settings"} << QStringList{} << 0;
        // A settings reply while a state read is in flight is logged as out of sync and removes
        // nothing.
        QTest::newRow("settings reply during a state read")
            << StateReadQueued << statusReplyPacket(SettingsBlockReply, 0) << QStringList{}
            << QStringList{"Error settings sync"} << 2;

        QTest::newRow("password: not supported")
            << PasswordQueued << statusReplyPacket(PasswordReply, 18) << QStringList{}
            << QStringList{"Function not supported"} << 0;
        QTest::newRow("password: granted")
            << PasswordQueued << statusReplyPacket(PasswordReply, 52)
            << QStringList{"InfoMessage:Access granted", "correctPin"}
            << QStringList{"Access granted!"} << 0;
        QTest::newRow("password: wrong")
            << PasswordQueued << statusReplyPacket(PasswordReply, 53)
            << QStringList{"ErrorMessage:Wrong password"} << QStringList{"Invalid key"} << 0;
        QTest::newRow("password: too many attempts")
            << PasswordQueued << statusReplyPacket(PasswordReply, 54)
            << QStringList{"ErrorMessage:Exceed number of attempts"}
            << QStringList{"Exceed number of attempts"} << 0;
        // Unlisted status 99 removes the request but emits and logs nothing.
        QTest::newRow("password: other status")
            << PasswordQueued << statusReplyPacket(PasswordReply, 99) << QStringList{}
            << QStringList{} << 0;
        // A password reply to a command is logged as command sync, and the command stays queued.
        QTest::newRow("password reply for a command")
            << CommandQueued << statusReplyPacket(PasswordReply, 52) << QStringList{}
            << QStringList{"Error command sync"} << 1;

        QTest::newRow("command reply") << CommandQueued << emptyReplyPacket(CommandReply)
                                       << QStringList{} << QStringList{} << 0;
        QTest::newRow("command reply for a parameter write")
            << SetParamQueued << emptyReplyPacket(CommandReply) << QStringList{}
            << QStringList{"Error command sync"} << 1;
        QTest::newRow("parameter write reply") << SetParamQueued << emptyReplyPacket(SetParamReply)
                                               << QStringList{} << QStringList{} << 0;
        QTest::newRow("parameter write reply for a command")
            << CommandQueued << emptyReplyPacket(SetParamReply) << QStringList{}
            << QStringList{"Error command sync set param"} << 1;

        // A 3-byte value for 1064 is rejected, yet the head is still removed and the state read
        // completes.
        QTest::newRow("value of the wrong width drops the head")
            << StateReadQueued << paramValuePacket(1064, "123") << QStringList{"StateLoaded"}
            << QStringList{"Wrong setting size, can't load it!", "State updated"} << 0;
        // A value for 1065 while 1064 is awaited keeps both requests queued.
        QTest::newRow("value for another setting keeps the head")
            << StateReadQueued << paramValuePacket(1065, zeroValue(1065)) << QStringList{}
            << QStringList{"Error sync!"} << 2;
        // The device type is still applied and reported, even though the reply is out of sync.
        QTest::newRow("device type during a state read")
            << StateReadQueued << paramValuePacket(1007, QByteArray(1, char(WQ)))
            << QStringList{"DeviceConnected:36"} << QStringList{"Device connected", "Error sync!"}
            << 2;
        // With both reads queued, one 1064 value completes both, firing each loaded signal.
        QTest::newRow("both end markers")
            << BothMarkersQueued << paramValuePacket(1064, zeroValue(1064))
            << QStringList{"StateLoaded", "SettingsLoaded", "InfoMessage:Device settings received"}
            << QStringList{"State updated", "Settings updated"} << 0;
        // 4321 is not in the tables: the value is dropped but still answers the head.
        QTest::newRow("value for an unknown setting is not stored")
            << StateReadQueued << paramValuePacket(4321, QByteArray(1, 7))
            << QStringList{"StateLoaded"}
            << QStringList{"Unknown setting id, value dropped: 4321", "State updated"} << 0;
        // The width in the payload promises more value bytes than follow, so the packet is ignored
        // whole.
        QTest::newRow("value too short for its width")
            << StateReadQueued << framePacket(ParamValue, QByteArray::fromHex("00000000280412"))
            << QStringList{} << QStringList{"Short packet ignored, type 7"} << 2;
        // Without a status byte, the password reply is too short and the request stays queued.
        QTest::newRow("password reply without status")
            << PasswordQueued << emptyReplyPacket(PasswordReply) << QStringList{}
            << QStringList{"Short packet ignored, type 13"} << 1;
        // Type 200 is ignored silently and the command stays queued.
        QTest::newRow("unknown type")
            << CommandQueued << emptyReplyPacket(200) << QStringList{} << QStringList{} << 1;
    }
    void replies()
    {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, events);
        QFETCH(QStringList, log);
        QFETCH(int, remaining);
        prepare(setup);
        // Captured so each row can check that the reply left guardMode1 unchanged.
        const uint8_t guardMode = settingsImage.guardMode1;

        sendAndSettle(reply);
        QCOMPARE(recorder->events, events);
        QCOMPARE(linkLog->lines(), log);
        QCOMPARE(link->pendingRequests().size(), remaining);
        QCOMPARE(settingsImage.guardMode1, guardMode);
    }

    void valueStoredWithoutRequest()
    {
        QVERIFY(link->pendingRequests().isEmpty());
        // The value arrives low byte first: 78 56 34 12 is stored as 0x12345678, with nothing
        // queued.
        sendAndSettle(paramValuePacket(1099, QByteArray::fromHex("78563412")));
        QCOMPARE(settingsImage.meterSerialNumber, 0x12345678u);
        QVERIFY(recorder->events.isEmpty());
    }

    void deviceTypeReportedEveryTime()
    {
        // Identical device-type values are reported each time, not deduplicated.
        sendAndSettle(paramValuePacket(1007, QByteArray(1, char(RXB_R2))));
        sendAndSettle(paramValuePacket(1007, QByteArray(1, char(RXB_R2))));
        QCOMPARE(recorder->events, (QStringList{"DeviceConnected:62", "DeviceConnected:62"}));
        QCOMPARE(linkLog->count("Device connected"), 2);
        QCOMPARE(currentDeviceType, uint8_t(RXB_R2));
        QCOMPARE(settingsImage.deviceTypeParam, uint8_t(RXB_R2));
        QVERIFY(link->isConnected());
    }

    void hugeLengthWaitsInsteadOfSpinning()
    {
        // The length wraps the 16-bit total to 0; such a packet can never complete.
        const QByteArray header = QByteArray::fromHex("AAFAFF0700000000");
        // The header stays buffered whole, waiting for bytes that cannot make it complete, and no
        // signal fires.
        peer->send(header);
        QTRY_COMPARE_WITH_TIMEOUT(link->receiveBuffer(), header, 2000);
        QVERIFY(recorder->events.isEmpty());
    }

    void parsePacketDirectly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("firstLine");
        const QByteArray good = emptyReplyPacket(CommandReply);
        QByteArray wrongSync = good;
        // Only the sync byte changes. The checksum stays as computed for the good packet.
        wrongSync[0] = 0x55;
        QTest::newRow("good") << good << true << QString();
        // A truncated packet is dumped in hex first. An empty one fails on the sync byte instead.
        QTest::newRow("truncated")
            << good.left(8) << false << QString("Received: " + good.left(8).toHex(' '));
        QTest::newRow("empty") << QByteArray() << false << QString("Sync byte error");
        QTest::newRow("wrong sync byte, checksum over it")
            << wrongSync << false << QString("Sync byte error");
        // Trailing bytes after a complete packet do not make ParsePacket fail.
        QTest::newRow("extra bytes behind the packet") << good + "xyz" << true << QString();
    }
    void parsePacketDirectly()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, result);
        QFETCH(QString, firstLine);
        QCOMPARE(link->ParsePacket(data), result);
        // value(0) gives an empty string when nothing was logged, matching the rows that expect no
        // line.
        QCOMPARE(linkLog->lines().value(0), firstLine);
    }
};

QTEST_GUILESS_MAIN(TestLinkScan)
#include "tst_linkscan.moc"
