// The emulated device over a real pseudo-terminal, driven by hand-made request bytes: answers,
// storage, command effects, the access password and every fault switch.

#include "deviceemulator.h"
#include "rawclient.h"
#include "simframing.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TestPackets;

namespace {
// Requests kept as literal bytes, so these checks do not rest on the TestPackets builders.
const QByteArray kGetParam1007 = QByteArray::fromHex("aa06000600000000ef038363");
const QByteArray kCommand12 = QByteArray::fromHex("aa050002050000000c81ce");

// Expected values use DevSim's own little-endian encoders.
QByteArray u16(uint16_t value)
{
    return DevSim::le16(value);
}
QByteArray u32(uint32_t value)
{
    return DevSim::le32(value);
}

// Pads a text value with zero bytes to its field's fixed width, e.g. "250" at width 4 becomes the
// three characters and one zero byte.
QByteArray text(const QByteArray& value, int width)
{
    return value + QByteArray(width - value.size(), '\0');
}

// Each value is narrowed to a signed 16-bit number and stored little-endian, so -2000 becomes the
// bytes 30 f8.
QByteArray i16s(const QList<int>& values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += u16(uint16_t(int16_t(value)));
    return bytes;
}
} // namespace

class TestDevsim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getParamReportsModel_data();
    void getParamReportsModel();
    void getParamValues_data();
    void getParamValues();
    void getParamUnknownIdAnswersWidthZero();
    void setParam_data();
    void setParam();
    void clockFollowsSetParam();
    void settingsBlock_data();
    void settingsBlock();
    void commandEffects_data();
    void commandEffects();
    void workedCommandPacketIsAnswered();
    void forcedMqttPrintsDebugText();
    void password_data();
    void password();
    void passwordLockEnds_data();
    void passwordLockEnds();
    void setModelChangesReportedType();

    void dropNextReplies();
    void corruptNextReplies();
    void splitReplies();
    void textLineBeforeNextReply();
    void echoRequests();
    void pacedLine();
    void wrongWidthNextReplies();
    void repeatNextReplies();
    void silent();
    void hangUpAndReopen();
    void repliesToAClosedPortAreLost();
    void noiseAndBadChecksumsAreSkipped();
    void stalledPartialPacketIsDropped();
    void periodicDebugText();
    void unsolicitedOutput();
    void linkFollowsThePort();
    void linkDoesNotReplaceAFile();

private:
    void startDevice(uint8_t model);
    TestPackets::Parsed exchange(const QByteArray& request);

    std::unique_ptr<DeviceEmulator> m_device;
    std::unique_ptr<RawClient> m_client;
};

void TestDevsim::init()
{
    m_client = std::make_unique<RawClient>();
}

void TestDevsim::cleanup()
{
    // The client goes first, then the device, the reverse of the order startDevice opens them in.
    m_client.reset();
    m_device.reset();
}

void TestDevsim::startDevice(uint8_t model)
{
    m_device = std::make_unique<DeviceEmulator>(model);
    QVERIFY(m_device->start());
    QVERIFY(m_client->open(m_device->slavePath()));
}

// Writes one request and returns the first reply that is not a valid type-8 packet; a failed write
// returns a default Parsed with valid false.
TestPackets::Parsed TestDevsim::exchange(const QByteArray& request)
{
    if (!m_client->write(request))
        return {};
    // Debug lines a command printed may come first; the configurator skips them too.
    Parsed reply;
    do {
        reply = parse(m_client->nextPacket());
    } while (reply.valid && reply.type == 8);
    return reply;
}

void TestDevsim::getParamReportsModel_data()
{
    QTest::addColumn<int>("model");
    // One row per model code, named by the number.
    for (int model : {32, 61, 33, 56, 63, 34, 62, 35, 36, 29})
        QTest::newRow(qPrintable(QString::number(model))) << model;
}

