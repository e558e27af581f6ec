/*
 * Runs tarnctl as a child process against emulated devices in this process and checks its exit
 * status, standard output and standard error. run() alternates event processing with short waits,
 * so the emulator keeps answering while the child talks to it over the pseudo-terminal. withDevice
 * puts the port and time-out options in front of each command, and record, text and
 * SettingsFile::encode build settings files directly, so damaged or mixed-model files can be
 * tested without reading a device. All written files go into one temporary directory shared by
 * every test function.
 */
#include "appconfig.h"
#include "deviceemulator.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// tarnctl end to end: the program runs as a child process and talks over a pseudo-terminal to an
// emulated device living in this test process.
class TestTarnctl : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 when the program did not start, was killed at its time-out, or crashed.
        int status = -1;
        QString out;
        QString err;
    };

    // Runs tarnctl while this process keeps serving the emulator.
    Run tarnctl(const QStringList& args, int timeoutMs = 60000)
    {
        return run(QStringLiteral(TARNCTL_PATH), args, timeoutMs);
    }

    // The same through the shell, for arguments a QString cannot carry (bytes that are not
    // UTF-8): `script` runs with $0 set to tarnctl.
    Run tarnctlScript(const QString& script, int timeoutMs = 60000)
    {
        return run(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(TARNCTL_PATH)},
                   timeoutMs);
    }

    Run run(const QString& program, const QStringList& args, int timeoutMs)
    {
        QProcess process;
        process.start(program, args);
        if (!process.waitForStarted())
            return {};
        QElapsedTimer clock;
        clock.start();
        // Events are processed for up to 20 ms between 5 ms waits; a single blocking
        // waitForFinished would stop this process from serving the emulator.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(5);
        }
        // On time-out the child is killed and a default Run is returned, with status -1 and no
        // output.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        Run run;
        // A crash yields -1 whatever exit code the process reports.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QStringList withDevice(const DeviceEmulator& device, const QStringList& args)
    {
        // Every device command gets the emulator's port and a time-out of 300; model 36 is also
        // named explicitly.
        QStringList all{"--port", device.slavePath(), "--timeout", "300"};
        if (device.model() == 36)
            all << "--model"
                << "36";
        return all + args;
    }

    QTemporaryDir dir;

    // Returns a null string when the file cannot be written completely, which callers check with
    // isNull.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

    // Record layout: a little-endian 16-bit ID, one length byte, then the value. For ID 74 with a
    // 40-byte value, that is bytes 4a 00 28 followed by the value.
    static QByteArray record(uint16_t id, const QByteArray& value)
    {
        QByteArray bytes;
        bytes.append(char(id & 0xFF)).append(char(id >> 8)).append(char(value.size()));
        return bytes + value;
    }

    // Pads the text with zero bytes up to width: text("x", 40) is 'x' followed by 39 zeros.
    static QByteArray text(const char* value, int width)
    {
        QByteArray bytes(value);
        bytes.append(QByteArray(width - bytes.size(), '\0'));
        return bytes;
    }

    // The char conversion wraps each value modulo 256: i = 36 gives 255 and i = 37 gives 6.
    static QByteArray firmwareImage(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 3);
        return bytes;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void helpDocumentsEverything()
    {
        const Run run = tarnctl({"--help"});
        QCOMPARE(run.status, 0);
        for (const char* word : {"ports", "identify", "state", "read", "write", "json", "command",
                                 "password", "firmware", "--force", "Exit status", "clear-bb",
                                 "diff", "--verify", "--show-secrets", "FILE_B", "5  diff"})
            QVERIFY2(run.out.contains(QLatin1String(word)), word);
        // An unknown command exits with status 1.
        QCOMPARE(tarnctl({"bogus"}).status, 1);
    }

    void version()
    {
        const Run run = tarnctl({"--version"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("tarnctl %1\n").arg(appVersion));
    }

    // The link's progress texts are debug lines: on standard error with --verbose only.
    void quietUnlessVerbose_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("quiet") << false;
        QTest::newRow("--verbose") << true;
    }
    void quietUnlessVerbose()
    {
        QFETCH(bool, verbose);
        DeviceEmulator device(33);
        QVERIFY(device.start());
        const QStringList read{"read", "-o", dir.filePath("quiet.tlsf")};
        // As a user runs it: without the test runner's rules that turn debug lines off.
        const QByteArray rules = qgetenv("QT_LOGGING_RULES");
        // The child inherits the environment at start, so the variable is unset only around this
        // one run.
        qunsetenv("QT_LOGGING_RULES");
        const Run run = tarnctl(withDevice(device, verbose ? QStringList{"-v"} + read : read));
        qputenv("QT_LOGGING_RULES", rules);
        QCOMPARE(run.status, 0);
        // Progress texts reach standard error only with -v, and never standard output.
        QCOMPARE(run.err.contains("LoadSettingsPressed"), verbose);
        QCOMPARE(run.err.contains("Try to found device"), verbose);
        QVERIFY(!run.out.contains("LoadSettingsPressed"));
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
        // Holds the APN as the file saved it, to compare against after writing the file back.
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
        // A file from another model is refused with status 1 and a hint at --force; the same write
        // with --force succeeds.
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
        // A single line feed in the whole output means the document is compact, on one line.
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
        // For model 36, command 14 must also reach the device besides the requested one.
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
        // Exit statuses: 0 when the device's password 0x00FF matches, 3 when it does not, 4 for a
        // model without passwords, and 1 for an argument that is not hexadecimal.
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

    // Files that cannot be firmware are refused before the device is told to jump: it stays
    // in its application, and the command ends at once with the reason.
    void firmwareFileRefusedBeforeTheJump_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("empty") << "empty"
                               << "the file is empty";
        QTest::newRow("larger than any image")
            << "huge"
            << "too large: 2097153 bytes, at most 2097152 expected";
        QTest::newRow("pipe") << "fifo"
                              << "not a regular file (a device, pipe, socket or folder)";
        QTest::newRow("missing") << "missing"
                                 << "no such file";
    }
    void firmwareFileRefusedBeforeTheJump()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        DeviceEmulator device(32);
        QVERIFY(device.start());
        const QString file = dir.filePath(kind + ".tbf");
        // Removes leftovers, so the "missing" row really has no file.
        QFile::remove(file);
        if (kind == "empty")
            QVERIFY(!writeFile(kind + ".tbf", {}).isNull());
        if (kind == "huge") {
            QFile huge(file);
            // 2 * 1024 * 1024 + 1 = 2097153 bytes, one more than the 2097152 named in the expected
            // message.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(2 * 1024 * 1024 + 1));
        }
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        const Run run = tarnctl(withDevice(device, {"firmware", file}), 10000);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(), QStringLiteral("Cannot read \"%1\": %2").arg(file, cause));
        // An empty received() shows that the refusal came before any byte was sent.
        QVERIFY(device.received().isEmpty());
        QVERIFY(!device.inBootloader());
    }

    // After an interrupted upload the device greets from its bootloader as soon as the port is
    // opened; the command uploads the file instead of waiting to identify it.
    void firmwareRecoversADeviceInItsBootloader()
    {
        DeviceEmulator device(34);
        device.setBootloaderGreetingDelay(0); // greets as soon as the port opens
        QVERIFY(device.start());
        // The device sits in its bootloader before tarnctl opens the port.
        device.enterBootloader();
        const QByteArray image = firmwareImage(2000);
        const QString file = writeFile("recover.tbf", image);
        const Run run = tarnctl(withDevice(device, {"firmware", file}));
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("Frimware uploading done, device disconnected"));
        QCOMPARE(device.firmwareReceived(), image);
        QVERIFY(!device.inBootloader());
    }

    // Every step of an upload has a deadline; the command ends with status 4 and says which
    // step did not come, and that the device may be waiting in its bootloader.
    void firmwareStepDeadlines_data()
    {
        QTest::addColumn<bool>("greets");
        QTest::addColumn<int>("stallAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("bootloader never greets")
            << false << -1
            << "The device did not answer from its bootloader; it may be waiting for firmware. "
               "Upload the firmware again.";
        QTest::newRow("no progress at all")
            << true << 0
            << "The bootloader did not report any progress; the device may be waiting in its "
               "bootloader. Upload the firmware again.";
        QTest::newRow("stops mid-upload")
            << true << 1
            << "The bootloader stopped reporting progress at 25%; the device may be waiting in "
               "its bootloader. Upload the firmware again.";
    }
    void firmwareStepDeadlines()
    {
        QFETCH(bool, greets);
        QFETCH(int, stallAfter);
        QFETCH(QString, message);
        DeviceEmulator device(33);
        // Rows: no greeting at all; stallAfter 0 sends no progress report; stallAfter 1 stops
        // after the first report, which reads 25% of the 1500-byte image.
        device.setBootloaderGreets(greets);
        device.setFirmwareStallAfter(stallAfter);
        QVERIFY(device.start());
        const QString file = writeFile("stall.tbf", firmwareImage(1500));
        QElapsedTimer clock;
        clock.start();
        // The short firmware time-out lets each step fail quickly; the whole run must finish in
        // under 15 s, well inside its own 30 s cap.
        const Run run =
            tarnctl(withDevice(device, {"--fw-timeout", "600", "firmware", file}), 30000);
        QCOMPARE(run.status, 4);
        QVERIFY2(run.out.contains(message), qPrintable(run.out));
        // The message appears once on standard error and also on standard output.
        QCOMPARE(run.err.count(message), 1);
        QVERIFY(clock.elapsed() < 15000);
    }

    // A damaged settings file is refused with the record and the reason, before anything is
    // sent; --force writes what applies and lists what it dropped.
    void writeRefusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QByteArray>("trailing");
        QTest::addColumn<QString>("reason");
        // The band mask is one byte wide and an RX-C r2 setting.
        QTest::newRow("cut short")
            << record(SettingId::apn, QByteArray(40, 'a')).left(20) << QByteArray()
            << "record 3 (ID 74): cut short, 40 value bytes announced, "
               "17 present";
        QTest::newRow("wrong width")
            << record(SettingId::bandMask, QByteArray::fromHex("0102")) << QByteArray()
            << "record 3 (ID 94): 2 value bytes, the setting has 1";
        QTest::newRow("unknown ID") << record(9999, QByteArray::fromHex("01")) << QByteArray()
                                    << "record 3 (ID 9999): no setting has this ID";
        QTest::newRow("trailing bytes")
            << QByteArray() << QByteArray("junk") << "4 bytes after the last record";
    }
    void writeRefusesDamagedFiles()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, trailing);
        QFETCH(QString, reason);
        DeviceEmulator device(63);
        QVERIFY(device.start());
        const QByteArray apn = text("damaged.apn", 40);
        // Two valid records come before the tail, which makes the damaged one record 3.
        const QByteArray block = record(SettingId::apn, apn) +
                                 record(SettingId::timeZone, QByteArray::fromHex("c4ff")) + tail;
        const QString file = writeFile("damaged.tlsf", SettingsFile::encode(63, block) + trailing);

        const Run refused = tarnctl(withDevice(device, {"write", file}));
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("  " + reason), qPrintable(refused.err));
        QVERIFY(refused.err.contains("--force"));
        QVERIFY(device.received().isEmpty()); // not even a connection
        QVERIFY(device.value(SettingId::apn) != apn);

        const Run forced = tarnctl(withDevice(device, {"write", file, "--force"}));
        QCOMPARE(forced.status, 0);
        // With --force, the two valid records are written and only record 3 is listed as dropped.
        QVERIFY2(forced.err.contains("Dropped 1 record(s) that do not apply to Tarn RX-C r2:\n  " +
                                     reason),
                 qPrintable(forced.err));
        QVERIFY(forced.out.contains("Device settings applied"));
        QCOMPARE(device.value(SettingId::apn), apn);
        QCOMPARE(device.value(SettingId::timeZone), QByteArray::fromHex("c4ff"));
    }

    // A file of a model code no device has names the code instead of an empty model name.
    void unknownModelCodeIsNamed()
    {
        DeviceEmulator device(32);
        QVERIFY(device.start());
        const QString file = writeFile(
            "model255.tlsf", SettingsFile::encode(255, record(SettingId::apn, text("x", 40))));
        const Run run = tarnctl(withDevice(device, {"write", file}));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("record 1 (ID 74): not a setting of unknown model code \"255\""),
                 qPrintable(run.err));
        const Run truncated =
            tarnctl({"json", writeFile("cut.tlsf", QByteArray::fromHex("009FF17920000000"))});
        QCOMPARE(truncated.status, 1);
        QCOMPARE(truncated.err.trimmed(), QStringLiteral("The settings file is cut short."));
    }

    // Saves never replace a special file: /dev/null stays a device, a pipe is not opened
    // (which would block), a link to a regular file is written through.
    void readSavesOnlyToRegularFiles()
    {
        DeviceEmulator device(29);
        QVERIFY(device.start());
        const QString fifo = dir.filePath("out.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QString node = dir.filePath("null");
        // Creating a character device node usually needs privileges, so that target is tried only
        // when mknod succeeded.
        const bool haveNode =
            ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        for (const QString& target : QStringList{fifo, QStringLiteral("/dev/null")} +
                                         (haveNode ? QStringList{node} : QStringList{})) {
            const Run run = tarnctl(withDevice(device, {"read", "-o", target}), 20000);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("Cannot write \"%1\": not a regular file (a "
                                                     "device, pipe, socket or folder)\n")
                                          .arg(target)),
                     qPrintable(run.err));
            struct stat info = {};
            // lstat looks at the target itself, so each one must still not be a regular file after
            // the refused save.
            QCOMPARE(::lstat(QFile::encodeName(target).constData(), &info), 0);
            QVERIFY(!S_ISREG(info.st_mode));
        }
        const QString real = writeFile("real.tlsf", "old");
        const QString link = dir.filePath("link.tlsf");
        QVERIFY(QFile::link(real, link));
        QCOMPARE(tarnctl(withDevice(device, {"read", "-o", link})).status, 0);
        // The save writes through the link: the link remains a link, and the file it points to now
        // holds model 29 settings.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(SettingsFile::readFile(real).model, uint8_t(29));
    }

    // Reading a device node or a pipe as a settings file ends at once: /dev/zero was read
    // until memory ran out, a pipe blocked for ever.
    void jsonReadsOnlyRegularFiles()
    {
        const QString fifo = dir.filePath("in.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        for (const QString& source : {QStringLiteral("/dev/zero"), fifo}) {
            // Each source must fail with status 1 within 10 seconds.
            const Run run = tarnctl({"json", source}, 10000);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains("not a regular file"), qPrintable(run.err));
        }
    }

    // A name that is not UTF-8 is saved, read and written under exactly its own bytes.
    void nonUtf8FileNames()
    {
        DeviceEmulator device(33);
        QVERIFY(device.start());
        const QString cd = QStringLiteral("cd '%1' && ").arg(dir.path());
        const QString port = QStringLiteral("--port '%1' --timeout 300 ").arg(device.slavePath());
        // printf turns \351 into the single byte 0xE9, the same byte used in raw below; the quotes
        // keep the name one argument.
        const QString name = QStringLiteral("\"$(printf 'r\\351glage.tlsf')\"");
        const Run saved = tarnctlScript(cd + "\"$0\" " + port + "read -o " + name);
        QCOMPARE(saved.status, 0);
        // The child prints the name's raw byte, which fromUtf8 turns into U+FFFD.
        QVERIFY2(saved.out.contains(QStringLiteral("saved to r\uFFFDglage.tlsf")),
                 qPrintable(saved.out));
        const QByteArray raw = QFile::encodeName(dir.path()) + "/r\xe9glage.tlsf";
        // The file must exist under exactly the raw byte name.
        QVERIFY(::access(raw.constData(), F_OK) == 0);
        QCOMPARE(tarnctlScript(cd + "\"$0\" json " + name).status, 0);
        const Run written = tarnctlScript(cd + "\"$0\" " + port + "write " + name);
        QCOMPARE(written.status, 0);
        QVERIFY(written.out.contains("Device settings applied"));
        ::unlink(raw.constData());
    }

    void numericOptionsAreRangeChecked_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("negative model") << QStringList{"--model", "-5"};
        QTest::newRow("model no device has") << QStringList{"--model", "255"};
        QTest::newRow("zero time-out") << QStringList{"--timeout", "0"};
        QTest::newRow("huge time-out") << QStringList{"--timeout", "99999999999"};
        QTest::newRow("negative firmware time-out") << QStringList{"--fw-timeout", "-1"};
    }
    void numericOptionsAreRangeChecked()
    {
        QFETCH(QStringList, options);
        const Run run = tarnctl(options + QStringList{"identify"}, 10000);
        QCOMPARE(run.status, 1);
        // The message begins with "Bad option " followed by the option and its value, joined by a
        // space.
        QVERIFY2(run.err.startsWith("Bad option " + options.join(' ')), qPrintable(run.err));
    }

    void missingPortIsNamed()
    {
        const Run run = tarnctl({"--port", "/nonexistent/ttyTarn9", "identify"}, 10000);
        // A missing port ends with status 2, the same status as a port with no answering device.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("No such port: /nonexistent/ttyTarn9"), qPrintable(run.err));
    }

    // Two files of one model: one tab-separated line per differing setting in display form,
    // passwords masked unless asked; --json gives the same as objects; equal files say nothing.
    void diffOfTwoFiles()
    {
        const QByteArray base = record(SettingId::apn, text("internet", 40)) +
                                record(SettingId::timeZone, QByteArray::fromHex("b400")) +
                                record(SettingId::mqttPassword, text("old-secret", 51)) +
                                record(SettingId::bandMask, QByteArray::fromHex("1a"));
        const QByteArray changed = record(SettingId::apn, text("iot.operator", 40)) +
                                   record(SettingId::timeZone, QByteArray::fromHex("4cff")) +
                                   record(SettingId::mqttPassword, text("new-secret", 51)) +
                                   record(SettingId::bandMask, QByteArray::fromHex("1a"));
        const QString a = writeFile("diff-a.tlsf", SettingsFile::encode(33, base));
        const QString b = writeFile("diff-b.tlsf", SettingsFile::encode(33, changed));

        const Run same = tarnctl({"diff", a, a});
        QCOMPARE(same.status, 0);
        // Equal files give status 0 and no output at all; differing files give status 5.
        QCOMPARE(same.out, QString());

        const Run run = tarnctl({"diff", a, b});
        QCOMPARE(run.status, 5);
        // The band mask is equal in both files and is not listed. Time zone bytes b4 00 read as
        // 180 minutes (UTC+03:00), and 4c ff as -180 (UTC-03:00).
        QCOMPARE(run.out, QStringLiteral("55\tTime zone, min from UTC\tUTC+03:00\tUTC-03:00\n"
                                         "127\tMQTT password\t***\t***\n"
                                         "74\tAPN\tinternet\tiot.operator\n"));
        QVERIFY(!run.out.contains("secret"));

        const Run shown = tarnctl({"diff", "--show-secrets", a, b});
        QVERIFY(shown.out.contains("127\tMQTT password\told-secret\tnew-secret\n"));

        const Run json = tarnctl({"diff", "--json", a, b});
        QCOMPARE(json.status, 5);
        const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(array.size(), 3);
        const QJsonObject zone = array.at(0).toObject();
        // QJsonObject keeps its keys sorted, so the order is alphabetical.
        QCOMPARE(zone.keys(), (QStringList{"a", "b", "id", "label"}));
        QCOMPARE(zone.value("id").toInt(), 55);
        QCOMPARE(zone.value("a").toString(), QStringLiteral("UTC+03:00"));
        // The JSON form masks the password as well.
        QCOMPARE(array.at(1).toObject().value("b").toString(), QStringLiteral("***"));
        const QJsonDocument none =
            QJsonDocument::fromJson(tarnctl({"diff", "--json", a, a}).out.toUtf8());
        QVERIFY(none.isArray() && none.array().isEmpty());
    }

    // Files of two models are compared in the settings both have, and stderr says so.
    void diffAcrossModels()
    {
        const QByteArray rxa = record(SettingId::apn, text("rx-a", 40)) +
                               record(SettingId::guardMode3, QByteArray::fromHex("02"));
        const QByteArray rxc = record(SettingId::apn, text("rx-c", 40)) +
                               record(SettingId::rsSpeed, QByteArray::fromHex("0a"));
        const QString a = writeFile("model-a.tlsf", SettingsFile::encode(32, rxa));
        const QString c = writeFile("model-c.tlsf", SettingsFile::encode(33, rxc));
        const Run run = tarnctl({"diff", a, c});
        QCOMPARE(run.status, 5);
        // Only the APN is in both models; each setting that only one file has is named on standard
        // error.
        QCOMPARE(run.out, QStringLiteral("74\tAPN\trx-a\trx-c\n"));
        QVERIFY2(run.err.contains("only the settings both have are compared"), qPrintable(run.err));
        QVERIFY(run.err.contains("Input 3 guard condition"));
        QVERIFY(run.err.contains("RS interface speed, bit/s"));
    }

    // The connected device against a file it was read into: equal; once the device changes, the
    // setting is listed with the device's value first.
    void diffWithTheDevice()
    {
        DeviceEmulator device(56);
        QVERIFY(device.start());
        const QString file = dir.filePath("gsm.tlsf");
        QCOMPARE(tarnctl(withDevice(device, {"read", "-o", file})).status, 0);
        const Run same = tarnctl(withDevice(device, {"diff", file}));
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QString());

        // The device now holds 0x0f = 15 while the file holds 0, and the device's value is printed
        // first.
        device.setValue(SettingId::modbusWarmUp, QByteArray::fromHex("0f"));
        const Run run = tarnctl(withDevice(device, {"diff", file}));
        QCOMPARE(run.status, 5);
        QCOMPARE(run.out, QStringLiteral("152\tModbus warm-up delay, s\t15\t0\n"));
    }

    // --verify reads the settings back: a device that answers "applied" but keeps its APN is
    // caught, with the setting, what was sent and what it holds on stderr.
    void writeVerifies()
    {
        DeviceEmulator device(33);
        QVERIFY(device.start());
        const QString file = writeFile(
            "verify.tlsf",
            SettingsFile::encode(33, record(SettingId::apn, text("m2m.new", 40)) +
                                         record(SettingId::mqttPassword, text("pw-new", 51))));
        const Run verified = tarnctl(withDevice(device, {"write", file, "--verify"}));
        QCOMPARE(verified.status, 0);
        QVERIFY(verified.out.contains("Device settings applied\nSettings written and verified\n"));
        QCOMPARE(device.value(SettingId::apn), text("m2m.new", 40));

        device.setValue(SettingId::apn, text("internet", 40));
        device.setValue(SettingId::mqttPassword, text("pw-old", 51));
        // The device answers that the settings were applied but keeps these two values. A plain
        // write therefore exits 0, while --verify reads them back and exits with status 4.
        device.setIgnoredSettings({SettingId::apn, SettingId::mqttPassword});
        const Run plain = tarnctl(withDevice(device, {"write", file}));
        QCOMPARE(plain.status, 0);
        const Run caught = tarnctl(withDevice(device, {"write", file, "--verify"}));
        QCOMPARE(caught.status, 4);
        QVERIFY2(caught.err.contains("The device did not take 2 setting(s)"),
                 qPrintable(caught.err));
        // Each line on standard error gives the ID, the label, the value sent and the value held;
        // the password stays masked.
        QVERIFY(caught.err.contains("  74\tAPN\tm2m.new\tinternet\n"));
        QVERIFY(caught.err.contains("  127\tMQTT password\t***\t***\n"));
        QVERIFY(!caught.err.contains("pw-"));
        QVERIFY(!caught.out.contains("verified"));
    }

    void silentPortIsNoDevice()
    {
        DeviceEmulator device(32);
        device.setSilent(true);
        QVERIFY(device.start());
        const Run run = tarnctl(withDevice(device, {"identify"}));
        // A device that never answers ends with status 2 and reports the connection as lost.
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("Connection with device is lost"));
    }
};

QTEST_GUILESS_MAIN(TestTarnctl)
#include "tst_tarnctl.moc"
