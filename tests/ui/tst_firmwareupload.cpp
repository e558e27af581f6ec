/*
 * Drives a firmware upload end to end against a DeviceEmulator on a pseudo-terminal. setPortLister
 * makes that terminal the only port candidate, a DeviceExchanger connects to it, and
 * FirmwareUploadFlow starts the upload with a temporary image file that the test prompts hand back
 * as the chosen file. The exchanger's FWUpdMessage, FWUpdPercent and FWUpdSent signals feed a
 * FirmwareUpdWindow, whose label, progress bar and OK button are checked along with the bytes the
 * emulator received. Each test keeps the same order: reset the settings image, set
 * currentDeviceType, start the emulator, install the lister, connect, and only then start the
 * flow. Link timings are process-wide; they are set once in initTestCase, and one test changes the
 * bootloader greeting time and puts it back.
 */
#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "firmwareupdwindow.h"
#include "firmwareuploadflow.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "settingsimage.h"
#include "testprompts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The firmware button, the link and the progress window together, against the device emulator
// on a pseudo-terminal.
class TestFirmwareUpload : public QObject
{
    Q_OBJECT

private:
    // Answers the prompts the flow raises; each test calls reset() and then sets fileName, so the
    // file choice yields that test's temporary image.
    ScopedTestPrompts prompts;

private slots:
    void initTestCase()
    {
        // linkTimings() hands back a shared reference, so these values hold for every test
        // function and data row in this run, not just the next one.
        LinkTimings& timings = linkTimings();
        // Reached only when something goes wrong; generous for a loaded machine.
        timings.commandTimeout = 5000;
        timings.reconnectDelay = 100;
        timings.deviceTypeDelay = 20;
        timings.deviceTypeDelayFirmware = 40;
        timings.firmwareSilence = 10000;
    }

    // An empty lister replaces the tests' lambdas, which captured the path of an emulator terminal
    // that no longer exists.
    void cleanupTestCase() { setPortLister({}); }

    void wholeUpload_data()
    {
        // The model is carried as int and cast back to uint8_t in the test, because it is used as
        // the device type byte.
        QTest::addColumn<int>("model");
        QTest::newRow("RX-A") << int(RXA);
        QTest::newRow("WQ") << int(WQ);
    }

    void wholeUpload()
    {
        QFETCH(int, model);
        const uint8_t type = uint8_t(model);
        // Clearing and then applying defaults gives every data row the same starting settings,
        // whatever the previous row left behind.
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = type;
        DeviceEmulator device(type);
        // slavePath() is read only after start() has succeeded, since the terminal exists only
        // from then on.
        QVERIFY(device.start());
        const QString port = device.slavePath();
        // The lambda captures the path by value, so the lister stays valid for as long as it is
        // installed and always offers exactly one candidate.
        setPortLister([port] { return QList<PortCandidate>{devicePort(port)}; });

        QWidget main;
        DeviceExchanger exchanger;
        FirmwareUpdWindow window(&main);
        connect(&exchanger, &DeviceExchanger::FWUpdMessage, &window, &FirmwareUpdWindow::SetText);
        connect(&exchanger, &DeviceExchanger::FWUpdPercent, &window,
                &FirmwareUpdWindow::SetPercentage);
        // The spy keeps every percentage in order, so the whole sequence can be checked
        // afterwards, not just the bar's final value.
        QSignalSpy percentages(&exchanger, &DeviceExchanger::FWUpdPercent);
        // Errors are only collected so that the message of the wait below can show them.
        QStringList errors;
        connect(&exchanger, &DeviceExchanger::ExchangeError,
                [&errors](const QString& error) { errors << error; });

        // WQ is given the port path directly. The other model gets an empty string, which leaves
        // the exchanger to search the lister's candidates.
        QVERIFY(exchanger.SearchDevice(type == WQ ? port : QString()));
        // Connecting completes later through the event loop, so isConnected is polled for up to 5
        // s.
        QTRY_VERIFY_WITH_TIMEOUT(exchanger.isConnected(), 5000);
        // The water-meter line waits for the next poll before a command goes out.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &exchanger, &DeviceExchanger::LoadState);
        poll.start(100);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("device.tbf"));
        // The byte at index i is (i * 37 + 11) & 0xFF. For example, byte 0 is 11 and byte 1 is 48.
        // With this pattern, a dropped, repeated or reordered byte makes firmwareReceived() differ
        // from the image.
        QByteArray image(3000, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char((i * 37 + 11) & 0xFF);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
        prompts.reset();
        prompts.fileName = path;
        QString lastPath = dir.path();

        // The flow is a temporary that only has to start the upload. From then on the exchanger's
        // signals carry everything while the waits below spin the event loop.
        QVERIFY(FirmwareUploadFlow(exchanger, &main).start(lastPath));

        // These are looked up by object name, so renaming them in the window's form makes these
        // pointers null.
        auto* bar = window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
        auto* ok = window.findChild<QPushButton*>(QStringLiteral("OkButton"));
        auto* text = window.findChild<QLabel*>(QStringLiteral("TextInfo"));
        // Progress can reach 100 before the bootloader's final word, so wait for that.
        const QString done = QStringLiteral("Frimware uploading done, device disconnected");
        // This waits up to 20 s. On failure the message shows the label text and every collected
        // error, joined with slashes.
        QTRY_VERIFY2_WITH_TIMEOUT(text->text() == done,
                                  qPrintable(text->text() + QLatin1Char('/') + errors.join('/')),
                                  20000);
        QCOMPARE(bar->value(), 100);
        QVERIFY(window.isVisible());
        QVERIFY(ok->isEnabled());
        QCOMPARE(device.firmwareReceived(), image);
        // After a successful upload no file name is left pending, unlike in
        // bootloaderThatNeverGreets, which expects it to be kept.
        QVERIFY(exchanger.firmwareFilename().isEmpty());

        // Waiting for the bootloader first, then progress that only grows, ending at 100.
        QList<int> values;
        // Each spy entry is the signal's argument list, and the percentage is its first argument.
        for (const QList<QVariant>& emitted : percentages)
            values << emitted.first().toInt();
        // Under way, not ended: the window comes up at 0 with OK unusable.
        QCOMPARE(values.first(), 0);
        QCOMPARE(values.last(), 100);
        // Requiring more than two values rules out a jump straight from 0 to 100.
        QVERIFY(values.size() > 2);
        for (int i = 1; i < values.size(); ++i)
            QVERIFY2(values[i] >= values[i - 1], qPrintable(QString::number(i)));

        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // The poll stops before the emulator, so no LoadState request goes out to a closed
        // terminal.
        poll.stop();
        device.stop();
    }