void TestDevsim::getParamReportsModel()
{
    QFETCH(int, model);
    startDevice(uint8_t(model));
    QVERIFY(m_client->write(kGetParam1007));
    const QByteArray reply = m_client->nextPacket();
    // ParamValue: the request's counter, ID 1007, width 1, the model code.
    const QByteArray expectedStart = QByteArray::fromHex("aa08000700000000ef0301") + char(model);
    // Hex strings are compared so that a mismatch prints readable bytes.
    QCOMPARE(reply.left(expectedStart.size()).toHex(' '), expectedStart.toHex(' '));
    // Only the two checksum bytes may follow the expected start.
    QCOMPARE(reply.size(), expectedStart.size() + 2);
    QVERIFY(parse(reply).valid);
    // The device logs each request it accepted; exactly one, of the type getParam builds.
    QCOMPARE(m_device->received().size(), 1);
    QCOMPARE(int(m_device->received().first().type), 6);
}

void TestDevsim::getParamValues_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("value");
    // Each expected value is given at its full fixed width, padding included.
    QTest::newRow("IMEI") << 32 << 1064 << text("861234051234568", 18);
    QTest::newRow("MCC") << 32 << 1080 << text("250", 4);
    QTest::newRow("MNC") << 32 << 1081 << text("01", 3);
    QTest::newRow("RSRP") << 32 << 1086 << text("-935", 8);
    QTest::newRow("firmware") << 33 << 1009 << text("1.8.9", 40);
    QTest::newRow("network state") << 33 << 1035 << QByteArray(1, 5);
    QTest::newRow("1-Wire order") << 34 << 1154 << QByteArray::fromHex("00010203040506070809");
    QTest::newRow("1-Wire temperatures")
        << 35 << 1039 << i16s({215, 198, 224, -2000, -2000, -2000, -2000, -2000, -2000, -2000});
    QTest::newRow("1071 is 1024") << 29 << 1071 << QByteArray(1, 1);
    QTest::newRow("APN") << 29 << 74 << text("internet", 40);
    QTest::newRow("MQTT server") << 36 << 66 << text("mqtt.tarn.local", 51);
    QTest::newRow("MQTT port") << 36 << 67 << text("1883", 7);
    QTest::newRow("RS answer timeout default") << 33 << 21 << u16(100);
    QTest::newRow("band mask default") << 32 << 94 << QByteArray(1, 26);
    QTest::newRow("pulse alarm default")
        << 32 << 242 << QByteArray::fromHex("0004000000000400000000");
    QTest::newRow("meter diameter") << 36 << 1032 << QByteArray(1, 0);
    QTest::newRow("meter work mode") << 36 << 1102 << QByteArray(1, 2);
    QTest::newRow("modem of an r2 model") << 61 << 1090 << text("BG95-M3", 14);
}

void TestDevsim::getParamValues()
{
    QFETCH(int, model);
    QFETCH(int, id);
    QFETCH(QByteArray, value);
    startDevice(uint8_t(model));
    // The counter 77 must come back in the reply.
    const Parsed reply = exchange(getParam(77, uint16_t(id)));
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 7);
    QCOMPARE(reply.payload.left(4), u32(77));
    // Payload layout checked here: 4-byte counter, 2-byte ID at offset 4, a width byte at offset
    // 6, then the value from offset 7.
    QCOMPARE(int(DevSim::readLe16(reply.payload, 4)), id);
    QCOMPARE(int(uint8_t(reply.payload[6])), value.size());
    QCOMPARE(reply.payload.mid(7).toHex(' '), value.toHex(' '));
    // The value sent over the line must match the one the device holds.
    QCOMPARE(m_device->value(uint16_t(id)), value);
}

void TestDevsim::getParamUnknownIdAnswersWidthZero()
{
    startDevice(32);
    // Each of these IDs is answered with its own ID and a width of zero, leaving a payload of
    // exactly 7 bytes.
    for (uint16_t id : {uint16_t(9999), uint16_t(201), uint16_t(202)}) {
        const Parsed reply = exchange(getParam(1, id));
        QVERIFY(reply.valid);
        QCOMPARE(int(reply.type), 7);
        QCOMPARE(DevSim::readLe16(reply.payload, 4), id);
        QCOMPARE(reply.payload.size(), 7);
        QCOMPARE(int(reply.payload[6]), 0);
    }
    // The device keeps answering normally afterwards.
    QCOMPARE(int(uint8_t(exchange(kGetParam1007).payload[7])), 32);
}

