// The run log in the state folder, what goes to the terminal, secret masking and the report.
#include "appconfig.h"
#include "diagnosticreport.h"
#include "logmasker.h"
#include "logrouter.h"
#include "runlog.h"
#include "settingssaver.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

// Category used by the routing test, which forces its debug level on.
Q_LOGGING_CATEGORY(lcTest, "tarn.test")

QString readAll(const QString& path)
{
    QFile file(path);
    // An absent or unreadable file yields an empty string, so the content checks fail rather than
    // abort.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sets an environment variable for one scope, putting back what was there.
class ScopedEnv
{
public:
    // A null value unsets the variable, while an empty but non-null value sets it to empty; the
    // state-folder rows rely on that difference.
    ScopedEnv(const char* name, const QByteArray& value)
        : name(name), had(qEnvironmentVariableIsSet(name)), old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the earlier state exactly, including leaving the variable unset when it was unset
    // before.
    ~ScopedEnv()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    bool had;
    QByteArray old;
};

// A terminal stand-in: a temporary FILE whose text can be read back.
class Terminal
{
public:
    // std::tmpfile gives an anonymous file that is removed when closed; the log router writes its
    // terminal output there.
    Terminal() : file(std::tmpfile()) {}
    ~Terminal() { std::fclose(file); }
    FILE* stream() const { return file; }
    QString text() const
    {
        // Flushing and rewinding before the read makes everything written so far visible from the
        // start of the file.
        std::fflush(file);
        std::rewind(file);
        QByteArray bytes;
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, int(count));
        return QString::fromLocal8Bit(bytes);
    }

private:
    FILE* file;
};

} // namespace

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void stateFolderFollowsXdgStateHome_data();
    void stateFolderFollowsXdgStateHome();
    void runLogKeepsTheNewestRuns();
    void runLogStaysWithinItsLimit();
    void masksSecrets_data();
    void masksSecrets();
    void secretsOnceKnownStayMasked();
    void secretSourceAskedAtMostOnceInAWhile();
    void secretSourceAskedOnItsOwnThreadOnly();
    void terminalGetsDebugLinesOnlyWhenAsked_data();
    void terminalGetsDebugLinesOnlyWhenAsked();
    void userLoggingRulesMeanVerbose();
    void reportHoldsWhatSupportNeeds();
    void reportConfigurationWithoutSecrets();
    void reportOfAMissingOrDamagedConfiguration();
};

// An unset, empty or relative XDG_STATE_HOME falls back to ~/.local/state; only an absolute path
// is used, with the program folder appended.
void TestDiagnostics::stateFolderFollowsXdgStateHome_data()
{
    QTest::addColumn<QByteArray>("xdgStateHome");
    QTest::addColumn<QString>("folder");
    const QString home = QDir::homePath();
    QTest::newRow("unset") << QByteArray() << home + "/.local/state/tarn-configurator";
    QTest::newRow("empty") << QByteArray("") << home + "/.local/state/tarn-configurator";
    QTest::newRow("relative (ignored)")
        << QByteArray("state") << home + "/.local/state/tarn-configurator";
    QTest::newRow("absolute") << QByteArray("/srv/st") << "/srv/st/tarn-configurator";
}

void TestDiagnostics::stateFolderFollowsXdgStateHome()
{
    QFETCH(QByteArray, xdgStateHome);
    QFETCH(QString, folder);
    ScopedEnv env("XDG_STATE_HOME", xdgStateHome);
    QCOMPARE(RunLog::defaultFolder(), folder);
}

