// The emulator's own framing against the published check value and worked packets, in both
// directions: producing them and cutting them out of a byte stream.

#include "simframing.h"

#include <QtTest>

using namespace DevSim;

class TestDevsimFraming : public QObject
{
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void workedPackets_data();
    void workedPackets();
    void scannerCutsWorkedPackets_data();
    void scannerCutsWorkedPackets();
    void scannerResyncsAfterBadChecksum();
    void scannerRejectsImplausibleLength();
    void wholeFrames_data();
    void wholeFrames();
    void littleEndianHelpers();
};

namespace {
// Two complete packets used as hex bytes; they serve both as the expected output of frame() and as
// input to the scanner.
const QByteArray kGetParam1007 = QByteArray::fromHex("aa06000600000000ef038363");
const QByteArray kCommand12 = QByteArray::fromHex("aa050002050000000c81ce");
} // namespace

void TestDevsimFraming::crc_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("crc");
    QTest::newRow("check value") << QByteArray("123456789") << 0x29B1;
    // An empty input returns the initial register value unchanged, so 0xFFFF shows the starting
    // value.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0xE1F0;
}

void TestDevsimFraming::crc()
{
    QFETCH(QByteArray, input);
    QFETCH(int, crc);
    QCOMPARE(int(crc16(input)), crc);
}

void TestDevsimFraming::workedPackets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GetParam 1007, counter 0")
        << 6 << QByteArray::fromHex("00000000ef03") << kGetParam1007;
    QTest::newRow("Command 12, counter 5") << 2 << QByteArray::fromHex("050000000c") << kCommand12;
}

void TestDevsimFraming::workedPackets()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, bytes);
    // Comparing the hex with spaces between bytes makes a failure show which byte differs.
    QCOMPARE(frame(uint8_t(type), payload).toHex(' '), bytes.toHex(' '));
}

void TestDevsimFraming::scannerCutsWorkedPackets_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("discarded");
    const QByteArray both = kGetParam1007 + kCommand12;
    QTest::newRow("both in one read") << QList<QByteArray>{both} << 0;
    QTest::newRow("split inside the first") << QList<QByteArray>{both.left(5), both.mid(5)} << 0;
    // One read per byte, so the scanner has to keep partial frames across append calls.
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> reads;
        for (char byte : both)
            reads << QByteArray(1, byte);
        return reads;
    }() << 0;
    // The four bytes "xyz\n" before the first frame are skipped and counted as discarded.
    QTest::newRow("noise in front") << QList<QByteArray>{"xyz\n" + both} << 4;
}

void TestDevsimFraming::scannerCutsWorkedPackets()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, discarded);
    FrameScanner scanner;
    QList<Frame> frames;
    for (const QByteArray& read : reads) {
        scanner.append(read);
        Frame frame;
        // next() is called until it stops returning GotFrame, so every frame completed by one read
        // is drained before the next read.
        while (scanner.next(frame) == FrameScanner::GotFrame)
            frames << frame;
    }
    QCOMPARE(frames.size(), 2);
    QCOMPARE(int(frames[0].type), 6);
    QCOMPARE(readLe16(frames[0].payload, 4), uint16_t(1007));
    QCOMPARE(frames[0].raw, kGetParam1007);
    QCOMPARE(int(frames[1].type), 2);
    QCOMPARE(readLe32(frames[1].payload, 0), uint32_t(5));
    QCOMPARE(int(uint8_t(frames[1].payload[4])), 12);
    // Nothing may remain buffered once both frames are cut out.
    QVERIFY(scanner.isEmpty());
    QCOMPARE(scanner.discarded(), discarded);
}

void TestDevsimFraming::scannerResyncsAfterBadChecksum()
{
    QByteArray damaged = kGetParam1007;
    // Flipping the low bit of the last byte breaks the first frame's checksum. The scanner then
    // drops all of its bytes, which is why discarded equals damaged.size(), and it still finds the
    // next frame.
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    FrameScanner scanner;
    scanner.append(damaged + kCommand12);
    Frame frame;
    QCOMPARE(scanner.next(frame), FrameScanner::GotFrame);
    QCOMPARE(int(frame.type), 2);
    QCOMPARE(scanner.badChecksums(), 1);
    QCOMPARE(scanner.discarded(), damaged.size());
}

void TestDevsimFraming::scannerRejectsImplausibleLength()
{
    FrameScanner scanner;
    // A header announcing an implausible length is given up at once, instead of waiting for that
    // many bytes, so the frame that follows is still found.
    scanner.append(QByteArray::fromHex("aaffff06") + kCommand12);
    Frame frame;
    QCOMPARE(scanner.next(frame), FrameScanner::GotFrame);
    QCOMPARE(frame.raw, kCommand12);
}

void TestDevsimFraming::wholeFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one") << kGetParam1007 << true;
    QTest::newRow("two") << kGetParam1007 + kCommand12 << true;
    QTest::newRow("trailing byte") << kGetParam1007 + "x" << false;
    QTest::newRow("cut short") << kGetParam1007.left(11) << false;
    // The literal is split so that the \x7f escape cannot swallow the following E, since a hex
    // escape reads as many hex digits as follow; the explicit size of 17 keeps exactly those
    // bytes.
    QTest::newRow("firmware-like") << QByteArray("\x7f"
                                                 "ELF binary image",
                                                 17)
                                   << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestDevsimFraming::wholeFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QCOMPARE(isWholeFrames(bytes), whole);
}

void TestDevsimFraming::littleEndianHelpers()
{
    QCOMPARE(le16(0x1234), QByteArray::fromHex("3412"));
    QCOMPARE(le32(0x12345678), QByteArray::fromHex("78563412"));
    QCOMPARE(readLe16(QByteArray::fromHex("3412"), 0), uint16_t(0x1234));
    QCOMPARE(readLe32(QByteArray::fromHex("78563412"), 0), uint32_t(0x12345678));
    // One byte is too short for a 16-bit read, so the helper returns 0.
    QCOMPARE(readLe16(QByteArray::fromHex("34"), 0), uint16_t(0)); // out of range reads 0
}

QTEST_APPLESS_MAIN(TestDevsimFraming)
#include "tst_devsimframing.moc"