void TestDevsim::setParam_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("stored");
    // `stored` also picks the expected status byte: 0 when the value was taken, 1 when it was
    // refused.
    QTest::newRow("MQTT server") << 66 << text("broker.example", 51) << true;
    QTest::newRow("meter serial") << 1099 << u32(12345678) << true;
    QTest::newRow("inspection date") << 1100 << QByteArray::fromHex("0b030f") << true;
    QTest::newRow("1-Wire order") << 1154 << QByteArray::fromHex("09080706050403020100") << true;
    QTest::newRow("1072 writes 1025") << 1072 << QByteArray(1, 7) << true;
    // Five bytes against a 51-byte field, so the write is refused.
    QTest::newRow("wrong width") << 66 << QByteArray("short") << false;
    QTest::newRow("device type is fixed") << 1007 << QByteArray(1, 33) << false;
    QTest::newRow("unknown ID") << 9999 << QByteArray(1, 1) << false;
}

void TestDevsim::setParam()
{
    QFETCH(int, id);
    QFETCH(QByteArray, value);
    QFETCH(bool, stored);
    startDevice(36);
    // Read first so a refused write can be shown to leave the old value in place.
    const QByteArray before = m_device->value(uint16_t(id));
    const Parsed reply = exchange(TestPackets::setParam(9, uint16_t(id), value));
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 5);
    QCOMPARE(reply.payload.left(4), u32(9));
    QCOMPARE(int(DevSim::readLe16(reply.payload, 4)), id);
    QCOMPARE(int(reply.payload[6]), stored ? 0 : 1);
    QCOMPARE(m_device->value(uint16_t(id)), stored ? value : before);
    // The row named "1072 writes 1025" also expects the value under ID 1025.
    if (id == 1072)
        QCOMPARE(m_device->value(1025), value);
}

void TestDevsim::clockFollowsSetParam()
{
    startDevice(32);
    // The clock keeps running after the write, so up to five seconds more is allowed: 1700000000
    // written accepts 1700000000 to 1700000005 read back.
    const uint32_t time = 1700000000;
    QCOMPARE(int(exchange(TestPackets::setParam(0, 1008, u32(time))).payload[6]), 0);
    const Parsed reply = exchange(getParam(1, 1008));
    const uint32_t clock = DevSim::readLe32(reply.payload, 7);
    QVERIFY2(clock >= time && clock <= time + 5, qPrintable(QString::number(clock)));
}

void TestDevsim::settingsBlock_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stored");

    // A record is its ID, a width byte and the value; record(55, u16(-60)) gives 37 00 02 c4 ff.
    const QByteArray records =
        record(66, text("broker.example", 51)) + record(55, u16(uint16_t(-60)));
    const QByteArray good = TestPackets::settingsBlock(records);
    QTest::newRow("good") << 32 << good << false << 0 << true;
    QTest::newRow("locked") << 32 << good << true << 4 << false;

    QByteArray badInner = good;
    // The frame ends with the inner CRC and then the frame CRC, so size - 3 is the high byte of
    // the inner CRC.
    badInner[badInner.size() - 3] = char(badInner[badInner.size() - 3] ^ 0x01); // inner CRC
    // The header and frame CRC are stripped and the payload is framed again, so only the inner
    // checksum is wrong.
    const QByteArray payload = badInner.mid(4, badInner.size() - 6);
    QTest::newRow("bad inner checksum") << 32 << DevSim::frame(10, payload) << false << 1 << false;

    // Payload offsets 0 to 3 hold the counter and 4 to 5 the area size L; adding one to the low
    // byte makes L one more than the area.
    QByteArray wrongL = good.mid(4, good.size() - 6);
    wrongL[4] = char(wrongL[4] + 1);
    QTest::newRow("L disagrees with length")
        << 32 << DevSim::frame(10, wrongL) << false << 1 << false;

    QByteArray cut = records;
    // The records are 54 + 5 = 59 bytes; chopping 10 leaves 49, so the first record still declares
    // 51 value bytes but only 46 follow.
    cut.chop(10); // the last record runs past the end of the area
    QTest::newRow("record past the end")
        << 32 << TestPackets::settingsBlock(cut) << false << 1 << false;

    // Status 0 still counts a stored block and emits settingsStored (see below); `stored` only
    // says whether ID 66 changed.
    QTest::newRow("no records") << 32 << TestPackets::settingsBlock({}) << false << 0 << false;
    // The one-byte record for the 51-byte field is skipped; ID 66 stays as it was.
    QTest::newRow("a record of the wrong width is skipped")
        << 32 << TestPackets::settingsBlock(record(66, "x") + record(55, u16(uint16_t(-60))))
        << false << 0 << false;
    // The record for ID 20 is skipped on this model while ID 66 is still stored.
    QTest::newRow("a setting the model lacks is skipped")
        << 36
        << TestPackets::settingsBlock(record(20, QByteArray(1, 5)) +
                                      record(66, text("broker.example", 51)))
        << false << 0 << true;
}