// Seven runs with a keep count of 3 leave only runs 4, 5 and 6, and run 6 lists its predecessors
// newest first: 5, then 4.
void TestDiagnostics::runLogKeepsTheNewestRuns()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("state/tarn-configurator");
    QStringList paths;
    for (int run = 0; run < 7; ++run) {
        // Each iteration creates a new run whose RunLog is destroyed at the end of the loop body,
        // before the next run starts.
        RunLog log(folder, RunLog::kMaxBytes, 3);
        QVERIFY(log.isOpen());
        log.write(QStringLiteral("run %1").arg(run));
        paths << log.path();
        QTest::qWait(2); // distinct start times
        if (run == 6)
            QCOMPARE(log.previousRuns(), (QStringList{paths.at(5), paths.at(4)}));
    }
    const QStringList kept = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(readAll(paths.last()), QStringLiteral("run 6\n"));
    // Run 3 is the newest run that pruning must have removed.
    QVERIFY(!QFile::exists(paths.at(3)));
    // The user's own files: nobody else reads device identities and paths in them.
    QCOMPARE(QFile::permissions(paths.last()) & 0x0077, QFileDevice::Permissions());
    // In Qt's permission flags, 0x0077 selects the group and other bits; neither the newest file
    // nor its folder may have any of them.
    QCOMPARE(int(QFile::permissions(folder) & 0x0077), 0);
}

// Each line is 24 bytes with its newline, so 500 lines come to 12000 bytes against a 4096-byte
// cap. The oldest lines must be dropped, with a note at the top and the newest line intact.
void TestDiagnostics::runLogStaysWithinItsLimit()
{
    QTemporaryDir dir;
    constexpr qint64 limit = 4096;
    RunLog log(dir.path(), limit);
    for (int i = 0; i < 500; ++i)
        log.write(QStringLiteral("line %1 of a long run").arg(i, 4, 10, QLatin1Char('0')));
    const QString text = readAll(log.path());
    QVERIFY(QFileInfo(log.path()).size() <= limit);
    QVERIFY(text.startsWith("[earlier lines of this run dropped"));
    QVERIFY(text.endsWith("line 0499 of a long run\n"));
    QVERIFY(!text.contains("line 0000"));
    // Whole lines only after the note.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts).mid(1))
        QVERIFY2(line.startsWith("line ") && line.endsWith(" of a long run"), qPrintable(line));
}

void TestDiagnostics::masksSecrets_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    QTest::newRow("value in clear") << "login tarn@host:22 with s3cret-pw"
                                    << "login tarn@host:22 with ********";
    // The rows named for packet bytes and hex check that the registered secret is also caught in
    // those written forms while the surrounding bytes stay visible.
    QTest::newRow("value as packet bytes") << "Sent: 5a 01 73 33 63 72 65 74 2d 70 77 00"
                                           << "Sent: 5a 01 ******** 00";
    QTest::newRow("value as hex") << "value 7333637265742d7077"
                                  << "value ********";
    // A value after a password-like key is masked even though it was never registered, whether
    // joined by "=", ":" or quoted.
    QTest::newRow("named password") << "mqttPassword = hunter"
                                    << "mqttPassword = ********";
    QTest::newRow("named pwd") << "pwd:ab"
                               << "pwd:********";
    QTest::newRow("quoted") << "Password: \"a b\" sent"
                            << "Password: ******** sent";
    QTest::newRow("no secret") << "Device connected"
                               << "Device connected";
    // "12" is registered too but is too short, so it stays visible where it appears in clear.
    QTest::newRow("short value left") << "id 12 ok"
                                      << "id 12 ok";
}

void TestDiagnostics::masksSecrets()
{
    QFETCH(QString, line);
    QFETCH(QString, masked);
    LogMasker masker;
    masker.addSecret(QStringLiteral("s3cret-pw"));
    masker.addSecret(QStringLiteral("12")); // too short to mask everywhere
    QCOMPARE(masker.mask(line), masked);
}

// With a zero argument the source is consulted again by the second mask call, since second-pass
// gets masked there, yet first-pass stays masked after the source stops returning it.
void TestDiagnostics::secretsOnceKnownStayMasked()
{
    LogMasker masker(0);
    QStringList current{QStringLiteral("first-pass")};
    masker.setSecretSource([&current] { return current; });
    QCOMPARE(masker.mask("a first-pass"), QStringLiteral("a ********"));
    current = QStringList{QStringLiteral("second-pass")};
    QCOMPARE(masker.mask("first-pass then second-pass"), QStringLiteral("******** then ********"));
}

// With 60000, a hundred mask calls in quick succession consult the source only once.
void TestDiagnostics::secretSourceAskedAtMostOnceInAWhile()
{
    LogMasker masker(60000);
    int calls = 0;
    masker.setSecretSource([&calls] {
        ++calls;
        return QStringList{QStringLiteral("once-known")};
    });
    for (int i = 0; i < 100; ++i)
        QCOMPARE(masker.mask("once-known"), QStringLiteral("********"));
    QCOMPARE(calls, 1);
}

