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
    ScopedTestPrompts prompts;

private slots:
    void initTestCase()
    {
        LinkTimings& timings = linkTimings();
        // Reached only when something goes wrong; generous for a loaded machine.
        timings.commandTimeout = 5000;
        timings.reconnectDelay = 100;
        timings.deviceTypeDelay = 20;
        timings.deviceTypeDelayFirmware = 40;
        timings.firmwareSilence = 10000;
    }

    void cleanupTestCase() { setPortLister({}); }

    void wholeUpload_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("RX-A") << int(RXA);
        QTest::newRow("WQ") << int(WQ);
    }

    void wholeUpload()
    {
        QFETCH(int, model);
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
        connect(&exchanger, &DeviceExchanger::FWUpdPercent, &window,
                &FirmwareUpdWindow::SetPercentage);
        QSignalSpy percentages(&exchanger, &DeviceExchanger::FWUpdPercent);
        QStringList errors;
        connect(&exchanger, &DeviceExchanger::ExchangeError,
                [&errors](const QString& error) { errors << error; });

        QVERIFY(exchanger.SearchDevice(type == WQ ? port : QString()));
        QTRY_VERIFY_WITH_TIMEOUT(exchanger.isConnected(), 5000);
        // The water-meter line waits for the next poll before a command goes out.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &exchanger, &DeviceExchanger::LoadState);
        poll.start(100);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("device.tbf"));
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

        QVERIFY(FirmwareUploadFlow(exchanger, &main).start(lastPath));

        auto* bar = window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
        auto* ok = window.findChild<QPushButton*>(QStringLiteral("OkButton"));
        auto* text = window.findChild<QLabel*>(QStringLiteral("TextInfo"));
        // Progress can reach 100 before the bootloader's final word, so wait for that.
        const QString done = QStringLiteral("Frimware uploading done, device disconnected");
        QTRY_VERIFY2_WITH_TIMEOUT(text->text() == done,
                                  qPrintable(text->text() + QLatin1Char('/') + errors.join('/')),
                                  20000);
        QCOMPARE(bar->value(), 100);
        QVERIFY(window.isVisible());
        QVERIFY(ok->isEnabled());
        QCOMPARE(device.firmwareReceived(), image);
        QVERIFY(exchanger.firmwareFilename().isEmpty());

        // Waiting for the bootloader first, then progress that only grows, ending at 100.
        QList<int> values;
        for (const QList<QVariant>& emitted : percentages)
            values << emitted.first().toInt();
        QCOMPARE(values.first(), -1);
        QCOMPARE(values.last(), 100);
        QVERIFY(values.size() > 2);
        for (int i = 2; i < values.size(); ++i)
            QVERIFY2(values[i] >= values[i - 1], qPrintable(QString::number(i)));

        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        poll.stop();
        device.stop();
    }

    void bootloaderThatNeverGreets();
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
    device.setBootloaderGreets(false);
    QVERIFY(device.start());
    const QString port = device.slavePath();
    setPortLister([port] { return QList<PortCandidate>{devicePort(port)}; });
    linkTimings().bootloaderGreeting = 500;

    QWidget main;
    DeviceExchanger exchanger;
    FirmwareUpdWindow window(&main);
    connect(&exchanger, &DeviceExchanger::FWUpdMessage, &window, &FirmwareUpdWindow::SetText);
    connect(&exchanger, &DeviceExchanger::FWUpdPercent, &window, &FirmwareUpdWindow::SetPercentage);
    QStringList errors;
    connect(&exchanger, &DeviceExchanger::ExchangeError,
            [&errors](const QString& error) { errors << error; });
    QVERIFY(exchanger.SearchDevice(QString()));
    QTRY_VERIFY_WITH_TIMEOUT(exchanger.isConnected(), 5000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.tbf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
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
    QTRY_COMPARE_WITH_TIMEOUT(errors, QStringList{expected}, 2000);
    QVERIFY(!exchanger.isPortOpen());
    QCOMPARE(exchanger.firmwareFilename(), path);
    QVERIFY(device.inBootloader());
    linkTimings().bootloaderGreeting = LinkTimings().bootloaderGreeting;
    device.stop();
}

QTEST_MAIN(TestFirmwareUpload)
#include "tst_firmwareupload.moc"