void TestDevsim::settingsBlock()
{
    QFETCH(int, model);
    QFETCH(QByteArray, packet);
    QFETCH(bool, locked);
    QFETCH(int, status);
    QFETCH(bool, stored);
    startDevice(uint8_t(model));
    m_device->setSettingsLocked(locked);
    QSignalSpy storedSpy(m_device.get(), &DeviceEmulator::settingsStored);
    const QByteArray serverBefore = m_device->value(66);
    const QByteArray speedBefore = m_device->value(20);

    const Parsed reply = exchange(packet);
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 11);
    QCOMPARE(reply.payload.size(), 5);
    QCOMPARE(int(reply.payload[4]), status);
    // A block is counted and signalled exactly when the status is 0.
    QCOMPARE(m_device->settingsBlocksStored(), status == 0 ? 1 : 0);
    QCOMPARE(storedSpy.count(), status == 0 ? 1 : 0);
    QCOMPARE(m_device->value(66), stored ? text("broker.example", 51) : serverBefore);
    // ID 20 is unchanged in every row.
    QCOMPARE(m_device->value(20), speedBefore);
}

void TestDevsim::commandEffects_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("before"); // put in place first when not empty
    QTest::addColumn<QByteArray>("after");
    const QByteArray none;
    // Each row gives the command code, the ID read back afterwards and the bytes that value must
    // start with.
    QTest::newRow("reset pulses 1") << 32 << 4 << 1020 << none << u32(0);
    QTest::newRow("reset pulses 2") << 32 << 5 << 1021 << none << u32(0);
    QTest::newRow("reset pulses 3") << 32 << 6 << 1022 << none << u32(0);
    QTest::newRow("reset pulses 4") << 32 << 7 << 1023 << u32(99) << u32(0);
    QTest::newRow("reset pulses 5") << 61 << 38 << 1069 << none << u32(0);
    QTest::newRow("reset pulses 6") << 61 << 39 << 1070 << u32(44) << u32(0);
    QTest::newRow("clear black box") << 33 << 22 << 1078 << none << u32(0);
    QTest::newRow("add black-box record") << 33 << 17 << 1078 << none << u32(37);
    QTest::newRow("delete 1-Wire sensors")
        << 34 << 11 << 1039 << none
        << i16s({-2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000});
    QTest::newRow("register") << 35 << 19 << 1035 << QByteArray(1, 3) << QByteArray(1, 5);
    QTest::newRow("deregister") << 35 << 20 << 1035 << none << QByteArray(1, 1);
    QTest::newRow("connection time restarts") << 35 << 20 << 1079 << none << u32(0);
    QTest::newRow("modbus poll") << 29 << 21 << 1103 << u16(7) << u16(8);
}

void TestDevsim::commandEffects()
{
    QFETCH(int, model);
    QFETCH(int, code);
    QFETCH(int, id);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    startDevice(uint8_t(model));
    // Presetting a nonzero value shows that the command really changed it.
    if (!before.isEmpty())
        m_device->setValue(uint16_t(id), before);
    QSignalSpy spy(m_device.get(), &DeviceEmulator::commandReceived);
    const Parsed reply = exchange(command(3, uint8_t(code)));
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 3);
    QCOMPARE(reply.payload.left(4), u32(3));
    // Exactly this one command is logged.
    QCOMPARE(m_device->commandsReceived(), QList<uint8_t>{uint8_t(code)});
    QCOMPARE(spy.count(), 1);
    // Seen the way the configurator sees it: through a read over the line.
    const Parsed value = exchange(getParam(4, uint16_t(id)));
    QCOMPARE(int(value.type), 7);
    // Only the first after.size() value bytes are compared.
    QCOMPARE(value.payload.mid(7, after.size()).toHex(' '), after.toHex(' '));
}