// A mask call on a worker thread must not call the source, so the worker's line comes back
// unmasked. The first call on the masker's own thread asks the source, and that value then holds
// for lines from any thread.
void TestDiagnostics::secretSourceAskedOnItsOwnThreadOnly()
{
    LogMasker masker(0);
    QAtomicInt calls = 0;
    masker.setSecretSource([&calls] {
        calls.fetchAndAddOrdered(1);
        return QStringList{QStringLiteral("gui-secret")};
    });
    QString fromWorker;
    QThread* worker = QThread::create([&] { fromWorker = masker.mask("gui-secret"); });
    worker->start();
    QVERIFY(worker->wait(5000));
    // wait() returned true, so the thread has finished and can be deleted.
    delete worker;
    QCOMPARE(calls.loadAcquire(), 0);
    QCOMPARE(fromWorker, QStringLiteral("gui-secret"));
    // Once asked on its thread, the value is masked for lines from every thread.
    QCOMPARE(masker.mask("gui-secret"), QStringLiteral("********"));
    QCOMPARE(calls.loadAcquire(), 1);
}

void TestDiagnostics::terminalGetsDebugLinesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::newRow("quiet") << false;
    QTest::newRow("--verbose") << true;
}

// Whatever the policy, the file gets every level, masked and with a timestamp, level letter and
// category. The terminal gets warnings always, but debug and info lines only when terminalDebug is
// set.
void TestDiagnostics::terminalGetsDebugLinesOnlyWhenAsked()
{
    QFETCH(bool, verbose);
    QTemporaryDir dir;
    RunLog log(dir.path());
    LogMasker masker;
    masker.addSecret(QStringLiteral("pa55word"));
    Terminal terminal;
    LogRouter::Policy policy;
    policy.terminalDebug = verbose;
    // The test runner turns debug lines off; a program run has them on.
    const_cast<QLoggingCategory&>(lcTest()).setEnabled(QtDebugMsg, true);
    {
        LogRouter router(&log, &masker, policy, terminal.stream());
        router.install();
        qCDebug(lcTest) << "Device found";
        qCInfo(lcTest) << "started";
        qCWarning(lcTest) << "cannot write /tmp/x with pa55word";
    }
    qCDebug(lcTest) << "after the router"; // back to the test's own handler

    const QString file = readAll(log.path());
    // The expected form is a date, a time with milliseconds, the level letter, the category and
    // then the message, matched as a whole line.
    QVERIFY2(file.contains(QRegularExpression(
                 R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} D tarn\.test: Device found$)",
                 QRegularExpression::MultilineOption)),
             qPrintable(file));
    QVERIFY(file.contains("I tarn.test: started"));
    QVERIFY(file.contains("W tarn.test: cannot write /tmp/x with ********"));
    QVERIFY(!file.contains("pa55word"));
    QVERIFY(!file.contains("after the router"));

    const QString shown = terminal.text();
    QVERIFY(shown.contains("cannot write /tmp/x with ********"));
    QVERIFY(!shown.contains("pa55word"));
    QCOMPARE(shown.contains("Device found"), verbose);
    QCOMPARE(shown.contains("started"), verbose);
}

// With QT_LOGGING_RULES unset, the verbose flag alone decides; a rules value like the one set
// below turns terminal debug on without it.
void TestDiagnostics::userLoggingRulesMeanVerbose()
{
    {
        ScopedEnv rules("QT_LOGGING_RULES", QByteArray());
        QVERIFY(!LogRouter::policyFor(false).terminalDebug);
        QVERIFY(LogRouter::policyFor(true).terminalDebug);
    }
    ScopedEnv rules("QT_LOGGING_RULES", "tarn.link.debug=true");
    QVERIFY(LogRouter::policyFor(false).terminalDebug);
}

