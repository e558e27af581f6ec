// The emulated bootloader over a real pseudo-terminal: the jump on command 2, the greeting once
// the port is opened again, a whole-file upload with progress and each final state, and the
// water-meter model's chunked upload with the line echo.

#include "deviceemulator.h"
#include "rawclient.h"
#include "simframing.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TestPackets;

namespace {
// The exact text the bootloader sends; tests compare the client's buffer against it byte for byte,
// so any extra byte before or after it fails them.
const QByteArray kGreeting = "bootloader ready to receive firmware\n";
// Greeting delay in milliseconds, applied to every emulator by startDevice; reopenAndGreet keeps
// the port closed for twice this long.
constexpr int kGreetingDelayMs = 30;
// Passed to setFirmwareIdleGap in startDevice; the 9600 baud row of chunked checks that an echo
// slower than this gap still keeps the upload going.
constexpr int kIdleGapMs = 50;

// Firmware-like bytes that never start a packet.
QByteArray firmwareImage(int size)
{
    // Each byte is (i * 7 + 3) mod 251, so values stay in 0..250: i = 0 gives 3, i = 35 gives 248,
    // and i = 36 wraps to 4.
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 7 + 3) % 251);
    return image;
}

// Decoded from a type 9 packet: done is the little-endian 32-bit value at payload offset 0 and
// total the one at offset 4. The tests treat state 0 as still running and any other state as the
// final result.
struct Progress
{
    uint32_t done;
    uint32_t total;
    int state;
};

Progress progressOf(const Parsed& packet)
{
    // A payload shorter than 9 bytes yields state -1, which the upload loops read as a final
    // state.
    return {DevSim::readLe32(packet.payload, 0), DevSim::readLe32(packet.payload, 4),
            packet.payload.size() >= 9 ? int(uint8_t(packet.payload[8])) : -1};
}
} // namespace

// Each test builds its own emulator through startDevice, because the model differs per test; init
// only creates a fresh client, and cleanup drops both.
class TestDevsimFirmware : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeFile_data();
    void wholeFile();
    void chunked_data();
    void chunked();
    void greetingWithoutReopen();
    void greetingRepeatsUntilFirmwareArrives();
    void noGreetingsPileUpWhileThePortIsClosed();
    void packetsInsteadOfFirmwareStartTheApplication();
    void stalledBootloaderFallsSilent();
    void bootloaderGivesUpWithoutFirmware();

private:
    void startDevice(uint8_t model);
    void jumpToBootloader();
    void reopenAndGreet();

    std::unique_ptr<DeviceEmulator> m_device;
    std::unique_ptr<RawClient> m_client;
};

void TestDevsimFirmware::init()
{
    m_client = std::make_unique<RawClient>();
}

void TestDevsimFirmware::cleanup()
{
    // Releases the client before the emulator whose slave path it opened.
    m_client.reset();
    m_device.reset();
}

void TestDevsimFirmware::startDevice(uint8_t model)
{
    m_device = std::make_unique<DeviceEmulator>(model);
    // Both timings are set before start() and before the client opens the port.
    m_device->setBootloaderGreetingDelay(kGreetingDelayMs);
    m_device->setFirmwareIdleGap(kIdleGapMs);
    // QVERIFY returns only from this helper, so after a failure here the calling test carries on.
    QVERIFY(m_device->start());
    QVERIFY(m_client->open(m_device->slavePath()));
}

void TestDevsimFirmware::jumpToBootloader()
{
    // The spy is attached before the command is written, so it counts the signal raised while that
    // command is handled.
    QSignalSpy entered(m_device.get(), &DeviceEmulator::bootloaderEntered);
    // Command 2 makes the emulator jump to its bootloader.
    QVERIFY(m_client->write(command(7, 2)));
    // The device answers with a type 3 reply first, then a type 8 debug text; the packets are
    // taken in that order.
    const Parsed reply = parse(m_client->nextPacket());
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 3);
    const Parsed debug = parse(m_client->nextPacket());
    QCOMPARE(int(debug.type), 8);
    QVERIFY2(debug.payload.contains("go to bootloader"), debug.payload.constData());
    QCOMPARE(entered.count(), 1);
    QVERIFY(m_device->inBootloader());
}