void TestDevsim::workedCommandPacketIsAnswered()
{
    startDevice(32);
    // All ten sensor slots start empty before the search.
    m_device->setValue(
        1039, i16s({-2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000, -2000}));
    const Parsed reply = exchange(command(0, 10)); // one sensor found per search
    QCOMPARE(int(reply.type), 3);
    // After one search the first slot holds 215 while the second is still empty.
    QCOMPARE(int(DevSim::readLe16(m_device->value(1039), 0)), 215);
    QCOMPARE(int(int16_t(DevSim::readLe16(m_device->value(1039), 2))), -2000);
    exchange(command(1, 37));
    // After command 37 the first three slots hold 215, 198 and 224.
    QCOMPARE(m_device->value(1039).left(6), i16s({215, 198, 224}));

    // A frame written as literal bytes must be answered just as a built one is.
    const Parsed worked = exchange(kCommand12);
    QCOMPARE(int(worked.type), 3);
    QCOMPARE(worked.payload.left(5), QByteArray::fromHex("050000000c"));
}

void TestDevsim::forcedMqttPrintsDebugText()
{
    startDevice(33);
    // ID 1030 is read as a 32-bit count; command 12 must raise it by one.
    const uint32_t packetsBefore = DevSim::readLe32(m_device->value(1030), 0);
    QCOMPARE(int(exchange(command(1, 12)).type), 3);
    // exchange stopped at the type-3 reply, so the type-8 text that follows it is still waiting on
    // the line.
    const Parsed debug = parse(m_client->nextPacket());
    QCOMPARE(int(debug.type), 8);
    QVERIFY2(debug.payload.contains("MQTT") && debug.payload.contains("mqtt.tarn.local:1883"),
             debug.payload.constData());
    QCOMPARE(DevSim::readLe32(m_device->value(1030), 0), packetsBefore + 1);
}

void TestDevsim::password_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<int>>("attempts");
    QTest::addColumn<QList<int>>("answers");
    // Each attempt's expected answer is compared as the unsigned status byte of the type-13 reply.
    QTest::newRow("right") << 36 << QList<int>{0x00FF} << QList<int>{52};
    QTest::newRow("wrong, then right") << 36 << QList<int>{0x1234, 0x00FF} << QList<int>{53, 52};
    // A right password resets the count, so two more wrong ones do not lock.
    QTest::newRow("two wrong, right resets the count")
        << 36 << QList<int>{1, 2, 0x00FF, 3, 4, 0x00FF} << QList<int>{53, 53, 52, 53, 53, 52};
    QTest::newRow("three wrong lock, even the right one")
        << 36 << QList<int>{1, 2, 3, 0x00FF} << QList<int>{53, 53, 54, 54};
    QTest::newRow("other models do not support it")
        << 32 << QList<int>{0x00FF, 1} << QList<int>{18, 18};
    QTest::newRow("RX-E too") << 29 << QList<int>{0x00FF} << QList<int>{18};
}

void TestDevsim::password()
{
    QFETCH(int, model);
    QFETCH(QList<int>, attempts);
    QFETCH(QList<int>, answers);
    startDevice(uint8_t(model));
    // The device reports its password as four hex digits.
    QCOMPARE(m_device->accessPassword(), QStringLiteral("00FF"));
    for (int i = 0; i < attempts.size(); ++i) {
        // The loop index doubles as the counter, which must be echoed.
        const Parsed reply = exchange(TestPackets::password(uint32_t(i), uint16_t(attempts[i])));
        QVERIFY(reply.valid);
        QCOMPARE(int(reply.type), 13);
        QCOMPARE(reply.payload.left(4), u32(uint32_t(i)));
        QCOMPARE(int(uint8_t(reply.payload[4])), answers[i]);
    }
}

void TestDevsim::passwordLockEnds_data()
{
    QTest::addColumn<bool>("byCommand");
    QTest::newRow("lock reset command") << true;
    QTest::newRow("lockout time over") << false;
}

