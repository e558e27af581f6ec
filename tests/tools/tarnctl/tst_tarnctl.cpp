#include "deviceemulator.h"
#include "settingsimage.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// tarnctl end to end: the program runs as a child process and talks over a pseudo-terminal to an
// emulated device living in this test process.
class TestTarnctl : public QObject
{
    Q_OBJECT

    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };

    // Runs tarnctl while this process keeps serving the emulator.
    Run tarnctl(const QStringList& args, int timeoutMs = 60000)
    {
        QProcess process;
        process.start(QStringLiteral(TARNCTL_PATH), args);
        if (!process.waitForStarted())
            return {};
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(5);
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        Run run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QStringList withDevice(const DeviceEmulator& device, const QStringList& args)
    {
        QStringList all{"--port", device.slavePath(), "--timeout", "300"};
        if (device.model() == 36)
            all << "--model"
                << "36";
        return all + args;
    }

    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void helpDocumentsEverything()
    {
        const Run run = tarnctl({"--help"});
        QCOMPARE(run.status, 0);
        for (const char* word : {"ports", "identify", "state", "read", "write", "json", "command",
                                 "password", "firmware", "--force", "Exit status", "clear-bb"})
            QVERIFY2(run.out.contains(QLatin1String(word)), word);
        QCOMPARE(tarnctl({"bogus"}).status, 1);
    }

    void identify()
    {
        DeviceEmulator device(63);
        QVERIFY(device.start());
        const Run run = tarnctl(withDevice(device, {"identify"}));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.trimmed(), QStringLiteral("63 Tarn RX-C r2"));
    }

    void stateJson()
    {
        DeviceEmulator device(35);
        QVERIFY(device.start());
        const Run run = tarnctl(withDevice(device, {"state", "--json"}));
        QCOMPARE(run.status, 0);
        const QJsonObject state = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(state.value("deviceTypeParam").toInt(), 35);
        QVERIFY(state.contains("insulationA"));
        QVERIFY(!state.value("imei").toString().isEmpty());
    }

    void readThenWriteBack()
    {
        DeviceEmulator device(33);
        QVERIFY(device.start());
        const QString file = dir.filePath("rxc.tlsf");
        QCOMPARE(tarnctl(withDevice(device, {"read", "-o", file})).status, 0);
        const QByteArray apn = device.value(74);

        // The device's APN changes behind our back; writing the file brings the saved one back.
        QByteArray other(40, '\0');
        other.replace(0, 5, "other");
        device.setValue(74, other);
        const Run run = tarnctl(withDevice(device, {"write", file}));
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("Device settings applied"));
        QCOMPARE(device.value(74), apn);
    }

    void otherModelNeedsForce()
    {
        DeviceEmulator rxa(32);
        QVERIFY(rxa.start());
        const QString file = dir.filePath("rxa.tlsf");
        QCOMPARE(tarnctl(withDevice(rxa, {"read", "-o", file})).status, 0);

        DeviceEmulator rxb(34);
        QVERIFY(rxb.start());
        const Run refused = tarnctl(withDevice(rxb, {"write", file}));
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.err.contains("--force"));
        QCOMPARE(tarnctl(withDevice(rxb, {"write", file, "--force"})).status, 0);
    }

    void jsonOfFile()
    {
        DeviceEmulator device(29);
        QVERIFY(device.start());
        const QString file = dir.filePath("rxe.tlsf");
        QCOMPARE(tarnctl(withDevice(device, {"read", "-o", file})).status, 0);
        const Run fromFile = tarnctl({"json", file});
        QCOMPARE(fromFile.status, 0);
        const Run fromDevice = tarnctl(withDevice(device, {"json"}));
        QCOMPARE(fromDevice.status, 0);
        QVERIFY(fromFile.out.startsWith("{") && fromFile.out.endsWith("}\n"));
        // Standard output holds the document and a line feed, nothing else.
        QCOMPARE(fromFile.out, fromDevice.out);
        QCOMPARE(fromFile.out.count('\n'), 1);

        QFile bad(dir.filePath("bad.tlsf"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray::fromHex("009FF17821FFFFFFFF"));
        bad.close();
        const Run rejected = tarnctl({"json", bad.fileName()});
        QCOMPARE(rejected.status, 1);
        QVERIFY(rejected.err.contains(
            "The selected save file is not suitable for this version of the configurator."));
    }

    void commands_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::newRow("RX-A by name") << 32 << "clear-bb" << 22;
        QTest::newRow("RX-C by code") << 33 << "21" << 21;
        QTest::newRow("WQ waits for the poll") << 36 << "force-mqtt" << 12;
    }

    void commands()
    {
        QFETCH(int, model);
        QFETCH(QString, command);
        QFETCH(int, code);
        DeviceEmulator device{uint8_t(model)};
        QVERIFY(device.start());
        const Run run = tarnctl(withDevice(device, {"command", command}));
        QCOMPARE(run.status, 0);
        QVERIFY(device.commandsReceived().contains(uint8_t(code)));
        if (model == 36)
            QVERIFY(device.commandsReceived().contains(14));
    }

    void password_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("granted") << 36 << "00FF" << 0;
        QTest::newRow("wrong") << 36 << "1234" << 3;
        QTest::newRow("not supported") << 33 << "00FF" << 4;
        QTest::newRow("not hexadecimal") << 36 << "G1" << 1;
    }

    void password()
    {
        QFETCH(int, model);
        QFETCH(QString, password);
        QFETCH(int, status);
        DeviceEmulator device{uint8_t(model)};
        device.setAccessPassword(0x00FF);
        QVERIFY(device.start());
        QCOMPARE(tarnctl(withDevice(device, {"password", password})).status, status);
    }

    void firmware()
    {
        DeviceEmulator device(34);
        QVERIFY(device.start());
        QFile image(dir.filePath("fw.tbf"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        QByteArray bytes(3000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        image.write(bytes);
        image.close();
        const Run run = tarnctl(withDevice(device, {"firmware", image.fileName()}));
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("100%"));
        QVERIFY(run.out.contains("Frimware uploading done, device disconnected"));
        QCOMPARE(device.firmwareReceived(), bytes);
    }

    void silentPortIsNoDevice()
    {
        DeviceEmulator device(32);
        device.setSilent(true);
        QVERIFY(device.start());
        const Run run = tarnctl(withDevice(device, {"identify"}));
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("Connection with device is lost"));
    }
};

QTEST_GUILESS_MAIN(TestTarnctl)
#include "tst_tarnctl.moc"