void TestDiagnostics::reportHoldsWhatSupportNeeds()
{
    QTemporaryDir dir;
    const QString previous = dir.filePath("tarn-configurator-20260101-100000-000-1.log");
    {
        QFile file(previous);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 KiB of filler followed by a final line: the report keeps only the last 256 KiB, so
        // the final line survives while the whole report stays under 300 KiB.
        file.write(QByteArray(300 * 1024, 'x') + "\nlast line of the run before\n");
    }
    const QString current = dir.filePath("current.log");
    {
        QFile file(current);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2026-12-13 10:00:00.000 D tarn.link: Device connected\n");
    }
    SettingsSaver config(dir.filePath("settings.cfg"));
    config.setValue(QStringLiteral("firmwareDir"), QStringLiteral("/home/eng/fw"));
    QVERIFY(config.save());

    DiagnosticReport::Inputs inputs;
    inputs.programName = QStringLiteral("tarn-configurator");
    inputs.windowFacts << QStringLiteral("Connection: RX-C, /dev/ttyACM0");
    // The activity log holds a registered secret typed by mistake; the report must show it masked
    // in place.
    inputs.activityLog = QStringLiteral("2026-12-13 10:00:01  Connected RX-C\n"
                                        "2026-12-13 10:00:02  typed mqtt-secret by mistake\n");
    inputs.configPath = dir.filePath("settings.cfg");
    inputs.currentLog = current;
    inputs.previousLogs = QStringList{previous};
    inputs.secrets = QStringList{QStringLiteral("mqtt-secret")};
    const QString report = DiagnosticReport::build(inputs);

    // Each expected piece names one part of the report: versions, system facts, serial ports,
    // window facts, activity, configuration, the current log and the cut previous log.
    for (const QString& expected :
         {QStringLiteral("tarn-configurator %1").arg(appVersion),
          QStringLiteral("Qt %1 (built with %2)").arg(qVersion(), QT_VERSION_STR),
          QStringLiteral("System: "), QStringLiteral("Kernel: "), QStringLiteral("User: "),
          QStringLiteral("Device access rule: "), QStringLiteral("== Serial ports =="),
          QStringLiteral("Connection: RX-C, /dev/ttyACM0"), QStringLiteral("Connected RX-C"),
          QStringLiteral("firmwareDir = /home/eng/fw"),
          QStringLiteral("D tarn.link: Device connected"),
          QStringLiteral("(only the last 256 KiB)"), QStringLiteral("last line of the run before")})
        QVERIFY2(report.contains(expected), qPrintable(expected));
    QVERIFY(!report.contains("mqtt-secret"));
    QVERIFY(report.contains("typed ******** by mistake"));
    // The earlier run is cut to its tail.
    QVERIFY(report.size() < 300 * 1024);
}

// Keys named like passwords are masked, other string values are shown as they are, and byte values
// are shown only by their length.
void TestDiagnostics::reportConfigurationWithoutSecrets()
{
    QTemporaryDir dir;
    SettingsSaver config(dir.filePath("settings.cfg"));
    config.setValue(QStringLiteral("fileServerLogin"), QStringLiteral("tarn@files:22"));
    config.setValue(QStringLiteral("fileServerPassword"), QStringLiteral("Zq9-files"));
    config.setValue(QStringLiteral("settingsDir"), QStringLiteral("/home/eng/settings"));
    config.setValue(QStringLiteral("blob"), QByteArray("\x01\x02\x03", 3));
    QVERIFY(config.save());
    const QString section = DiagnosticReport::configSection(dir.filePath("settings.cfg"));
    QVERIFY2(section.contains("fileServerLogin = tarn@files:22"), qPrintable(section));
    QVERIFY(section.contains("fileServerPassword = ********"));
    QVERIFY(section.contains("settingsDir = /home/eng/settings"));
    QVERIFY(section.contains("blob = (3 bytes)"));
    QVERIFY(!section.contains("Zq9-files"));
}

// A missing file and a file that is not in the settings format end the section with different
// closing texts.
void TestDiagnostics::reportOfAMissingOrDamagedConfiguration()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    QVERIFY(DiagnosticReport::configSection(path).endsWith(": not present\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Long enough to be read as a file, but not in the settings format.
    file.write("not a configuration file at all, but long enough to be read");
    file.close();
    QVERIFY(DiagnosticReport::configSection(path).endsWith(
        ": could not be read (damaged or foreign)\n"));
}

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