void TestDevsim::passwordLockEnds()
{
    QFETCH(bool, byCommand);
    startDevice(36);
    m_device->setAccessPassword(0xBEEF);
    QCOMPARE(m_device->accessPassword(), QStringLiteral("BEEF"));
    // 60000 ms cannot run out during the command row; 50 ms is outlasted by the 80 ms wait in the
    // other row.
    m_device->setPasswordLockout(byCommand ? 60000 : 50);
    for (uint32_t i = 0; i < 3; ++i)
        exchange(TestPackets::password(i, 1));
    // While locked, even the right password gets the locked answer.
    QCOMPARE(int(exchange(TestPackets::password(3, 0xBEEF)).payload[4]), 54);
    if (byCommand)
        QCOMPARE(int(exchange(command(4, 23)).type), 3);
    else
        QTest::qWait(80);
    QCOMPARE(int(exchange(TestPackets::password(5, 0xBEEF)).payload[4]), 52);
}

void TestDevsim::setModelChangesReportedType()
{
    startDevice(32);
    m_device->setModel(36);
    QCOMPARE(int(m_device->model()), 36);
    QCOMPARE(int(uint8_t(exchange(kGetParam1007).payload[7])), 36);
    // After the switch the device answers as model 36 both to the type query and to the password.
    QCOMPARE(int(uint8_t(exchange(TestPackets::password(0, 0x00FF)).payload[4])), 52);
}

void TestDevsim::dropNextReplies()
{
    startDevice(32);
    // The next two replies are dropped.
    m_device->dropNextReplies(2);
    QVERIFY(m_client->write(getParam(0, 1064)));
    QVERIFY(m_client->write(command(1, 4)));
    // Both requests must have arrived before the 100 ms of silence proves their answers were lost.
    QVERIFY(QTest::qWaitFor([&] { return m_device->received().size() == 2; }));
    QVERIFY(m_client->staysQuiet(100));
    // The requests were still carried out; only the answers were lost.
    QCOMPARE(m_device->value(1020), u32(0));
    QCOMPARE(int(exchange(kGetParam1007).type), 7);
}

void TestDevsim::corruptNextReplies()
{
    startDevice(32);
    m_device->corruptNextReplies(1);
    QVERIFY(m_client->write(kGetParam1007));
    const QByteArray bad = m_client->nextPacket();
    // The length field is intact, so nextPacket still cuts the whole frame: 8 payload bytes + 6 =
    // 14; only the checksum fails.
    QCOMPARE(bad.size(), 14);
    QVERIFY(!parse(bad).valid);
    const Parsed good = exchange(kGetParam1007);
    QVERIFY(good.valid);
    QCOMPARE(int(uint8_t(good.payload[7])), 32);
}

void TestDevsim::splitReplies()
{
    startDevice(32);
    m_device->splitReplies(true);
    QVERIFY(m_client->write(getParam(0, 1064)));
    // Returns as soon as the first bytes arrive.
    QVERIFY(m_client->waitForBytes(1));
    // The second part follows after a pause that only the event loop can end.
    const int firstPart = m_client->buffer().size();
    // The full reply is 6 + 7 + 18 = 31 bytes, so the first part must be shorter.
    QVERIFY2(firstPart < 6 + 7 + 18, qPrintable(QString::number(firstPart)));
    const Parsed reply = parse(m_client->nextPacket());
    QVERIFY(reply.valid);
    QCOMPARE(reply.payload.mid(7), text("861234051234568", 18));
    m_device->splitReplies(false);
    QVERIFY(m_client->write(getParam(1, 1064)));
    // With splitting off, the whole 31 bytes arrive together.
    QVERIFY(m_client->waitForBytes(6 + 7 + 18));
}

void TestDevsim::textLineBeforeNextReply()
{
    startDevice(32);
    m_device->insertTextLineBeforeNextReply("modem: +CEREG: 5");
    QVERIFY(m_client->write(kGetParam1007));
    QVERIFY(m_client->waitForText("\n"));
    // 16 characters plus the newline make 17 bytes.
    QCOMPARE(m_client->take(17), QByteArray("modem: +CEREG: 5\n"));
    QVERIFY(parse(m_client->nextPacket()).valid);
    // Only once.
    QVERIFY(m_client->write(kGetParam1007));
    // The second reply starts straight away with the sync byte.
    QCOMPARE(uint8_t(m_client->nextPacket().at(0)), uint8_t(0xAA));
}

