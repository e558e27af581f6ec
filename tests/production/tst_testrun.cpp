// Test runs: the test profile's reading (every refusal with its line) and its checks on a line of
// emulated devices, each device failing one kind of check, journalled into SQLite.
#include "deviceemulator.h"
#include "devicetestrun.h"
#include "journal.h"
#include "journalstore.h"
#include "linktestsupport.h"
#include "provisionengine.h"
#include "provisionplan.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingtext.h"
#include "tarnresources.h"
#include "testprofile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every kind of check, for RX-C r2, which reports everything they look at.
const char kFullProfile[] = "# end of line 2\n"
                            "model = RX-C r2\n"
                            "\n"
                            "[network]\n"
                            "check = registered\n"
                            "within = 1\n"
                            "[signal]\n"
                            "check = range\n"
                            "field = rsrp\n"
                            "min = -110   ; dBm\n"
                            "[battery]\n"
                            "check = range\n"
                            "field = batteryVoltage\n"
                            "min = 3300\n"
                            "max = 3700\n"
                            "[temperature]\n"
                            "check = range\n"
                            "field = temperature\n"
                            "min = 5\n"
                            "max = 40\n"
                            "[firmware]\n"
                            "check = equal\n"
                            "field = firmwareVersion\n"
                            "value = 1.8.9\n"
                            "[imei]\n"
                            "check = imei\n"
                            "[iccid]\n"
                            "check = iccid\n"
                            "[sensors]\n"
                            "check = onewire\n"
                            "count = 3\n"
                            "[modbus]\n"
                            "check = modbus\n"
                            "count = 2\n";

// Turns the human-readable text of a setting into the bytes the emulator stores, by the setting's
// own registry entry. A fault can then be written as, for example, "3250" rather than as raw
// bytes.
QByteArray valueOf(SettingId::Id id, const QString& text)
{
    return SettingText::parse(settingInfo(id), text).bytes;
}

} // namespace

class TestTestRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<DeviceEmulator>> m_devices;
    QString m_ports;

    // Unlike the provisioning tests, this leaves the emulator's own timings as they are.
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

    QString port(int index) const
    {
        return QDir(m_ports).filePath(QStringLiteral("dev%1").arg(index));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }

    // Keyed by port path; a port that finished twice keeps its last result.
    struct Run
    {
        QHash<QString, DeviceStatus> results; // by port
        QHash<QString, JournalRecord> records;
    };

    Run runLine(const ProvisionPlan& plan, Journal& journal, const QStringList& ports)
    {
        ProvisionEngine engine(plan, &journal);
        Run run;
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [&run](const DeviceStatus& status, const JournalRecord& record) {
                    run.results.insert(status.port, status);
                    run.records.insert(status.port, record);
                });
        for (const QString& port : ports)
            engine.addPort(port);
        engine.stopTaking();
        QEventLoop loop;
        // The loop ends on the engine's idle signal, or after 60 s.
        connect(&engine, &ProvisionEngine::idle, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // When nothing is running, idle may already have been emitted and would never come again,
        // so the loop is not entered.
        if (engine.runningCount() > 0)
            loop.exec();
        return run;
    }

    // Decodes the per-check results kept under "tests" in the record's details. If two results
    // share a name, the later one replaces the earlier.
    static QHash<QString, bool> passedByName(const JournalRecord& record)
    {
        QHash<QString, bool> passed;
        for (const TestResult& result :
             DeviceTestRun::fromJson(record.details.value("tests").toArray()))
            passed.insert(result.name, result.passed);
        return passed;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTestTimings();
    }

    void init()
    {
        m_ports = m_dir.filePath(QStringLiteral("ports-%1").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(m_ports));
    }

    void cleanup() { m_devices.clear(); }

    void readsAProfile()
    {
        QList<TestProfile::Problem> problems;
        const TestProfile profile = TestProfile::parse(kFullProfile, &problems);
        QVERIFY(problems.isEmpty());
        QCOMPARE(int(profile.model()), int(RXC_R2));
        // Nine sections in kFullProfile, each one check, kept in file order.
        QCOMPARE(profile.checks().size(), 9);
        const TestCheck& battery = profile.checks().at(2);
        QCOMPARE(battery.name, QStringLiteral("battery"));
        QCOMPARE(battery.line, 11);
        QCOMPARE(battery.field->id, SettingId::batteryVoltage);
        QVERIFY(battery.hasMin && battery.hasMax);
        QCOMPARE(battery.max, 3700.0);
        // Both flags follow from the profile's [network] registered check and its [modbus] check.
        QVERIFY(profile.needsRegistration());
        QVERIFY(profile.needsModbusPoll());
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("problem");
        // head is the model line that passes in the other rows. Every row that uses it starts
        // counting its lines after it.
        const QByteArray head = "model = 63\n";
        QTest::newRow("no model") << QByteArray("[a]\ncheck = imei\n") << 0
                                  << "the profile names no model (model = CODE before the first "
                                     "section)";
        QTest::newRow("unknown model") << QByteArray("model = RX-Z\n[a]\ncheck = imei\n") << 1
                                       << "\"RX-Z\" is no model this program knows";
        QTest::newRow("model twice") << QByteArray("model = 63\nmodel = 33\n[a]\ncheck = imei\n")
                                     << 2 << "the model is given twice";
        QTest::newRow("no checks") << head << 0 << "the profile has no checks";
        QTest::newRow("unknown kind") << head + "[a]\ncheck = voltage\n"
                                      << 3
                                      << "\"voltage\" is no check; checks are registered, range, "
                                         "equal, imei, iccid, onewire, modbus";
        QTest::newRow("no kind") << head + "[a]\nfield = rsrp\n"
                                 << 2 << "[a] says no check (check = KIND)";
        QTest::newRow("unknown key") << head + "[a]\ncheck = imei\nfield = imei\n"
                                     << 4 << "[a]: a imei check has no key \"field\"";
        QTest::newRow("unknown field") << head + "[a]\ncheck = range\nfield = voltage\nmin = 1\n"
                                       << 4 << "[a]: \"voltage\" is no field of the state record";
        QTest::newRow("setting, not state") << head + "[a]\ncheck = equal\nfield = apn\nvalue = x\n"
                                            << 4 << "[a]: \"apn\" is no field of the state record";
        QTest::newRow("field the model lacks")
            << head + "[a]\ncheck = range\nfield = currentLoop\nmin = 4\n"
            << 4 << "[a]: Tarn RX-C r2 does not report \"currentLoop\"";
        QTest::newRow("check the model lacks")
            << QByteArray("model = 32\n[a]\ncheck = onewire\n") << 3
            << "[a]: Tarn RX-A reports nothing a onewire check looks at";
        QTest::newRow("text in a range") << head + "[a]\ncheck = range\nfield = imsi\nmax = 1\n"
                                         << 4 << "[a]: \"imsi\" is no value that can be compared";
        QTest::newRow("no bounds") << head + "[a]\ncheck = range\nfield = rsrp\n"
                                   << 2 << "[a]: a range check needs min, max or both";
        QTest::newRow("min above max")
            << head + "[a]\ncheck = range\nfield = rsrp\nmin = -80\nmax = -100\n"
            << 2 << "[a]: min is above max";
        QTest::newRow("bad number") << head + "[a]\ncheck = range\nfield = rsrp\nmin = low\n"
                                    << 5 << "[a]: min \"low\" is no number";
        QTest::newRow("bad count") << head + "[a]\ncheck = onewire\ncount = 11\n"
                                   << 4 << "[a]: count must be a whole number from 1 to 10";
        QTest::newRow("bad time") << head + "[a]\ncheck = registered\nwithin = 0\n"
                                  << 4 << "[a]: within must be a whole number from 1 to 3600";
        QTest::newRow("equal without value")
            << head + "[a]\ncheck = equal\nfield = firmwareVersion\n"
            << 2 << "[a]: an equal check needs a value";
        QTest::newRow("equal number") << head + "[a]\ncheck = equal\nfield = band\nvalue = x\n"
                                      << 5 << "[a]: \"x\" is no number";
        QTest::newRow("section twice") << head + "[a]\ncheck = imei\n[a]\ncheck = iccid\n"
                                       << 4 << "the check \"a\" is given twice";
        QTest::newRow("key twice") << head + "[a]\ncheck = imei\ncheck = iccid\n"
                                   << 4 << "\"check\" is given twice in [a]";
        QTest::newRow("no key") << head + "[a]\ncheck imei\n"
                                << 3 << "expected KEY = VALUE or [NAME]";
        QTest::newRow("key before sections") << QByteArray("model = 63\ncheck = imei\n") << 2
                                             << "unknown key \"check\" before the first check; "
                                                "only model belongs here";
        // \xff can never appear in UTF-8, so the whole text is refused before any line is read.
        QTest::newRow("not UTF-8") << QByteArray("model = 63\n[\xff]\ncheck = imei\n") << 0
                                   << "the profile is no UTF-8 text";
    }
    void refusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, problem);
        QList<TestProfile::Problem> problems;
        TestProfile::parse(text, &problems);
        // Only the first problem is compared. Later ones may follow from the same fault.
        QVERIFY(!problems.isEmpty());
        QCOMPARE(problems.first().text, problem);
        QCOMPARE(problems.first().line, line);
    }

    // What a test run tells people comes in Russian with the Russian translation installed.
    void toldInRussian()
    {
        // Registers the compiled resources so the Russian .qm can be loaded from the ":/" path.
        initTarnResources();
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/QtLanguage_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        QList<TestProfile::Problem> problems;
        const TestProfile profile = TestProfile::parse(
            "model = 63\n[a]\ncheck = range\nfield = rsrp\nmin = -110\n[b]\ncheck = onewire\n"
            "count = 5\n[c]\ncheck = registered\n[d]\ncheck = imei\nfield = x\n",
            &problems);
        SettingsImage image{};
        qstrcpy(image.rsrp, "-935");
        // All texts are produced while the translator is installed. The [c] registered check has
        // no within key, and its expectation shows the default of 60 s.
        const TestResult signal = TestChecks::evaluate(profile.checks().at(0), image);
        const TestResult sensors = TestChecks::evaluate(profile.checks().at(1), image);
        const TestResult network = TestChecks::evaluate(profile.checks().at(2), image);
        const QString step = stepText(ProvisionStep::Test);
        // Removed before any QCOMPARE, because a failing comparison returns from the slot. The
        // translator would otherwise stay installed for the following tests while its object is
        // destroyed here.
        QCoreApplication::removeTranslator(&russian);
        // The [d] section's unknown key is the only problem, so it comes first.
        QCOMPARE(problems.value(0).text,
                 QString::fromUtf8("[d]: у проверки imei нет ключа «field»"));
        QCOMPARE(signal.expected, QString::fromUtf8("не менее -110 dBm"));
        QCOMPARE(sensors.value, QString::fromUtf8("10 датчиков"));
        QCOMPARE(sensors.expected, QString::fromUtf8("не менее 5 датчиков"));
        QCOMPARE(network.value, QString::fromUtf8("состояние неизвестно"));
        QCOMPARE(network.expected, QString::fromUtf8("регистрация за 60 с"));
        QCOMPARE(step, QString::fromUtf8("проверка"));
    }

    void luhn_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        // The same number with its last digit changed is the IMEI fault used in eachKindOfCheck.
        QTest::newRow("IMEI") << "861234051234568" << true;
        QTest::newRow("IMEI, last digit off") << "861234051234567" << false;
        QTest::newRow("ICCID") << "89701012345678901234" << true;
        QTest::newRow("letters") << "86123405123456A" << false;
        // An empty string and a string with a letter are both invalid.
        QTest::newRow("empty") << "" << false;
    }
    void luhn()
    {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        QCOMPARE(TestChecks::luhnValid(digits), valid);
    }

    // A line of devices at once: one passes every check, each of the others fails one kind.
    void eachKindOfCheck()
    {
        // Each entry's failing text must equal a section name in kFullProfile. The check below
        // compares every result name against it.
        struct Fault
        {
            const char* failing; // the check this device fails; empty: none
            std::function<void(DeviceEmulator&)> apply;
        };
        // Entry i configures device i, so the port index also names the check that device fails.
        // The first device is left as it is and must pass everything.
        const QList<Fault> faults = {
            {"", [](DeviceEmulator&) {}},
            {"network",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::connectionState, QByteArray(1, 3));
                 d.setNetworkAfterRegistration(3);
             }},
            {"signal",
             [](DeviceEmulator& d) {
                 // The failure message below shows this value as -112.5 dBm, under the profile's
                 // min of -110.
                 d.setValue(SettingId::rsrp, valueOf(SettingId::rsrp, "-1125"));
             }},
            {"battery",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::batteryVoltage, valueOf(SettingId::batteryVoltage, "3250"));
             }},
            {"temperature",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::temperature, valueOf(SettingId::temperature, "-3"));
             }},
            {"firmware",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::firmwareVersion,
                            valueOf(SettingId::firmwareVersion, "1.8.8"));
             }},
            {"imei",
             [](DeviceEmulator& d) {
                 // This is the luhn row with its last digit off.
                 d.setValue(SettingId::imei, valueOf(SettingId::imei, "861234051234567"));
             }},
            {"iccid",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::iccid, valueOf(SettingId::iccid, "8970101234567"));
             }},
            {"sensors",
             [](DeviceEmulator& d) {
                 // The onewire check in kFullProfile asks for count = 3 and must fail on this
                 // list.
                 d.setValue(SettingId::oneWireTemperatures,
                            valueOf(SettingId::oneWireTemperatures,
                                    "215,-2000,-2000,-2000,-2000,-2000,-2000,-2000,-2000,-2000"));
             }},
            {"modbus",
             [](DeviceEmulator& d) {
                 d.setValue(SettingId::extModbusValues, QByteArray(80, '\0'));
             }},
        };
        QStringList ports;
        for (int i = 0; i < faults.size(); ++i) {
            faults.at(i).apply(addDevice(RXC_R2, i));
            ports << port(i);
        }
        ProvisionOptions options;
        // Only a test profile is given, with no settings profile, so the plan runs checks alone.
        options.testProfile = writeFile("line.ini", kFullProfile);
        options.station = QStringLiteral("Линия 2");
        QStringList problems;
        const ProvisionPlan plan = ProvisionPlan::load(options, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // Without settings, no device may store a settings block. That is checked for each device
        // at 846.
        QVERIFY(plan.hasTests() && !plan.hasSettings());

        JournalLocation where;
        where.path = m_dir.filePath("tests.sqlite");
        Journal journal(where, QString());
        const Run run = runLine(plan, journal, ports);
        QCOMPARE(run.results.size(), faults.size());
        QCOMPARE(journal.finish().pending, 0);

        for (int i = 0; i < faults.size(); ++i) {
            const QString failing = QLatin1String(faults.at(i).failing);
            const DeviceStatus status = run.results.value(port(i));
            const JournalRecord record = run.records.value(port(i));
            QCOMPARE(record.kind, QStringLiteral("test-run"));
            QCOMPARE(record.profileName, QStringLiteral("line.ini"));
            QCOMPARE(m_devices[size_t(i)]->settingsBlocksStored(), 0);
            const QHash<QString, bool> passed = passedByName(record);
            // All nine checks run on every device, even after one has failed.
            QCOMPARE(passed.size(), 9);
            // A failing name of "" matches no check, so the first device needs every check to
            // pass.
            for (auto it = passed.constBegin(); it != passed.constEnd(); ++it)
                QVERIFY2(it.value() == (it.key() != failing),
                         qPrintable(
                             QStringLiteral("%1 on the device failing %2").arg(it.key(), failing)));
            if (failing.isEmpty()) {
                QVERIFY2(status.outcome == JournalOutcome::Succeeded, qPrintable(status.message));
                QCOMPARE(record.steps.last().name, QStringLiteral("test"));
                QCOMPARE(record.steps.last().detail, QStringLiteral("9 of 9 checks passed"));
            } else {
                QCOMPARE(status.outcome, JournalOutcome::Failed);
                // One fault per device leaves eight of nine passed. The message names the failing
                // check first.
                QVERIFY2(status.message.startsWith(
                             QStringLiteral("8 of 9 checks passed; %1: ").arg(failing)),
                         qPrintable(status.message));
            }
        }
        // What the failures say.
        QCOMPARE(run.results.value(port(2)).message,
                 QStringLiteral("8 of 9 checks passed; signal: -112.5 dBm, expected at least "
                                "-110 dBm"));
        QCOMPARE(run.results.value(port(1)).message,
                 QStringLiteral("8 of 9 checks passed; network: searching, expected registered "
                                "within 1 s"));
        // Only device 1 has a network fault. Registration must actually have been requested from
        // it, and device 9, the modbus one, must have been polled.
        QVERIFY(m_devices[1]->commandsReceived().contains(SI_CMD_NET_REGISTER));
        QVERIFY(m_devices[9]->commandsReceived().contains(SI_CMD_MODBUS_POLL));

        QString error;
        const auto store = JournalStore::open(where, QString(), &error);
        QVERIFY2(store, qPrintable(error));
        const QList<JournalRecord> stored = store->records({}, &error);
        QCOMPARE(stored.size(), faults.size());
        // Details read back from the store must equal what deviceFinished carried, matched through
        // the port kept in them.
        for (const JournalRecord& record : stored)
            QCOMPARE(record.details,
                     run.records.value(record.details.value("port").toString()).details);
    }

    // provision --test: the settings are written, then the checks run; one record tells both.
    void provisionThenTest()
    {
        addDevice(RXC_R2, 0);
        // 3000 is below the battery min of 3300 in the test profile, so only device 1 fails.
        addDevice(RXC_R2, 1).setValue(SettingId::batteryVoltage,
                                      valueOf(SettingId::batteryVoltage, "3000"));
        SettingsImage image{};
        applySettingDefaults(image);
        qstrcpy(image.apn, "line.apn");
        ProvisionOptions options;
        options.profile =
            writeFile("rxc.tlsf", SettingsFile::encode(RXC_R2, packDeviceSettings(image, RXC_R2)));
        options.testProfile = writeFile("battery.ini", "model = 63\n[battery]\ncheck = range\n"
                                                       "field = batteryVoltage\nmin = 3300\n");
        QStringList problems;
        const ProvisionPlan plan = ProvisionPlan::load(options, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        JournalLocation where;
        where.path = m_dir.filePath("provision.sqlite");
        Journal journal(where, QString());
        const Run run = runLine(plan, journal, {port(0), port(1)});
        journal.finish();
        for (int i = 0; i < 2; ++i) {
            const JournalRecord record = run.records.value(port(i));
            QCOMPARE(record.kind, QStringLiteral("provision"));
            QCOMPARE(record.details.value("testProfile").toString(), QStringLiteral("battery.ini"));
            // The check runs after the write and verify steps, so even the failing device has
            // stored its block.
            QCOMPARE(m_devices[size_t(i)]->settingsBlocksStored(), 1);
            QStringList steps;
            for (const JournalStep& step : record.steps)
                steps << step.name;
            // The test step comes after the six provisioning steps, all in one record.
            QCOMPARE(steps.join(' '),
                     QStringLiteral("connect identity read apply write verify test"));
        }
        QCOMPARE(run.results.value(port(0)).outcome, JournalOutcome::Succeeded);
        QCOMPARE(run.results.value(port(1)).outcome, JournalOutcome::Failed);
        QCOMPARE(
            run.results.value(port(1)).message,
            QStringLiteral("0 of 1 checks passed; battery: 3000 mV, expected at least 3300 mV"));
    }

    void planRefusals_data()
    {
        QTest::addColumn<QByteArray>("tests");
        QTest::addColumn<QString>("problem");
        QTest::newRow("another model")
            << QByteArray("model = 32\n[imei]\ncheck = imei\n")
            << "p.ini: the test profile is for Tarn RX-A, the settings profile for Tarn RX-C r2";
        QTest::newRow("line of the problem")
            << QByteArray("model = 63\n[imei]\ncheck = imei\nwithin = 3\n")
            << "p.ini:4: [imei]: a imei check has no key \"within\"";
    }
    void planRefusals()
    {
        QFETCH(QByteArray, tests);
        QFETCH(QString, problem);
        SettingsImage image{};
        applySettingDefaults(image);
        ProvisionOptions options;
        options.profile =
            writeFile("p.tlsf", SettingsFile::encode(RXC_R2, packDeviceSettings(image, RXC_R2)));
        options.testProfile = writeFile("p.ini", tests);
        QStringList problems;
        ProvisionPlan::load(options, &problems);
        QCOMPARE(problems.value(0), problem);
    }

    void valuesNeedASettingsProfile()
    {
        ProvisionOptions options;
        // A test profile on its own is valid. Adding a --set value without a settings profile is
        // what gets refused.
        options.testProfile = writeFile("t.ini", "model = 63\n[imei]\ncheck = imei\n");
        options.sets << QStringLiteral("apn=x");
        QStringList problems;
        ProvisionPlan::load(options, &problems);
        QCOMPARE(problems.value(0), QStringLiteral("values for the settings (--set, --per-device, "
                                                   "--require-row) need a settings profile"));
    }
};

QTEST_MAIN(TestTestRun)
#include "tst_testrun.moc"