// What the configurator does after the jump: close the port, open it again, wait for the greeting.
void TestDevsimFirmware::reopenAndGreet()
{
    const QString path = m_device->slavePath();
    m_client->close();
    // With the port closed, nothing may reach the client.
    QVERIFY(m_client->staysQuiet(2 * kGreetingDelayMs)); // nobody listening, nothing sent
    QVERIFY(m_client->open(path));
    QVERIFY(m_client->waitForText(kGreeting));
    // take() removes the greeting, so an empty buffer shows that no second greeting and no packet
    // followed it.
    QCOMPARE(m_client->take(kGreeting.size()), kGreeting);
    QVERIFY(m_client->buffer().isEmpty());
}

// versionTag is written into the middle of the image, and versionAfter is the text expected in
// value 1009 afterwards. In the rows shown, the version only changes when the result is 1
// ("version accepted"); "version failed" keeps 1.8.9.
void TestDevsimFirmware::wholeFile_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<QByteArray>("versionTag"); // put into the image
    QTest::addColumn<QByteArray>("versionAfter");
    QTest::newRow("accepted") << 32 << 1 << 5000 << false << QByteArray() << QByteArray("1.8.9");
    QTest::newRow("failed") << 33 << 2 << 5000 << false << QByteArray() << QByteArray("1.8.9");
    QTest::newRow("flash corrupted")
        << 35 << 3 << 5000 << false << QByteArray() << QByteArray("1.8.9");
    QTest::newRow("size known in advance")
        << 29 << 1 << 20000 << true << QByteArray() << QByteArray("1.8.9");
    QTest::newRow("one byte") << 62 << 1 << 1 << false << QByteArray() << QByteArray("1.8.9");
    QTest::newRow("version accepted")
        << 33 << 1 << 5000 << false << QByteArray("TARN-FW-VERSION=2.0.1\n") << QByteArray("2.0.1");
    QTest::newRow("version failed")
        << 33 << 2 << 5000 << false << QByteArray("TARN-FW-VERSION=2.0.1\n") << QByteArray("1.8.9");
}

void TestDevsimFirmware::wholeFile()
{
    QFETCH(int, model);
    QFETCH(int, result);
    QFETCH(int, size);
    QFETCH(bool, sizeKnown);
    QFETCH(QByteArray, versionTag);
    QFETCH(QByteArray, versionAfter);
    startDevice(uint8_t(model));
    m_device->setFirmwareResult(result);
    if (sizeKnown)
        m_device->setExpectedFirmwareSize(size);
    QSignalSpy complete(m_device.get(), &DeviceEmulator::firmwareComplete);
    jumpToBootloader();
    reopenAndGreet();

    QByteArray image = firmwareImage(size);
    // Overwrites versionTag.size() bytes starting at size / 2, so the image length is unchanged.
    // For 5000 bytes, the 22-byte tag covers bytes 2500..2521; an empty tag, as in the "one byte"
    // row at offset 0, changes nothing.
    image.replace(size / 2, versionTag.size(), versionTag);
    QVERIFY(m_client->write(image));
    int reports = 0;
    uint32_t lastDone = 0;
    Progress progress = {};
    // Reads progress packets until one has a nonzero state. Each must be type 9, announce the full
    // size as total, and never move done backwards or past the total.
    for (;;) {
        const Parsed packet = parse(m_client->nextPacket());
        QVERIFY(packet.valid);
        QCOMPARE(int(packet.type), 9);
        progress = progressOf(packet);
        QCOMPARE(progress.total, uint32_t(size));
        QVERIFY(progress.done >= lastDone && progress.done <= progress.total);
        lastDone = progress.done;
        if (progress.state != 0)
            break;
        // 100 % comes only with the final state; earlier it would read as success.
        QVERIFY(progress.done < progress.total);
        ++reports;
    }
    // At least one state 0 report must come before the final one.
    QVERIFY(reports >= 1);
    QCOMPARE(progress.state, result);
    QCOMPARE(progress.done, uint32_t(size));
    QCOMPARE(complete.count(), 1);
    // The signal's first argument carries the whole image the emulator received.
    QCOMPARE(complete.first().first().toByteArray(), image);
    QCOMPARE(m_device->firmwareReceived(), image);
    QVERIFY(!m_device->inBootloader());
    // The application runs again.
    QVERIFY(m_client->write(getParam(0, 1007)));
    // The value of parameter 1007 starts at payload offset 7 and holds the model code, so this
    // shows the application answers again.
    QCOMPARE(int(uint8_t(parse(m_client->nextPacket()).payload[7])), model);
    const QByteArray version = m_device->value(1009);
    // Value 1009 is zero-padded text, cut at its first zero; if there is no zero, indexOf gives -1
    // and left(-1) keeps the whole array.
    QCOMPARE(version.left(version.indexOf('\0')), versionAfter);
}