void TestDevsim::echoRequests()
{
    startDevice(32);
    m_device->setEchoRequests(true);
    QVERIFY(m_client->write(kGetParam1007));
    // The echoed request comes back as the first packet, byte for byte, before the real reply.
    QCOMPARE(m_client->nextPacket(), kGetParam1007);
    const Parsed reply = parse(m_client->nextPacket());
    QCOMPARE(int(reply.type), 7);
    m_device->setEchoRequests(false);
    QCOMPARE(int(exchange(kCommand12).type), 3);
}

void TestDevsim::pacedLine()
{
    startDevice(32);
    m_device->setPaceBaud(1200); // about 8 ms per byte
    // Received bytes count only once their wire time is over: 12 bytes take 100 ms.
    QVERIFY(m_client->write(kGetParam1007));
    // 20 ms is well under the 100 ms of wire time, so the device has not counted the request yet.
    QTest::qWait(20);
    QVERIFY(m_device->received().isEmpty());
    QVERIFY(parse(m_client->nextPacket()).valid);
    // A 53-byte answer trickles out.
    const int readsBefore = m_client->reads();
    // The firmware reply is 6 + 7 + 40 = 53 bytes.
    QVERIFY(m_client->write(getParam(0, 1009)));
    const Parsed reply = parse(m_client->nextPacket());
    QVERIFY(reply.valid);
    QCOMPARE(reply.payload.mid(7), text("1.8.9", 40));
    // More than one read shows the answer came in pieces.
    QVERIFY2(m_client->reads() - readsBefore > 1, "a paced answer trickles in");
    m_device->setPaceBaud(0);
    QVERIFY(exchange(kGetParam1007).valid);
}

void TestDevsim::wrongWidthNextReplies()
{
    startDevice(32);
    m_device->wrongWidthNextReplies(1);
    const Parsed wrong = exchange(kGetParam1007);
    QVERIFY(wrong.valid);
    QCOMPARE(int(wrong.payload[6]), 2);
    // The one-byte model code 32 (0x20) comes widened to two bytes.
    QCOMPARE(wrong.payload.mid(7), QByteArray("\x20\x00", 2));
    const Parsed right = exchange(kGetParam1007);
    QCOMPARE(int(right.payload[6]), 1);
}

void TestDevsim::repeatNextReplies()
{
    startDevice(32);
    m_device->repeatNextReplies(1);
    QVERIFY(m_client->write(kGetParam1007));
    const QByteArray first = m_client->nextPacket();
    QVERIFY(parse(first).valid);
    // The repeat is identical, and then nothing more follows.
    QCOMPARE(m_client->nextPacket(), first);
    QVERIFY(m_client->staysQuiet(50));
    QVERIFY(m_client->write(kGetParam1007));
    QVERIFY(parse(m_client->nextPacket()).valid);
    // The count was used up, so the next request is answered once.
    QVERIFY(m_client->staysQuiet(50));
}

void TestDevsim::silent()
{
    startDevice(32);
    m_device->setSilent(true);
    QVERIFY(m_client->write(command(0, 17)));
    QVERIFY(QTest::qWaitFor([&] { return m_device->received().size() == 1; }));
    QVERIFY(m_client->staysQuiet(100));
    // Per the command table's "add black-box record" row, command 17 leaves 37 in ID 1078.
    QCOMPARE(m_device->value(1078), u32(37)); // heard and carried out
    m_device->setSilent(false);
    QCOMPARE(int(exchange(kGetParam1007).type), 7);
}

void TestDevsim::hangUpAndReopen()
{
    startDevice(32);
    const QString firstPath = m_device->slavePath();
    QTemporaryDir dir;
    const QString link = dir.filePath("device");
    QVERIFY(m_device->createLink(link));
    m_device->hangUp();
    // The client notices the hang-up through its own reads.
    QVERIFY(m_client->waitForHangUp());

    // Reopening gives a slave path that exists and moves the link to it, so the client can get in
    // through the link.
    QVERIFY(m_device->reopen());
    QVERIFY(QFileInfo::exists(m_device->slavePath()));
    QCOMPARE(QFileInfo(link).symLinkTarget(), m_device->slavePath());
    QVERIFY(m_client->open(link));
    QCOMPARE(int(exchange(kGetParam1007).type), 7);
    Q_UNUSED(firstPath);
}