    void bootloaderThatNeverGreets();
    void progressRisesWhileTheFileGoesOut_data();
    void progressRisesWhileTheFileGoesOut();
};

// A bootloader that never greets after the jump: the firmware window tells why the upload stopped
// and enables OK, the same text comes as an error, and the upload stays pending for the next
// greeting.
void TestFirmwareUpload::bootloaderThatNeverGreets()
{
    clearSettingsImage();
    applySettingDefaults();
    currentDeviceType = RXB;
    DeviceEmulator device(RXB);
    // With greetings off, the emulator still enters its bootloader but never answers there, which
    // inBootloader() confirms at the end.
    device.setBootloaderGreets(false);
    QVERIFY(device.start());
    const QString port = device.slavePath();
    setPortLister([port] { return QList<PortCandidate>{devicePort(port)}; });
    // The greeting wait is cut to 500 ms so the failure arrives well inside the 5 s wait below.
    // The default is put back before device.stop().
    linkTimings().bootloaderGreeting = 500;

    QWidget main;
    DeviceExchanger exchanger;
    FirmwareUpdWindow window(&main);
    connect(&exchanger, &DeviceExchanger::FWUpdMessage, &window, &FirmwareUpdWindow::SetText);
    connect(&exchanger, &DeviceExchanger::FWUpdPercent, &window, &FirmwareUpdWindow::SetPercentage);
    QStringList errors;
    connect(&exchanger, &DeviceExchanger::ExchangeError,
            [&errors](const QString& error) { errors << error; });
    // No poll timer is started here: the failure must come from the greeting wait alone.
    QVERIFY(exchanger.SearchDevice(QString()));
    QTRY_VERIFY_WITH_TIMEOUT(exchanger.isConnected(), 5000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.tbf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file only has to exist and have a path, since afterwards the path is compared and not
    // the content.
    file.write(QByteArray(1000, '\x42'));
    file.close();
    prompts.reset();
    prompts.fileName = path;
    QString lastPath = dir.path();
    QVERIFY(FirmwareUploadFlow(exchanger, &main).start(lastPath));

    const QString expected = QStringLiteral("The device did not answer from its bootloader; it may "
                                            "be waiting for firmware. Upload the firmware again.");
    auto* text = window.findChild<QLabel*>(QStringLiteral("TextInfo"));
    QTRY_COMPARE_WITH_TIMEOUT(text->text(), expected, 5000);
    QVERIFY(window.isVisible());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("OkButton"))->isEnabled());
    // The same text must arrive exactly once as an ExchangeError. The extra 2 s allow it to come
    // after the label has changed.
    QTRY_COMPARE_WITH_TIMEOUT(errors, QStringList{expected}, 2000);
    // The port is closed, but the file name is kept, so the upload stays pending for the next
    // greeting.
    QVERIFY(!exchanger.isPortOpen());
    QCOMPARE(exchanger.firmwareFilename(), path);
    QVERIFY(device.inBootloader());
    // A default-constructed LinkTimings supplies the default greeting time, so later tests see the
    // usual value again.
    linkTimings().bootloaderGreeting = LinkTimings().bootloaderGreeting;
    device.stop();
}