// chunks lists the write sizes in order; a first chunk of 80 bytes or a later one of 256 counts as
// full, and anything shorter ends the upload.
void TestDevsimFirmware::chunked_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<QList<int>>("chunks"); // as the configurator writes them
    QTest::addColumn<int>("baud");
    // 600 = 80 + 256 + 256 + 8; the last chunk is short, so no request follows it.
    QTest::newRow("600 bytes") << 600 << false << QList<int>{80, 256, 256, 8} << 0;
    QTest::newRow("600 bytes, size known") << 600 << true << QList<int>{80, 256, 256, 8} << 0;
    // 335 = 80 + 255: the second chunk is short, so the device sends its final report without
    // another request.
    QTest::newRow("335 bytes") << 335 << false << QList<int>{80, 255} << 0;
    // 336 = 80 + 256: the second chunk is full, so a request for more arrives, the client sends
    // nothing further, and the final report must still show done = 336.
    QTest::newRow("336 bytes, last request gets nothing")
        << 336 << false << QList<int>{80, 256} << 0;
    QTest::newRow("shorter than the first chunk") << 50 << false << QList<int>{50} << 0;
    // The echo of a chunk takes longer than the idle gap; that must not end the upload.
    QTest::newRow("600 bytes at 9600 baud") << 600 << false << QList<int>{80, 256, 256, 8} << 9600;
}

void TestDevsimFirmware::chunked()
{
    QFETCH(int, size);
    QFETCH(bool, sizeKnown);
    QFETCH(QList<int>, chunks);
    QFETCH(int, baud);
    startDevice(36);
    m_device->setPaceBaud(baud);
    if (sizeKnown)
        m_device->setExpectedFirmwareSize(size);
    jumpToBootloader();
    reopenAndGreet();

    const QByteArray image = firmwareImage(size);
    int sent = 0;
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray chunk = image.mid(sent, chunks[i]);
        sent += chunk.size();
        QVERIFY(m_client->write(chunk));
        // The line returns every byte the configurator wrote, before any answer.
        QVERIFY(m_client->waitForBytes(chunk.size()));
        QCOMPARE(m_client->take(chunk.size()), chunk);
        // A full chunk is 80 bytes for the first write and 256 for every later one.
        const bool fullChunk = chunk.size() == (i == 0 ? 80 : 256);
        // A short chunk, or the last byte of a known size, brings no further request, so the loop
        // goes straight to the final report.
        if (!fullChunk || (sizeKnown && sent == size))
            break;
        const Parsed request = parse(m_client->nextPacket());
        QCOMPARE(int(request.type), 9);
        const Progress progress = progressOf(request);
        QCOMPARE(progress.state, 0);
        QCOMPARE(progress.done, uint32_t(sent));
        // Without a known size, the device announces one more chunk: after the first 80 bytes the
        // total reads 336. With a known size, the total reads 600.
        QCOMPARE(progress.total, uint32_t(sizeKnown ? size : sent + 256));
    }
    const Parsed final = parse(m_client->nextPacket());
    QCOMPARE(int(final.type), 9);
    const Progress progress = progressOf(final);
    QCOMPARE(progress.state, 1);
    QCOMPARE(progress.done, uint32_t(size));
    QCOMPARE(m_device->firmwareReceived(), image);
    QVERIFY(!m_device->inBootloader());
}

void TestDevsimFirmware::greetingWithoutReopen()
{
    startDevice(32);
    jumpToBootloader();
    // A client that keeps the port open is greeted after the delay all the same.
    QVERIFY(m_client->waitForText(kGreeting));
    // jumpToBootloader already took the reply and debug packets, so only the greeting is left.
    QCOMPARE(m_client->buffer(), kGreeting);
}

