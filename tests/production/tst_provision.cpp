// The provisioning engine against a line of emulated devices on pseudo-terminals, all on this
// test's event loop, journalling into SQLite and into a real PostgreSQL server.
#include "deviceemulator.h"
#include "journal.h"
#include "journalstore.h"
#include "linktestsupport.h"
#include "portwatcher.h"
#include "postgresserver.h"
#include "provisionengine.h"
#include "provisionplan.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Returns the text before the first NUL byte, or the whole field when it has none; for example
// "abc\0\0" gives "abc". Device fields come back at their full fixed width, so this is how the
// tests compare them with plain strings.
QString textOf(const QByteArray& field)
{
    return QString::fromUtf8(
        field.left(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0')));
}

} // namespace

class TestProvision : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    PostgresServer m_server;
    int m_databases = 0;
    // Heap-allocated emulators let addDevice hand out references that stay valid when later
    // push_backs grow the vector. Clearing the vector in cleanup() stops every emulator between
    // test functions.
    std::vector<std::unique_ptr<DeviceEmulator>> m_devices;
    QString m_ports; // folder of the devices' links

    // The index-th device of the line, linked as devN in the ports folder.
    DeviceEmulator& addDevice(uint8_t model, int index)
    {
        // The emulator's identity comes from the model and the line index. The two timing calls
        // shorten its pauses so the whole line finishes quickly on this test's event loop.
        auto device = std::make_unique<DeviceEmulator>(model);
        device->setLineIndex(index);
        device->setBootloaderGreetingDelay(20);
        device->setFirmwareIdleGap(50);
        // qFatal ends the whole test process. No test can run without its devices, and this method
        // has no way to report a failure to the test slot.
        if (!device->start() ||
            !device->createLink(QDir(m_ports).filePath(QStringLiteral("dev%1").arg(index))))
            qFatal("cannot start an emulated device");
        // The link named devN in the ports folder is what the engine opens and what the port
        // watcher sees. port(index) builds the same path.
        m_devices.push_back(std::move(device));
        return *m_devices.back();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // If the file cannot be opened, the caller gets an empty path back. Nothing else reports
        // the failure.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }

    // A profile for RX-C r2 with a server, a topic and a password of its own.
    QString profile()
    {
        // The image starts from the registry defaults, so only the five fields set below differ
        // from them. eightAtOnce reads those same five values back from each device. The password
        // is also checked to be absent from the journalled settings.
        SettingsImage image{};
        applySettingDefaults(image);
        qstrcpy(image.mqttServer, "mqtt.line.example");
        qstrcpy(image.mqttPassword, "profile-secret");
        qstrcpy(image.apn, "profile.apn");
        qstrcpy(image.mqttClientName, "profile-client");
        // This is read back in eightAtOnce as the two bytes 2c 01, which is 0x012c = 300 in
        // little-endian order.
        image.netRegTimeout = 300;
        return writeFile("rxc-r2.tlsf",
                         SettingsFile::encode(RXC_R2, packDeviceSettings(image, RXC_R2)));
    }

    JournalLocation sqlite(const QString& name)
    {
        // Only the path is set. Every other field keeps its default, and that is how these tests
        // select a SQLite journal.
        JournalLocation location;
        location.path = m_dir.filePath(name);
        return location;
    }

    JournalLocation postgres()
    {
        // The counter gives each call a database of its own (line1, line2, …). Journals from
        // different rows or tests then never share records.
        const QString name = QStringLiteral("line%1").arg(++m_databases);
        // A failure to create the database is only logged. The location is still returned, and the
        // test then fails when the journal is used.
        if (!m_server.createDatabase(name))
            qWarning().noquote() << m_server.why();
        QString error;
        // The parse error is dropped. A bad URL yields whatever JournalLocation::parse returns for
        // it.
        return JournalLocation::parse(m_server.url(name), &error);
    }

    struct Run
    {
        // Keyed by port path, so a port that finished twice would keep only its last result. order
        // holds ports in the order they finished.
        QHash<QString, DeviceStatus> results; // by port
        QHash<QString, JournalRecord> records;
        QStringList order;
    };

    // Provisions the given ports and waits until every device is done.
    Run provision(const ProvisionPlan& plan, Journal& journal, const QStringList& ports)
    {
        ProvisionEngine engine(plan, &journal);
        Run run;
        // With this test object as the context, the lambda runs on the test thread. It copies each
        // status and record as the device ends.
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [&run](const DeviceStatus& status, const JournalRecord& record) {
                    run.results.insert(status.port, status);
                    run.records.insert(status.port, record);
                    run.order << status.port;
                });
        // All ports are added before stopTaking, and only then does the loop wait. runningCount
        // reaching zero therefore means every listed port has ended.
        for (const QString& port : ports)
            engine.addPort(port);
        engine.stopTaking();
        // On a timeout the run returns with whatever has finished. The callers' size and outcome
        // checks then show which device is missing.
        if (!runUntil(engine, [&engine] { return engine.runningCount() == 0; }))
            qWarning() << "the line did not finish";
        return run;
    }

    // Runs the event loop until `done` holds after an event of the engine. (QTRY_ and qWaitFor
    // sleep 10 ms between their looks, which would pace every request of every device.)
    static bool runUntil(ProvisionEngine& engine, const std::function<bool()>& done,
                         int timeoutMs = 60000)
    {
        // Checked first because, when the condition already holds, no further engine event may
        // come to wake the loop.
        if (done())
            return true;
        QEventLoop loop;
        auto check = [&] {
            if (done())
                loop.quit();
        };
        // Queued connections run the check from the loop after the engine's own handlers have
        // returned. The state it reads is then complete. Using the loop as the context object cuts
        // these connections when the loop is destroyed.
        connect(&engine, &ProvisionEngine::changed, &loop, check, Qt::QueuedConnection);
        connect(&engine, &ProvisionEngine::deviceFinished, &loop, check, Qt::QueuedConnection);
        connect(&engine, &ProvisionEngine::portRemoved, &loop, check, Qt::QueuedConnection);
        // The timer only ends the wait. The result is decided by the final done(), so a timeout
        // returns false.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    QString port(int index) const
    {
        return QDir(m_ports).filePath(QStringLiteral("dev%1").arg(index));
    }

    static ProvisionPlan load(const ProvisionOptions& options)
    {
        QStringList problems;
        // Problems are only logged and the plan is returned anyway. A refused option then shows up
        // in the test's own comparisons rather than here.
        ProvisionPlan plan = ProvisionPlan::load(options, &problems);
        if (!problems.isEmpty())
            qWarning().noquote() << problems.join('\n');
        return plan;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A server journal's spool goes to the data folder: a scratch one, not the user's.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        // QVERIFY2 aborts the whole class if the PostgreSQL server cannot be brought up. Every
        // PostgreSQL row depends on it.
        QVERIFY2(m_server.setUp(), qPrintable(m_server.why()));
        useTestTimings();
    }

    void init()
    {
        // Each test function, and each data row, gets its own ports folder, for example
        // ports-eightAtOnce-SQLite. Links left by one test are then never seen by another, nor by
        // stationMode's watcher.
        m_ports = m_dir.filePath(
            QStringLiteral("ports-%1").arg(QTest::currentTestFunction()) +
            (QTest::currentDataTag() ? QString("-") + QTest::currentDataTag() : QString()));
        QVERIFY(QDir().mkpath(m_ports));
    }

    void cleanup() { m_devices.clear(); }

    // Eight devices at once with a per-device table: one of another model is refused, one drops
    // off in the middle of the write; the others get the profile, the --set value and their row,
    // and the journal holds all eight.
    void eightAtOnce_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void eightAtOnce()
    {
        QFETCH(bool, server);
        constexpr int kCount = 8;
        // Index 3 is made an RX-B while the profile is for RX-C r2, so the engine must refuse it.
        // Index 5 hangs up during the write.
        constexpr int kOtherModel = 3;
        constexpr int kDropsOff = 5;
        for (int i = 0; i < kCount; ++i)
            addDevice(i == kOtherModel ? RXB : RXC_R2, i);
        DeviceEmulator& dropping = *m_devices[kDropsOff];
        // Watching requests lets the device drop at one exact point: when it is asked for the
        // settings block.
        connect(&dropping, &DeviceEmulator::requestReceived, this, [&dropping](uint8_t type) {
            // singleShot(0) defers the hang-up until the emulator has finished handling the
            // request. The link then breaks in the middle of the write, and the failure is
            // journalled with write as its last step.
            if (type == SettingsBlock)
                QTimer::singleShot(0, &dropping, [&dropping] { dropping.hangUp(); });
        });

        QByteArray csv = "imei;apn;mqttClientName\r\n";
        // Rows go to even indices only (0, 2, 4, 6), so devices 1, 5 and 7 fall back to the
        // profile. Device 3 is refused before its settings are applied. The quoted client name
        // keeps the {deviceId} placeholder, which each device expands to its own id.
        for (int i = 0; i < kCount; i += 2)
            csv += textOf(m_devices[size_t(i)]->value(SettingId::imei)).toUtf8() + ";apn" +
                   QByteArray::number(i) + ".example;\"sensor-{deviceId}\"\r\n";
        ProvisionOptions options;
        options.profile = profile();
        // {imei} is replaced per device, checked against each device's own IMEI below.
        options.sets = QStringList{QStringLiteral("mqttTopic=tarn/{imei}/data")};
        options.perDevice = writeFile("devices.csv", csv);
        options.station = QStringLiteral("Линия 2");
        options.operatorName = QStringLiteral("Пётр");
        const ProvisionPlan plan = load(options);
        QVERIFY(plan.hasTable());

        const JournalLocation where = server ? postgres() : sqlite("eight.sqlite");
        // Both rows run the same checks. Only the journal location and the server's password
        // differ.
        Journal journal(where, m_server.password());
        QStringList ports;
        for (int i = 0; i < kCount; ++i)
            ports << port(i);
        const Run run = provision(plan, journal, ports);
        QCOMPARE(run.results.size(), kCount);
        // Zero pending means every record reached the journal before the store is opened below.
        QCOMPARE(journal.finish().pending, 0);

        for (int i = 0; i < kCount; ++i) {
            const DeviceEmulator& device = *m_devices[size_t(i)];
            const DeviceStatus status = run.results.value(port(i));
            const QString imei = textOf(device.value(SettingId::imei));
            // The refused device has an empty IMEI in its status; every other device carries its
            // own.
            QCOMPARE(status.imei, i == kOtherModel ? QString() : imei);
            if (i == kOtherModel) {
                QCOMPARE(status.outcome, JournalOutcome::Refused);
                QCOMPARE(status.message, QStringLiteral("the device is Tarn RX-B, the profile is "
                                                        "for Tarn RX-C r2"));
                // The refusal happens before anything is written, so the RX-B never stores a
                // settings block.
                QCOMPARE(device.settingsBlocksStored(), 0);
                continue;
            }
            if (i == kDropsOff) {
                QCOMPARE(status.outcome, JournalOutcome::Failed);
                QCOMPARE(status.message, QStringLiteral("Connection with device is lost"));
                QCOMPARE(run.records.value(port(i)).steps.last().name, QStringLiteral("write"));
                continue;
            }
            QVERIFY2(status.outcome == JournalOutcome::Succeeded, qPrintable(status.message));
            QCOMPARE(textOf(device.value(SettingId::mqttServer)),
                     QStringLiteral("mqtt.line.example"));
            QCOMPARE(textOf(device.value(SettingId::mqttPassword)),
                     QStringLiteral("profile-secret"));
            // Bytes 2c 01 hold the 300 set in profile(), least significant byte first.
            QCOMPARE(device.value(SettingId::netRegTimeout), QByteArray::fromHex("2c01"));
            QCOMPARE(textOf(device.value(SettingId::mqttTopic)),
                     QStringLiteral("tarn/%1/data").arg(imei));
            // The {deviceId} placeholder expands to the device UID in upper-case hex, so the
            // expected client name is built the same way.
            const QString deviceId =
                QString::fromLatin1(device.value(SettingId::deviceUid).toHex().toUpper());
            // Rows for every other device; the rest get the profile alone.
            QCOMPARE(textOf(device.value(SettingId::apn)),
                     i % 2 == 0 ? QStringLiteral("apn%1.example").arg(i)
                                : QStringLiteral("profile.apn"));
            QCOMPARE(textOf(device.value(SettingId::mqttClientName)),
                     i % 2 == 0 ? QStringLiteral("sensor-") + deviceId
                                : QStringLiteral("profile-client"));
        }

        QString error;
        // The store is opened separately from the Journal that wrote the records, so the checks
        // read what was actually persisted.
        const auto store = JournalStore::open(where, m_server.password(), &error);
        QVERIFY2(store, qPrintable(error));
        const QList<JournalRecord> records = store->records({}, &error);
        QCOMPARE(records.size(), kCount);
        QMap<QString, QString> outcomes;
        for (const JournalRecord& record : records) {
            // The port is taken from the record's details. Records from the store are therefore
            // matched to devices without relying on their order.
            const QString devicePort = record.details.value("port").toString();
            outcomes.insert(devicePort, outcomeName(record.result));
            QCOMPARE(record.station, QStringLiteral("Линия 2"));
            QCOMPARE(record.operatorName, QStringLiteral("Пётр"));
            QCOMPARE(record.profileName, QStringLiteral("rxc-r2.tlsf"));
            // A SHA-256 digest written as hex is 64 characters long.
            QCOMPARE(record.profileSha256.size(), 64);
            QVERIFY(record.startedAt.isValid() && record.endedAt >= record.startedAt);
            // The profile's MQTT password must not be stored with the journalled settings.
            QVERIFY(!record.settings.contains("profile-secret"));
            if (record.result == JournalOutcome::Succeeded) {
                // Six steps: connect, identity, read, apply, write, verify.
                QCOMPARE(record.steps.size(), 6);
                QCOMPARE(record.steps.last().name, QStringLiteral("verify"));
                const SettingsFile::Contents written = SettingsFile::decode(record.settings);
                QCOMPARE(written.model, uint8_t(RXC_R2));
                QVERIFY(written.block.contains("tarn/" + record.imei.toUtf8() + "/data"));
            }
        }
        QCOMPARE(outcomes.size(), kCount);
        QCOMPARE(outcomes.value(port(kOtherModel)), QStringLiteral("refused"));
        QCOMPARE(outcomes.value(port(kDropsOff)), QStringLiteral("failed"));
        // Eight records minus the refused one and the dropped one leave six successes.
        QCOMPARE(outcomes.values().count("ok"), kCount - 2);
    }

    // With --require-row a device the table does not name is refused before it is written.
    void requireRow()
    {
        DeviceEmulator& listed = addDevice(RXC_R2, 0);
        DeviceEmulator& unlisted = addDevice(RXC_R2, 1);
        // The table row uses lower-case hex. The refusal message for the unlisted device shows its
        // id in upper case.
        const QByteArray id = listed.value(SettingId::deviceUid).toHex();
        ProvisionOptions options;
        options.profile = profile();
        options.perDevice = writeFile("by-id.csv", "deviceId,apn\n" + id + ",listed.example\n");
        // With requireRow, a device without a row is refused instead of getting the profile alone.
        options.requireRow = true;
        const ProvisionPlan plan = load(options);
        Journal journal(sqlite("rows.sqlite"), QString());
        const Run run = provision(plan, journal, {port(0), port(1)});
        QCOMPARE(run.results.value(port(0)).outcome, JournalOutcome::Succeeded);
        QCOMPARE(textOf(listed.value(SettingId::apn)), QStringLiteral("listed.example"));
        const DeviceStatus refused = run.results.value(port(1));
        QCOMPARE(refused.outcome, JournalOutcome::Refused);
        QCOMPARE(refused.message, QStringLiteral("the per-device table has no row for deviceId %1")
                                      .arg(QString::fromLatin1(
                                          unlisted.value(SettingId::deviceUid).toHex().toUpper())));
        QCOMPARE(unlisted.settingsBlocksStored(), 0);
    }

    // Firmware goes only to a device with another version; the version after the update is
    // read back from the device and journalled.
    void firmwareWhenTheVersionDiffers()
    {
        DeviceEmulator& old = addDevice(RXC_R2, 0);
        DeviceEmulator& current = addDevice(RXC_R2, 1);
        // current already reports the target version, so it must skip the firmware step. old keeps
        // the emulator's version, 1.8.9, recorded below as firmwareBefore.
        current.setValue(SettingId::firmwareVersion, "2.0.0");
        QByteArray image(4096, '\x5a');
        // The 22-byte marker replaces 22 bytes, so the image stays 4096 bytes. The comparison at
        // 331 checks that the device received it unchanged.
        image.replace(1000, 22, "TARN-FW-VERSION=2.0.0\n");
        ProvisionOptions options;
        options.profile = profile();
        options.firmware = writeFile("tarn-2.0.0.tbf", image);
        options.firmwareVersion = QStringLiteral("2.0.0");
        const ProvisionPlan plan = load(options);
        Journal journal(sqlite("firmware.sqlite"), QString());
        const Run run = provision(plan, journal, {port(0), port(1)});

        const DeviceStatus updated = run.results.value(port(0));
        QVERIFY2(updated.outcome == JournalOutcome::Succeeded, qPrintable(updated.message));
        QCOMPARE(old.firmwareReceived(), image);
        QCOMPARE(textOf(old.value(SettingId::mqttServer)), QStringLiteral("mqtt.line.example"));
        const JournalRecord record = run.records.value(port(0));
        QCOMPARE(record.firmwareBefore, QStringLiteral("1.8.9"));
        QCOMPARE(record.firmwareAfter, QStringLiteral("2.0.0"));
        QStringList steps;
        for (const JournalStep& step : record.steps)
            steps << step.name + ':' + outcomeName(step.result);
        // Identity is read a second time after the firmware step; that second read is where
        // firmwareAfter comes from.
        QCOMPARE(steps, (QStringList{"connect:ok", "identity:ok", "firmware:ok", "identity:ok",
                                     "read:ok", "apply:ok", "write:ok", "verify:ok"}));

        QCOMPARE(run.results.value(port(1)).outcome, JournalOutcome::Succeeded);
        QVERIFY(current.firmwareReceived().isEmpty());
        // The skipped firmware step is still journalled, at index 2, after connect and identity.
        QCOMPARE(run.records.value(port(1)).steps.at(2).name, QStringLiteral("firmware"));
        QCOMPARE(run.records.value(port(1)).steps.at(2).result, JournalOutcome::Skipped);
    }

    // A device that says "applied" but keeps its old values is caught by the read-back; one that
    // refuses the write fails with the device's answer.
    void writeProblems_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("keeps a value") << 0
                                       << "the device holds other values than were written: MQTT "
                                          "server: written mqtt.line.example, read back "
                                          "mqtt.tarn.local";
        // A device with locked settings answers the write with this text, and the engine passes it
        // on as the status message.
        QTest::newRow("refuses") << 1 << "Access denied";
    }
    void writeProblems()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        DeviceEmulator& device = addDevice(RXC_R2, 0);
        // Ignoring the MQTT server makes the device keep its own value. Only the verify read-back
        // can then notice it, as the first data row's message shows.
        if (fault == 0)
            device.setIgnoredSettings({SettingId::mqttServer});
        else
            device.setSettingsLocked(true);
        ProvisionOptions options;
        options.profile = profile();
        const ProvisionPlan plan = load(options);
        Journal journal(sqlite("faults.sqlite"), QString());
        const Run run = provision(plan, journal, {port(0)});
        const DeviceStatus status = run.results.value(port(0));
        QCOMPARE(status.outcome, JournalOutcome::Failed);
        // startsWith lets the engine's message go on after the expected text.
        QVERIFY2(status.message.startsWith(message), qPrintable(status.message));
        // The journal record must carry exactly the message the status shows.
        QCOMPARE(run.records.value(port(0)).error, status.message);
    }

    // Station mode: devices are provisioned as their ports appear; a vanished port's result is
    // dropped; an IMEI comes once per run unless again is set.
    void stationMode()
    {
        ProvisionOptions options;
        options.profile = profile();
        const ProvisionPlan plan = load(options);
        Journal journal(sqlite("station.sqlite"), QString());
        ProvisionEngine engine(plan, &journal);
        PortWatcher watcher(m_ports);
        // The watcher drives the engine directly: a link appearing adds the port, and one
        // vanishing removes it together with its status.
        connect(&watcher, &PortWatcher::portAppeared, &engine, &ProvisionEngine::addPort);
        connect(&watcher, &PortWatcher::portVanished, &engine, &ProvisionEngine::removePort);
        QList<DeviceStatus> finished;
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [&finished](const DeviceStatus& status) { finished << status; });
        // The engine's statuses, reduced to file names, show which results are still listed.
        auto shown = [&engine] {
            QStringList ports;
            for (const DeviceStatus& status : engine.statuses())
                ports << QFileInfo(status.port).fileName();
            return ports;
        };
        watcher.start();
        // Nothing is listed until a device's link appears.
        QVERIFY(shown().isEmpty());

        addDevice(RXC_R2, 0);
        addDevice(RXC_R2, 1);
        QVERIFY(runUntil(engine, [&finished] { return finished.size() == 2; }));
        QCOMPARE(shown(), (QStringList{"dev0", "dev1"}));
        for (const DeviceStatus& status : finished)
            QCOMPARE(status.outcome, JournalOutcome::Succeeded);

        // Unplugged: the result goes with the device.
        m_devices[0]->stop();
        QVERIFY(runUntil(engine, [&] { return shown() == QStringList{"dev1"}; }));

        // The same device plugged in again, on another port: passed over.
        DeviceEmulator& again = addDevice(RXC_R2, 2);
        again.setLineIndex(0);
        QVERIFY(runUntil(engine, [&finished] { return finished.size() == 3; }));
        QCOMPARE(finished.last().outcome, JournalOutcome::Skipped);
        QCOMPARE(finished.last().message, QStringLiteral("provisioned already in this run"));
        QCOMPARE(again.settingsBlocksStored(), 0);

        // A new one is provisioned while the others stay.
        addDevice(RXC_R2, 3);
        QVERIFY(runUntil(engine, [&finished] { return finished.size() == 4; }));
        QCOMPARE(finished.last().outcome, JournalOutcome::Succeeded);
        // The skipped device stays listed under dev2, next to the successes.
        QCOMPARE(shown(), (QStringList{"dev1", "dev2", "dev3"}));

        // With again, the same IMEI is provisioned a second time.
        engine.setAgain(true);
        m_devices[2]->stop();
        // Unplugging the passed-over device first frees its identity. With again set, the next
        // device with index 0 must then be written.
        QVERIFY(runUntil(engine, [&] { return shown() == (QStringList{"dev1", "dev3"}); }));
        DeviceEmulator& third = addDevice(RXC_R2, 4);
        third.setLineIndex(0);
        QVERIFY(runUntil(engine, [&finished] { return finished.size() == 5; }));
        QCOMPARE(finished.last().outcome, JournalOutcome::Succeeded);
        watcher.stop();
        // Nothing may still be pending before the store is opened and counted.
        QCOMPARE(journal.finish().pending, 0);

        QString error;
        const auto store = JournalStore::open(sqlite("station.sqlite"), QString(), &error);
        // Four successes: dev0, dev1, dev3 and the one provisioned again. The skip at dev2 is not
        // journalled as an attempt.
        QCOMPARE(store->count(&error), 4); // a device passed over is no attempt
    }

    // Stopped at once: the devices under way end as interrupted, and are journalled so.
    void interrupted()
    {
        for (int i = 0; i < 3; ++i)
            addDevice(RXC_R2, i).setPaceBaud(9600);
        ProvisionOptions options;
        options.profile = profile();
        const ProvisionPlan plan = load(options);
        Journal journal(sqlite("interrupted.sqlite"), QString());
        ProvisionEngine engine(plan, &journal);
        QList<DeviceStatus> finished;
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [&finished](const DeviceStatus& status) { finished << status; });
        for (int i = 0; i < 3; ++i)
            engine.addPort(port(i));
        QVERIFY(runUntil(
            engine, [&engine] { return engine.statuses().first().step == ProvisionStep::Read; }));
        engine.interrupt();
        QVERIFY(runUntil(engine, [&finished] { return finished.size() == 3; }));
        for (const DeviceStatus& status : finished)
            QCOMPARE(status.outcome, JournalOutcome::Interrupted);
        journal.finish();
        QString error;
        const auto store = JournalStore::open(sqlite("interrupted.sqlite"), QString(), &error);
        // Every stored record must say interrupted, and the count below confirms there are exactly
        // three.
        for (const JournalRecord& record : store->records({}, &error))
            QCOMPARE(record.result, JournalOutcome::Interrupted);
        QCOMPARE(store->count(&error), 3);
    }
};

QTEST_GUILESS_MAIN(TestProvision)
#include "tst_provision.moc"