void TestDevsim::repliesToAClosedPortAreLost()
{
    startDevice(32);
    QVERIFY(m_client->write(kGetParam1007));
    m_client->close();
    // The request still arrives though the client is gone; the 20 ms wait lets its reply go out to
    // nobody.
    QVERIFY(QTest::qWaitFor([&] { return m_device->received().size() == 1; }));
    QTest::qWait(20);
    QVERIFY(m_client->open(m_device->slavePath()));
    // Nothing queued before the close reaches the reopened port.
    QVERIFY(m_client->staysQuiet(100));
    QCOMPARE(int(exchange(kGetParam1007).type), 7);
}

void TestDevsim::noiseAndBadChecksumsAreSkipped()
{
    startDevice(32);
    QByteArray damaged = kCommand12;
    damaged[8] = 13; // the command byte no longer matches the checksum
    // Neither the noise line nor the damaged frame is counted, and the next good request is the
    // only one received.
    QVERIFY(m_client->write("AT+CSQ\r\n" + damaged));
    QVERIFY(m_client->staysQuiet(100));
    QVERIFY(m_device->received().isEmpty());
    const Parsed reply = exchange(kGetParam1007);
    QCOMPARE(int(reply.type), 7);
    QCOMPARE(m_device->received().size(), 1);
}

void TestDevsim::stalledPartialPacketIsDropped()
{
    startDevice(32);
    // Only the first 7 bytes of a 12-byte frame are sent.
    QVERIFY(m_client->write(kGetParam1007.left(7)));
    QVERIFY(m_client->staysQuiet(700));
    // The stalled part was discarded, not joined with the new bytes, so the whole frame is
    // answered.
    QCOMPARE(int(exchange(kGetParam1007).type), 7);
}

void TestDevsim::periodicDebugText()
{
    startDevice(35);
    // Debug text every 20 ms; the first message is enough.
    m_device->setPeriodicDebugText(true, 20);
    const Parsed debug = parse(m_client->nextPacket());
    QCOMPARE(int(debug.type), 8);
    QVERIFY2(debug.payload.startsWith("Measure:"), debug.payload.constData());
    // Turned off again before cleanup.
    m_device->setPeriodicDebugText(false);
}

void TestDevsim::unsolicitedOutput()
{
    startDevice(32);
    m_device->sendDebugText("hello");
    const Parsed debug = parse(m_client->nextPacket());
    QCOMPARE(int(debug.type), 8);
    QCOMPARE(debug.payload, QByteArray("hello"));
    // Raw bytes go out without framing, so they are looked for as text.
    m_device->sendRaw("raw\n");
    QVERIFY(m_client->waitForText("raw\n"));
}

void TestDevsim::linkFollowsThePort()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("tarn");
    // createLink must replace this stale link.
    QVERIFY(QFile::link("/nonexistent", link)); // a stale link from an earlier run
    startDevice(29);
    QVERIFY(m_device->createLink(link));
    QCOMPARE(QFileInfo(link).symLinkTarget(), m_device->slavePath());
    RawClient viaLink;
    QVERIFY(viaLink.open(link));
    QVERIFY(viaLink.write(kGetParam1007));
    QCOMPARE(int(uint8_t(parse(viaLink.nextPacket()).payload[7])), 29);
    // Stopping the device removes the link.
    m_device->stop();
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TestDevsim::linkDoesNotReplaceAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("precious");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    startDevice(32);
    // An ordinary file at the path is not replaced; the call fails and the file survives stop().
    QVERIFY(!m_device->createLink(path));
    QVERIFY(!QFileInfo(path).isSymLink());
    m_device->stop();
    QVERIFY(QFileInfo::exists(path));
}

// No GUI application is needed; the emulator only needs an event loop.
QTEST_GUILESS_MAIN(TestDevsim)
#include "tst_devsim.moc"