void TestDevsimFirmware::greetingRepeatsUntilFirmwareArrives()
{
    startDevice(32);
    // A 40 ms interval makes the greeting repeat while no firmware arrives.
    m_device->setBootloaderGreetingInterval(40);
    jumpToBootloader();
    QVERIFY(m_client->waitForBytes(2 * kGreeting.size()));
    QCOMPARE(m_client->take(2 * kGreeting.size()), kGreeting + kGreeting);
    // After collecting and clearing, the buffer only holds bytes that arrive after the firmware
    // write.
    m_client->collect();
    m_client->buffer().clear();
    QVERIFY(m_client->write(firmwareImage(100)));
    const Parsed packet = parse(m_client->nextPacket());
    QCOMPARE(int(packet.type), 9);
    // Once firmware bytes have arrived, the repeating greeting stops.
    QVERIFY(!m_client->buffer().contains(kGreeting));
}

void TestDevsimFirmware::noGreetingsPileUpWhileThePortIsClosed()
{
    startDevice(32);
    m_device->setBootloaderGreetingInterval(20);
    jumpToBootloader();
    m_client->close();
    // 200 ms spans about ten 20 ms greeting intervals.
    QTest::qWait(200); // many greeting times pass with nobody listening
    // Raising the interval to one second leaves room for at most the first greeting in the 50 ms
    // quiet window below, so a buffer equal to one greeting shows that none were queued while the
    // port was closed.
    m_device->setBootloaderGreetingInterval(1000);
    QVERIFY(m_client->open(m_device->slavePath()));
    QVERIFY(m_client->waitForText(kGreeting));
    QVERIFY(m_client->staysQuiet(50));
    QCOMPARE(m_client->buffer(), kGreeting);
}

void TestDevsimFirmware::packetsInsteadOfFirmwareStartTheApplication()
{
    startDevice(34);
    QSignalSpy complete(m_device.get(), &DeviceEmulator::firmwareComplete);
    jumpToBootloader();
    reopenAndGreet();
    // A configurator with no upload pending identifies the device instead.
    QVERIFY(m_client->write(setParam(0, 1008, DevSim::le32(1700000000)) + getParam(1, 1007)));
    const Parsed timeReply = parse(m_client->nextPacket());
    QCOMPARE(int(timeReply.type), 5);
    const Parsed typeReply = parse(m_client->nextPacket());
    QCOMPARE(int(typeReply.type), 7);
    QCOMPARE(int(uint8_t(typeReply.payload[7])), 34);
    QVERIFY(!m_device->inBootloader());
    QCOMPARE(complete.count(), 0);
}

void TestDevsimFirmware::stalledBootloaderFallsSilent()
{
    startDevice(32);
    // With a stall after one report, one state 0 progress packet arrives and then nothing for 400
    // ms.
    m_device->setFirmwareStallAfter(1);
    jumpToBootloader();
    reopenAndGreet();
    QVERIFY(m_client->write(firmwareImage(1000)));
    const Parsed first = parse(m_client->nextPacket());
    QCOMPARE(int(first.type), 9);
    QCOMPARE(progressOf(first).state, 0);
    QVERIFY(m_client->staysQuiet(400));
}

void TestDevsimFirmware::bootloaderGivesUpWithoutFirmware()
{
    startDevice(32);
    // With greetings 5 ms apart, the emulator leaves the bootloader on its own after exactly ten
    // greetings, as the count below requires.
    m_device->setBootloaderGreetingInterval(5);
    jumpToBootloader();
    QVERIFY(QTest::qWaitFor([&] { return !m_device->inBootloader(); }));
    m_client->collect();
    QCOMPARE(m_client->buffer().count(kGreeting), 10);
    m_client->buffer().clear();
    QVERIFY(m_client->write(getParam(0, 1007)));
    // A type 7 reply to the parameter request shows that the application answers again.
    QCOMPARE(int(parse(m_client->nextPacket()).type), 7);
}

QTEST_GUILESS_MAIN(TestDevsimFirmware)
#include "tst_devsimfirmware.moc"