// Over a slow line the window shows the bytes going out: many small steps, never back, OK
// unusable and the bar short of 100 until the device says it is done, and the time left.
void TestFirmwareUpload::progressRisesWhileTheFileGoesOut_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("baud");
    // The pseudo-terminal itself takes the first 13 KiB or so at once: a file large enough that
    // this is a small part of it.
    QTest::newRow("whole file, RX-A") << int(RXA) << 256 * 1024 << 1000000;
    // The WQ row uses a smaller file at 115200 baud, so its upload goes out in chunks rather than
    // as one whole file.
    QTest::newRow("in chunks, WQ") << int(WQ) << 6 * 1024 << 115200;
}

void TestFirmwareUpload::progressRisesWhileTheFileGoesOut()
{
    QFETCH(int, model);
    QFETCH(int, size);
    QFETCH(int, baud);
    const uint8_t type = uint8_t(model);
    clearSettingsImage();
    applySettingDefaults();
    currentDeviceType = type;
    DeviceEmulator device(type);
    QVERIFY(device.start());
    const QString port = device.slavePath();
    setPortLister([port] { return QList<PortCandidate>{devicePort(port)}; });

    QWidget main;
    DeviceExchanger exchanger;
    FirmwareUpdWindow window(&main);
    connect(&exchanger, &DeviceExchanger::FWUpdMessage, &window, &FirmwareUpdWindow::SetText);
    connect(&exchanger, &DeviceExchanger::FWUpdPercent, &window, &FirmwareUpdWindow::SetPercentage);
    // SetSent is connected only here, because only this test checks the sent and time-left text.
    connect(&exchanger, &DeviceExchanger::FWUpdSent, &window, &FirmwareUpdWindow::SetSent);
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("OkButton"));
    auto* sentInfo = window.findChild<QLabel*>(QStringLiteral("SentInfo"));
    QList<int> shown;
    bool okWhileSending = false;
    bool estimated = false;
    // The lambda is connected after SetSent, and direct connections run in connection order. So
    // each sample reads the bar, the OK button and the SentInfo text after the window has handled
    // that FWUpdSent. okWhileSending also trips if more bytes are reported than the total.
    connect(&exchanger, &DeviceExchanger::FWUpdSent, this, [&](qint64 sent, qint64 total) {
        shown << bar->value();
        okWhileSending = okWhileSending || ok->isEnabled() || sent > total;
        estimated = estimated || sentInfo->text().contains(QLatin1String("left"));
    });

    QVERIFY(exchanger.SearchDevice(type == WQ ? port : QString()));
    QTRY_VERIFY_WITH_TIMEOUT(exchanger.isConnected(), 5000);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &exchanger, &DeviceExchanger::LoadState);
    // As in wholeUpload, the poll lets the WQ line send its commands.
    poll.start(100);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.tbf"));
    QByteArray image(size, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 37 + 11) & 0xFF);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    prompts.reset();
    prompts.fileName = path;
    QString lastPath = dir.path();
    // A slow line from here on: the upload takes a couple of seconds.
    device.setPaceBaud(baud);
    QVERIFY(FirmwareUploadFlow(exchanger, &main).start(lastPath));

    // A slow line gets a longer wait of up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() == 100, 30000);
    QVERIFY(ok->isEnabled());
    QCOMPARE(device.firmwareReceived(), image);
    // At least ten samples, so that several small steps are seen rather than a few large jumps.
    QVERIFY2(shown.size() >= 10, qPrintable(QString::number(shown.size())));
    int largestStep = 0;
    for (int i = 1; i < shown.size(); ++i) {
        QVERIFY2(shown[i] >= shown[i - 1], qPrintable(QString::number(i)));
        largestStep = qMax(largestStep, shown[i] - shown[i - 1]);
    }
    qInfo() << "steps" << shown.size() << "largest" << largestStep;
    // No single FWUpdSent step may raise the bar by more than 15 points. For example, samples 40
    // then 52 pass, while 40 then 56 fail.
    QVERIFY2(largestStep <= 15, qPrintable(QString::number(largestStep)));
    // The last sample taken while sending is 99, yet the bar reached 100 above. That 100 therefore
    // came from a later FWUpdPercent, not from the bytes sent.
    QCOMPARE(shown.last(), 99);
    QVERIFY(!okWhileSending);
    QVERIFY(estimated);
    poll.stop();
    device.stop();
}

QTEST_MAIN(TestFirmwareUpload)
#include "tst_firmwareupload.moc"
