// tarnctl's production commands end to end: tarnctl runs as a child process and provisions a
// line of emulated devices that live in this test process, journalling into SQLite files and a
// real PostgreSQL server started for the test.
#include "deviceemulator.h"
#include "devicetypes.h"
#include "journallocation.h"
#include "journalstore.h"
#include "postgresserver.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Takes the bytes before the first zero byte, or the whole field if it has none, and reads them as
// UTF-8. For example, "abc\0\0\0" gives "abc", and "abc" gives "abc".
QString textOf(const QByteArray& field)
{
    return QString::fromUtf8(
        field.left(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0')));
}

} // namespace

// Holds one temporary directory and one PostgreSQL server for the whole run, plus the emulated
// devices of the current test function or data row, which cleanup drops.
class TestTarnctlProvision : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set up once in initTestCase. stationWithTheServerAway and spoolSentBySync stop and start it,
    // and start it again before they end.
    PostgresServer m_server;
    // Counts the databases made so far, so newDatabase hands out ctl1, ctl2, … and no two test
    // functions share a journal.
    int m_databases = 0;
    // Each emulator lives on the heap, so the reference addDevice returns stays valid when the
    // vector grows. All of them are destroyed in cleanup.
    std::vector<std::unique_ptr<DeviceEmulator>> m_devices;
    // The directory of the current test's device links, set in init and passed to tarnctl as
    // --port-dir.
    QString m_ports;
    QString m_data; // XDG_DATA_HOME of the runs: the default journal and the spools

    // A status of -1 means the process was killed after a timeout or did not exit normally. Its
    // out and err are then empty or partial.
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };

    // Every child runs with the same environment. Its default journal and spools go under the
    // temporary directory, and PGPASSWORD lets it reach the test server. QT_LOGGING_RULES is
    // removed so outer logging settings cannot add lines to the stderr that some tests compare,
    // such as run.err.isEmpty().
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_data);
        env.insert("PGPASSWORD", m_server.password());
        env.remove("QT_LOGGING_RULES");
        return env;
    }

    // Returns as soon as the process has started, without waiting for it to end. The emulated
    // devices are served only while this process runs its event loop, so a blocking wait here
    // would leave tarnctl talking to devices that never answer.
    std::unique_ptr<QProcess> start(const QStringList& args)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(TARNCTL_PATH), args);
        process->waitForStarted();
        return process;
    }

    // Serves the emulated devices until `done` holds (looked at every 50 ms) or the time is up.
    static bool serveUntil(const std::function<bool()>& done, int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Keeps serving the devices until the process ends. On timeout it kills the process and
    // returns the default Run, with status -1 and no output.
    static Run finish(QProcess& process, int timeoutMs = 60000)
    {
        Run run;
        if (!serveUntil([&process] { return process.state() == QProcess::NotRunning; },
                        timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // After a crash exitCode means nothing, so the status is -1 while out and err are still
        // read.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Read once the process has ended, from what QProcess buffered while the event loop ran.
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Runs tarnctl to the end with the default 60 s limit, serving the devices meanwhile.
    Run tarnctl(const QStringList& args)
    {
        auto process = start(args);
        return finish(*process);
    }

    // Starts an emulator of the given model and links it as devN in m_ports, where N is the line
    // index, so --port-dir finds it. Failure aborts the whole run, since every later step would
    // lack its device. The returned reference lasts until cleanup.
    DeviceEmulator& addDevice(uint8_t model, int index)
    {
        auto device = std::make_unique<DeviceEmulator>(model);
        device->setLineIndex(index);
        if (!device->start() ||
            !device->createLink(QDir(m_ports).filePath(QStringLiteral("dev%1").arg(index))))
            qFatal("cannot start an emulated device");
        m_devices.push_back(std::move(device));
        return *m_devices.back();
    }

    // Writes into the temporary directory, replacing any earlier file of that name. Returns an
    // empty path if the file cannot be opened. The QFile closes when it goes out of scope, so the
    // bytes are on disk before tarnctl reads them.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }

    // Builds a settings file: the defaults, with mqttServer changed, packed and encoded for the
    // model. The file name carries the model number, so each call for the same model rewrites the
    // same file.
    QString profile(uint8_t model = RXC)
    {
        SettingsImage image{};
        applySettingDefaults(image);
        qstrcpy(image.mqttServer, "mqtt.line.example");
        return writeFile(QStringLiteral("profile-%1.tlsf").arg(model),
                         SettingsFile::encode(model, packDeviceSettings(image, model)));
    }

    // Reads the device's IMEI setting as text. index is the position in m_devices, which in every
    // test here equals the line index given to addDevice, because devices are added in order from
    // 0.
    QString imei(int index) const
    {
        return textOf(m_devices[size_t(index)]->value(SettingId::imei));
    }

    // If the database cannot be made, this only logs the server's reason. The test then fails
    // later, when tarnctl or serverRecords uses the journal.
    QString newDatabase()
    {
        const QString name = QStringLiteral("ctl%1").arg(++m_databases);
        if (!m_server.createDatabase(name))
            qWarning().noquote() << m_server.why();
        return m_server.url(name);
    }

    // Opens the journal directly, bypassing tarnctl, and reads its records with an empty filter.
    // Returns -1 when the store cannot be opened, for instance while the server is stopped, so a
    // serveUntil poll on a count just keeps waiting. ids, if given, gets the record ids in the
    // order returned.
    int serverRecords(const QString& url, QStringList* ids = nullptr)
    {
        QString error;
        const JournalLocation location = JournalLocation::parse(url, &error);
        const auto store = JournalStore::open(location, m_server.password(), &error);
        if (!store)
            return -1;
        const QList<JournalRecord> records = store->records({}, &error);
        if (ids) {
            ids->clear();
            for (const JournalRecord& record : records)
                ids->append(record.id);
        }
        return records.size();
    }

    // Parses one JSON object per non-empty line. A line that is not a JSON object still adds an
    // empty object, so sizes count output lines.
    static QList<QJsonObject> jsonLines(const QString& text)
    {
        QList<QJsonObject> objects;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            objects << QJsonDocument::fromJson(line.toUtf8()).object();
        return objects;
    }

    // True when no emulated device has received a single byte.
    bool untouched() const
    {
        for (const auto& device : m_devices) {
            if (!device->received().isEmpty())
                return false;
        }
        return true;
    }

private slots:
    // The data directory is not created here. Only its path goes into each child's XDG_DATA_HOME.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath("data");
        QVERIFY2(m_server.setUp(), qPrintable(m_server.why()));
    }

    // Gives each test function and data row its own port directory, for example
    // ports-refusedBeforeAnyDeviceIsTouched-unknown column. Links left by earlier rows then never
    // look like devices of this one.
    void init()
    {
        m_ports = m_dir.filePath(
            QStringLiteral("ports-%1").arg(QTest::currentTestFunction()) +
            (QTest::currentDataTag() ? QString("-") + QTest::currentDataTag() : QString()));
        QVERIFY(QDir().mkpath(m_ports));
    }

    // Drops the emulators after each test function or data row, so the next one starts with none.
    void cleanup() { m_devices.clear(); }

    // Anything wrong in the table, the values or the files is refused before any device hears
    // a byte, with the place of the problem.
    void refusedBeforeAnyDeviceIsTouched_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("error");
        const QByteArray imei = "861234051234568";
        QTest::newRow("unknown column")
            << QByteArray("imei,apn,colour\n" + imei + ",a,red\n") << QStringList{}
            << "devices.csv: line 1, column 3 (colour): no setting is named \"colour\"";
        QTest::newRow("out of range")
            << QByteArray("imei,modbusSlaveId\n" + imei + ",300\n") << QStringList{}
            << "devices.csv: line 2, column 2 (modbusSlaveId): 300 is out of the range 0..255";
        QTest::newRow("duplicate key")
            << QByteArray("imei;apn\n" + imei + ";a\n861234051234576;b\n" + imei + ";c\n")
            << QStringList{}
            << QString("devices.csv: line 4, column 1 (imei): " + imei +
                       " is given on line 2 already");
        // The quoted text "18830000" is 8 bytes long where the field holds 6.
        QTest::newRow("text too long")
            << QByteArray("imei,mqttPort\n" + imei + ",\"18830000\"\n") << QStringList{}
            << "devices.csv: line 2, column 2 (mqttPort): the text takes 8 bytes, at most 6 fit";
        QTest::newRow("setting of another model")
            << QByteArray("imei,currentLow\n" + imei + ",5\n") << QStringList{}
            << "devices.csv: line 1, column 2 (currentLow): Tarn RX-C has no setting "
               "\"currentLow\"";
        QTest::newRow("unknown --set") << QByteArray() << QStringList{"--set", "apnn=x"}
                                       << "--set apnn=x: no setting is named \"apnn\"";
        QTest::newRow("--set out of range")
            << QByteArray() << QStringList{"--set", "timeZone=40000"}
            << "--set timeZone=40000: 40000 is out of the range -32768..32767";
        QTest::newRow("--set unknown template")
            << QByteArray() << QStringList{"--set", "mqttClientName=x-{imsi}"}
            << "--set mqttClientName=x-{imsi}: {imsi} is not a template";
        // {imei} is checked at its longest expansion, 15 bytes, against the 6 the field holds,
        // even before any device is read.
        QTest::newRow("--set template too long")
            << QByteArray() << QStringList{"--set", "mqttPort={imei}"}
            << "--set mqttPort={imei}: the text takes 15 bytes, at most 6 fit (with the longest";
        // Any existing file will do here, since the refusal is about the missing
        // --firmware-version.
        QTest::newRow("firmware without version")
            << QByteArray() << QStringList{"--firmware", "/etc/hostname"}
            << "--firmware needs --firmware-version";
    }
    // One RXC device is linked. Rows without csv pass only their extra arguments. Each row must
    // end with status 1, the "Nothing provisioned:" prefix, the expected place of the problem, and
    // a device that received nothing.
    void refusedBeforeAnyDeviceIsTouched()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, extra);
        QFETCH(QString, error);
        addDevice(RXC, 0);
        QStringList args{"provision", "--profile", profile(), "--port-dir", m_ports};
        if (!csv.isEmpty())
            args << "--per-device" << writeFile("devices.csv", csv);
        const Run run = tarnctl(args + extra);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("Nothing provisioned:"), qPrintable(run.err));
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(untouched());
    }

    // A line with one device of another model: one JSON object per device, exit status 4, and
    // the history lists, filters and exports what was done.
    void provisionAndHistory()
    {
        // The middle device is an RX-B while the profile is for RX-C, so one of the three must be
        // refused.
        for (int i = 0; i < 3; ++i)
            addDevice(i == 1 ? RXB : RXC, i);
        const QString journal = m_dir.filePath("line.sqlite");
        // The non-ASCII station and operator check that UTF-8 text survives the journal, the JSON
        // history and the CSV export.
        const Run run = tarnctl({"provision", "--profile", profile(), "--port-dir", m_ports,
                                 "--set", "apn=line.example", "--journal", journal, "--station",
                                 "Цех 3", "--operator", "Анна", "--json"});
        // Status 4 because one device was refused while the other two succeeded.
        QCOMPARE(run.status, 4);
        const QList<QJsonObject> results = jsonLines(run.out);
        QCOMPARE(results.size(), 3);
        // Results are keyed by the port's file name, so the order of the JSON lines does not
        // matter.
        QMap<QString, QJsonObject> byPort;
        for (const QJsonObject& result : results)
            byPort.insert(QFileInfo(result.value("port").toString()).fileName(), result);
        QCOMPARE(byPort.value("dev0").value("result").toString(), QStringLiteral("ok"));
        QCOMPARE(byPort.value("dev0").value("imei").toString(), imei(0));
        QCOMPARE(byPort.value("dev0").value("model").toInt(), int(RXC));
        QCOMPARE(byPort.value("dev1").value("result").toString(), QStringLiteral("refused"));
        QCOMPARE(byPort.value("dev1").value("error").toString(),
                 QStringLiteral("the device is Tarn RX-B, the profile is for Tarn RX-C"));
        QCOMPARE(byPort.value("dev2").value("result").toString(), QStringLiteral("ok"));
        // The --set value was really written to the device, not only reported.
        QCOMPARE(textOf(m_devices[2]->value(SettingId::apn)), QStringLiteral("line.example"));

        const Run history = tarnctl({"history", "--journal", journal, "--json"});
        QCOMPARE(history.status, 0);
        const QList<QJsonObject> records = jsonLines(history.out);
        // The refused device is journalled too: three records for three devices.
        QCOMPARE(records.size(), 3);
        for (const QJsonObject& record : records) {
            QCOMPARE(record.value("station").toString(), QStringLiteral("Цех 3"));
            QCOMPARE(record.value("operator").toString(), QStringLiteral("Анна"));
            QVERIFY(!record.value("startedAt").toString().isEmpty());
            QVERIFY(!record.value("endedAt").toString().isEmpty());
        }
        const Run one = tarnctl({"history", imei(2), "--journal", journal, "--json"});
        QCOMPARE(jsonLines(one.out).size(), 1);
        QCOMPARE(jsonLines(one.out).first().value("imei").toString(), imei(2));
        // A station filter that matches nothing gives no lines, while a --since far in the past
        // keeps all three.
        QCOMPARE(jsonLines(
                     tarnctl({"history", "--journal", journal, "--station", "other", "--json"}).out)
                     .size(),
                 0);
        QCOMPARE(
            jsonLines(
                tarnctl({"history", "--journal", journal, "--since", "2000-01-01", "--json"}).out)
                .size(),
            3);

        const QString csv = m_dir.filePath("register.csv");
        QCOMPARE(tarnctl({"history", "--journal", journal, "--export", csv}).status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The export starts with a UTF-8 byte order mark and then the header.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "started,ended,kind,station,operator,model,imei"));
        QVERIFY(bytes.contains(QString("Цех 3,Анна,Tarn RX-C," + imei(0)).toUtf8()));
        // The header plus three records, each ending in CRLF, makes 4.
        QCOMPARE(bytes.count("\r\n"), 4);
    }

    // tarnctl test: each check's result and value per device, exit status 4 when one fails, the
    // runs in the journal, and the register gains their checks; provision --test runs the same
    // checks after writing.
    void testRunAndRegister()
    {
        addDevice(RXC, 0);
        // The test expects -1250 to print as -125 dBm, below the -110 minimum, so device 1 fails
        // the signal check while device 0 keeps its default.
        addDevice(RXC, 1).setValue(SettingId::rsrp, QByteArray("-1250"));
        // Two checks, a range check on rsrp with a minimum of -110 and an IMEI check, named by
        // their section headers.
        const QString tests = writeFile("line.ini", "model = 33\n"
                                                    "[signal]\ncheck = range\nfield = rsrp\n"
                                                    "min = -110\n"
                                                    "[imei]\ncheck = imei\n");
        const QString journal = m_dir.filePath("tests.sqlite");
        const Run lines =
            tarnctl({"test", "--profile", tests, "--port-dir", m_ports, "--journal", journal});
        // Status 4 because one device failed one check. The lines show each check's verdict, value
        // and expectation.
        QCOMPARE(lines.status, 4);
        QVERIFY2(lines.out.contains("  signal: ok, -93.5 dBm (expected at least -110 dBm)"),
                 qPrintable(lines.out));
        QVERIFY2(lines.out.contains("  signal: FAILED, -125 dBm (expected at least -110 dBm)"),
                 qPrintable(lines.out));
        QVERIFY(lines.out.contains("  imei: ok, " + imei(1)));

        // -1000 prints as -100 dBm, above the minimum, so this run passes with status 0.
        m_devices[1]->setValue(SettingId::rsrp, QByteArray("-1000"));
        const Run json = tarnctl(
            {"test", "--profile", tests, "--port-dir", m_ports, "--journal", journal, "--json"});
        QCOMPARE(json.status, 0);
        const QList<QJsonObject> results = jsonLines(json.out);
        QCOMPARE(results.size(), 2);
        for (const QJsonObject& result : results) {
            QCOMPARE(result.value("result").toString(), QStringLiteral("ok"));
            const QJsonArray checks = result.value("tests").toArray();
            // Both checks are reported per device, in the order of the ini file's sections.
            QCOMPARE(checks.size(), 2);
            QCOMPARE(checks.at(0).toObject().value("name").toString(), QStringLiteral("signal"));
            QCOMPARE(checks.at(0).toObject().value("check").toString(), QStringLiteral("range"));
        }

        // Writes the profile to device 0 alone and then runs the same checks on it. Exactly one
        // settings block is stored.
        const Run provision = tarnctl({"provision", "--profile", profile(), "--test", tests,
                                       "--port", m_devices[0]->slavePath(), "--journal", journal});
        QCOMPARE(provision.status, 0);
        QVERIFY2(provision.out.contains("  imei: ok, " + imei(0)), qPrintable(provision.out));
        QCOMPARE(m_devices[0]->settingsBlocksStored(), 1);

        const QString csv = m_dir.filePath("tests.csv");
        QCOMPARE(tarnctl({"history", "--journal", journal, "--export", csv}).status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(",steps,tests,label,details,"));
        // Two devices times two test runs give four test-run rows. The one provision adds a single
        // provision row.
        QCOMPARE(text.count(",test-run,"), 4);
        QCOMPARE(text.count(",provision,"), 1);
        // The details of the failing run hold each check's verdict and value, separated by
        // semicolons.
        QVERIFY(text.contains("signal: failed -125 dBm; imei: ok " + imei(1)));
    }

    // tarnctl label: a device's label from the device itself or from the journal, its QR code
    // reading back as the device's identity, each print journalled and in the register.
    void labels()
    {
        addDevice(RXC, 0);
        // The device identity as uppercase hex of deviceUid, which the QR code must carry
        // unchanged.
        const QString deviceId =
            QString::fromLatin1(m_devices[0]->value(SettingId::deviceUid).toHex().toUpper());
        // A 40 by 30 label with the model's name as text and a QR code joining IMEI and device
        // identity with a semicolon.
        const QString label = writeFile("label.json", R"({"width": 40, "height": 30, "items": [
            {"text": "{model}", "x": 2, "y": 2, "textHeight": 3},
            {"qr": "{imei};{deviceId}", "x": 10, "y": 6, "size": 22}]})");
        const QString journal = m_dir.filePath("labels.sqlite");
        const QString png = m_dir.filePath("label.png");
        const Run fromDevice =
            tarnctl({"label", "--template", label, "--port", m_devices[0]->slavePath(), "-o", png,
                     "--journal", journal, "--station", "Линия 2"});
        QVERIFY2(fromDevice.status == 0, qPrintable(fromDevice.err));
        // zbarimg must be installed. It decodes the QR code in the PNG, and its raw output must
        // equal the expanded {imei};{deviceId}.
        QProcess zbar;
        zbar.start("zbarimg", {"--raw", "-q", png});
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(),
                 imei(0) + ";" + deviceId);

        // No port this time. The device is found only through the journal, whose one record of
        // this IMEI is the first print.
        const QString pdf = m_dir.filePath("label.pdf");
        const Run fromJournal = tarnctl(
            {"label", "--template", label, "--imei", imei(0), "-o", pdf, "--journal", journal});
        QVERIFY2(fromJournal.status == 0, qPrintable(fromJournal.err));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));

        // An IMEI absent from the journal is refused with status 1.
        const Run unknown = tarnctl({"label", "--template", label, "--imei", "490154203237518",
                                     "-o", pdf, "--journal", journal});
        QCOMPARE(unknown.status, 1);
        QVERIFY(unknown.err.contains("has no record of IMEI 490154203237518"));
        // The template is refused for its unknown field before any device or journal is needed.
        const Run broken = tarnctl({"label", "--template", writeFile("bad.json", R"({"width": 40,
            "height": 30, "items": [{"qr": "{imsi}", "size": 10}]})"),
                                    "--imei", imei(0), "-o", pdf});
        QCOMPARE(broken.status, 1);
        QVERIFY2(broken.err.contains("bad.json: items[0]: {imsi} is no field"),
                 qPrintable(broken.err));

        const QString csv = m_dir.filePath("labels.csv");
        QCOMPARE(tarnctl({"history", "--journal", journal, "--export", csv}).status, 0);
        QFile exported(csv);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QString register_ = QString::fromUtf8(exported.readAll());
        // The two successful prints are journalled. The refused attempts add no label-print rows.
        QCOMPARE(register_.count(",label-print,"), 2);
        QVERIFY(register_.contains("label.json -> " + png));
        QVERIFY(register_.contains(QString::fromUtf8(",Линия 2,")));
    }

    // Station mode against the shared journal: devices come and go; the server is stopped in
    // the middle and started again; every record arrives, each once. Ctrl+C ends the run after
    // the devices under way.
    void stationWithTheServerAway()
    {
        const QString url = newDatabase();
        // Watch mode keeps running and provisions devices as they appear, until it is interrupted.
        auto station = start({"provision", "--watch", "--port-dir", m_ports, "--profile", profile(),
                              "--journal", url, "--station", "S1"});
        addDevice(RXC, 0);
        addDevice(RXC, 1);
        // The first two devices must reach the server while it is up.
        QVERIFY(serveUntil([&] { return serverRecords(url) == 2; }));

        // With the server stopped, device 0 is unplugged and two more are plugged in. The wait
        // ends when device 3 has stored its settings, so both were provisioned while the server
        // was away.
        QVERIFY(m_server.stop());
        m_devices[0]->stop(); // unplugged
        addDevice(RXC, 2);
        addDevice(RXC, 3);
        QVERIFY(serveUntil([&] { return m_devices[3]->settingsBlocksStored() == 1; }));
        QVERIFY(m_server.start());
        // Sent by the station on its own, once the server answers.
        QVERIFY(serveUntil([&] { return serverRecords(url) == 4; }, 30000));

        QVERIFY(station->processId() > 0);
        ::kill(pid_t(station->processId()), SIGINT);
        const Run run = finish(*station);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("Devices: 4 succeeded"), qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains("not reachable"), qPrintable(run.out));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QStringList ids;
        QCOMPARE(serverRecords(url, &ids), 4);
        // Four distinct ids among four records: nothing was sent twice after the server returned.
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 4);
        // The password came from the environment and went nowhere else.
        QVERIFY(!run.out.contains(m_server.password()) && !run.err.contains(m_server.password()));
    }

    // A run that ends while the server is away leaves its records in the spool; `journal sync`
    // sends them once the server is back, and a second sync sends nothing again.
    void spoolSentBySync()
    {
        const QString url = newDatabase();
        QCOMPARE(serverRecords(url), 0); // schema made
        addDevice(RXC, 0);
        addDevice(RXC, 1);
        // The server is stopped before the run, so both records can only go to the local spool.
        QVERIFY(m_server.stop());
        const Run run = tarnctl({"--verbose", "provision", "--port-dir", m_ports, "--profile",
                                 profile(), "--journal", url});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains("2 record(s) wait in the local spool"), qPrintable(run.err));
        QVERIFY(!run.err.contains(m_server.password()));

        // A sync while the server is still away fails with status 2 and leaves both records
        // waiting.
        const Run refused = tarnctl({"journal", "sync", "--journal", url});
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.err.contains("2 record(s) wait in the spool"));

        QVERIFY(m_server.start());
        const Run sync = tarnctl({"journal", "sync", "--journal", url});
        QCOMPARE(sync.status, 0);
        QVERIFY2(sync.out.startsWith("Sent 2 record(s)"), qPrintable(sync.out));
        QCOMPARE(serverRecords(url), 2);
        // The second sync finds an empty spool and sends nothing, so the server still holds
        // exactly 2.
        QCOMPARE(tarnctl({"journal", "sync", "--journal", url}).out.left(6),
                 QStringLiteral("Sent 0"));
        QCOMPARE(serverRecords(url), 2);
        QCOMPARE(jsonLines(tarnctl({"history", "--journal", url, "--json"}).out).size(), 2);
    }

    // Ctrl+C twice stops the devices under way at once; they are reported as interrupted.
    void secondInterruptStopsAtOnce()
    {
        for (int i = 0; i < 2; ++i)
            addDevice(RXC, i).setPaceBaud(2400);
        auto run = start({"provision", "--port-dir", m_ports, "--profile", profile(), "--journal",
                          m_dir.filePath("stopped.sqlite"), "--json"});
        // Waits until device 0 has heard something, so the interrupts fall during provisioning.
        QVERIFY(serveUntil([&] { return !m_devices[0]->received().isEmpty(); }));
        QVERIFY(run->processId() > 0);
        ::kill(pid_t(run->processId()), SIGINT);
        // A pause of a little over 200 ms between the two interrupts, serving the devices
        // meanwhile.
        serveUntil([] { return false; }, 200);
        QVERIFY(run->processId() > 0);
        ::kill(pid_t(run->processId()), SIGINT);
        // A 20 s limit: the second interrupt must end the run promptly, not after the devices
        // finish.
        const Run done = finish(*run, 20000);
        QCOMPARE(done.status, 4);
        const QList<QJsonObject> results = jsonLines(done.out);
        QCOMPARE(results.size(), 2);
        for (const QJsonObject& result : results)
            QCOMPARE(result.value("result").toString(), QStringLiteral("interrupted"));
        QVERIFY(done.err.contains("Ctrl+C again"));
    }

    // PROFILE and PORTS stand for whole arguments that usage() replaces with a real profile and
    // port directory.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("no profile") << QStringList{"provision"} << 1 << "--profile FILE is needed";
        // No device has been added, so the port directory is empty and the run ends with status 2.
        QTest::newRow("no device")
            << QStringList{"provision", "--profile", "PROFILE", "--port-dir", "PORTS"} << 2
            << "No device found";
        // A journal address that contains a password is refused.
        QTest::newRow("password in the address")
            << QStringList{"history", "--journal", "postgresql://a:secret@h/db"} << 1
            << "carries a password";
        QTest::newRow("again without watch")
            << QStringList{"provision", "--profile", "PROFILE", "--again"} << 1
            << "--again belongs to --watch";
        QTest::newRow("bad since")
            << QStringList{"history", "--since", "yesterday"} << 1 << "--since takes";
        QTest::newRow("test without profile")
            << QStringList{"test"} << 1 << "--profile FILE is needed";
        QTest::newRow("test with settings values")
            << QStringList{"test", "--profile", "PROFILE", "--set", "apn=x"} << 1
            << "Unknown arguments: --set apn=x";
        // A settings file given where a test profile is expected is refused before anything is
        // tested.
        QTest::newRow("settings file as test profile")
            << QStringList{"test", "--profile", "PROFILE"} << 1 << "Nothing tested:";
        QTest::newRow("label without device")
            << QStringList{"label", "--template", "PROFILE", "-o", "x.pdf"} << 1
            << "Name the device with --port PATH or --imei IMEI";
        QTest::newRow("label to a text file")
            << QStringList{"label", "--template", "PROFILE", "--imei", "1", "-o", "x.txt"} << 1
            << "-o takes a .pdf or .png file";
        QTest::newRow("journal what")
            << QStringList{"journal", "push"} << 1 << "journal sync|login";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Anchored patterns replace only arguments that are exactly PROFILE or PORTS, not text
        // inside other arguments.
        args.replaceInStrings(QRegularExpression("^PROFILE$"), profile());
        args.replaceInStrings(QRegularExpression("^PORTS$"), m_ports);
        const Run run = tarnctl(args);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    // Each listed word must appear in the help output, and a failure names the missing word.
    void helpNamesTheProductionCommands()
    {
        const Run run = tarnctl({"--help"});
        for (const char* word :
             {"provision", "--per-device", "--require-row", "--watch", "--port-dir", "--again",
              "--no-verify", "--journal", "history", "--export", "journal sync", "PGPASSWORD",
              "{imei}", "test --profile", "--test FILE"})
            QVERIFY2(run.out.contains(QLatin1String(word)), word);
    }
};

// No GUI: a core application runs the event loop that serveUntil spins to serve the emulated
// devices.
QTEST_GUILESS_MAIN(TestTarnctlProvision)
#include "tst_tarnctl_provision.moc"
