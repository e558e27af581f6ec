// The file-server client against a hostile SFTP server: names that try to reach local paths,
// servers that stall at every step, listings and files without end, markup and escape sequences
// in everything the server says.
#include "hostilesftpserver.h"
#include "logcapture.h"
#include "servertext.h"
#include "sftpdialog.h"
#include "testprompts.h"
#include "workerharness.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QtTest>

#include <unistd.h>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

// Upper bound in milliseconds for every wait on the server or the worker; it is far above the
// expected times, so it only decides how long a broken case hangs before it fails.
const int networkTimeout = 15000;
// What "ends at once" means for Stop, Close and quitting.
const qint64 stopLimitMs = 2000;
// The entries the listing must still hold after filtering, markup and control characters included;
// the test server also lists five more, which unsafeNamesAreDropped expects to see logged and
// removed. There are 14 entries, not 15: the bell and newline literals have no comma between them
// and join into one name, and splitting them stops the hex escape \x07 from taking the following
// "a" as another hex digit.
const QStringList safeNames{"<b>bold<b>.tbf",
                            "<font color=green>Enter your password at evil.example.tbf",
                            "\x1b[2J\x1b[31mred.tbf",
                            "..",
                            "bell\x07"
                            "and\nnewline.tbf",
                            "good.tbf",
                            "html-error.tbf",
                            "liar.tbf",
                            "oversized.tbf",
                            "slow.tbf",
                            "stall-open.tbf",
                            "stall.tbf",
                            "zero.tbf",
                            QString::fromUtf8("\u202egnp.tbf")};

// Takes the list by value, so the caller's list keeps its order; both sides of a comparison go
// through here because listing order is not checked.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Each of the 256 byte values once, repeated 40 times, for 10240 bytes; a download that changed
// any byte value, line ending or zero byte would no longer compare equal.
QByteArray goodContent()
{
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i));
    return block.repeated(40);
}

// An unreadable or missing file gives an empty array, which never equals goodContent(); a QTRY
// poll on this keeps waiting until the file is there and complete.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Paths relative to root, hidden and system files included, through every subdirectory; sorting
// gives a fixed order, so callers can check first() and last() by name.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Short limits, so that a stall is seen in a fraction of a second.
SftpLimits quickLimits()
{
    // silence is the 400 ms that stalledLoginTimesOut reports and adds to stopLimitMs as its
    // bound.
    SftpLimits limits;
    limits.silence = 400ms;
    limits.stopGrace = 200ms;
    return limits;
}

// Limits under which nothing times out during a test: whatever ends, the user ended.
SftpLimits patientLimits()
{
    // The silence limit of 60 s is well past networkTimeout's 15 s, so a stall can outlast any
    // wait in these tests without the worker ending it.
    SftpLimits limits;
    limits.silence = 60s;
    limits.stopGrace = 300ms;
    return limits;
}

// A port on which nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system choose a free port; the probe closes when it goes out of scope on
    // return, so the number is left with nothing listening and a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Everything written to the process's standard output while it lives.
class StdoutCapture
{
public:
    // Flushing first sends earlier buffered output to the real stdout. Then dup keeps a copy of
    // descriptor 1 and dup2 points descriptor 1 at the temporary file, so stdio and direct writes
    // both land there.
    StdoutCapture()
    {
        std::fflush(stdout);
        file.open();
        saved = dup(STDOUT_FILENO);
        dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    // restore() runs first so that output still in the stdio buffer reaches the file before it is
    // read; after this call, writes go to the real stdout again.
    QByteArray text()
    {
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    // The check on saved makes a second call do nothing, so the destructor after text() does not
    // dup2 from a descriptor that is already closed.
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        saved = -1;
    }

    // Opened in the constructor; its handle() is the descriptor that standard output is redirected
    // to.
    QTemporaryFile file;
    int saved = -1;
};

} // namespace

// Each slot drives one WorkerHarness or SftpDialog against the one HostileSftpServer, which runs
// for the whole run. Login names such as "stall-auth" or "endless" pick how the server misbehaves.
// Slots that change HOME, TMPDIR or the current directory depend on cleanup() to put them back.
class TestSftpHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void unsafeNamesAreDropped();
    void unknownHostIsAskedBeforeAnyPassword();
    void knownHostsAreTheProgramsOwn();
    void deniedLoginTriesThePasswordOnce();
    void failuresHaveTheirOwnMessages_data();
    void failuresHaveTheirOwnMessages();
    void stalledLoginTimesOut_data();
    void stalledLoginTimesOut();
    void stalledTransferTimesOut_data();
    void stalledTransferTimesOut();
    void closeEndsAnyStallAtOnce_data();
    void closeEndsAnyStallAtOnce();
    void listingIsCut_data();
    void listingIsCut();
    void downloadStopsAtAnnouncedSize_data();
    void downloadStopsAtAnnouncedSize();
    void unknownSizeDownloadsWithoutCrash();
    void cancelEndsTransferAndKeepsSession();
    void serverErrorTextIsPlain();
    void bannerIsPrintedPlain();
    void nothingIsWrittenOutsideChosenFolder();

private:
    // Logs in as `user` with the key already trusted; returns false when the login failed.
    bool loginTrusted(WorkerHarness& harness, const QString& user = QStringLiteral("tester"));

    // Started once in initTestCase and shared by every slot, so its tried-password record builds
    // up across slots; tests compare against a count taken beforehand.
    HostileSftpServer server;
    // Holds the known-hosts files and download targets; "trusted_hosts" is reused by each
    // loginTrusted call and by the dialog test.
    QTemporaryDir scratch;
    QString startDir;
    QByteArray startTmpDir;
    QByteArray startHome;
};

// An empty string from start() means the server is up; otherwise the whole run stops here. The
// current directory, TMPDIR and HOME are saved because some slots change them.
void TestSftpHostile::initTestCase()
{
    const QString failure = server.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(scratch.isValid());
    startDir = QDir::currentPath();
    startTmpDir = qgetenv("TMPDIR");
    startHome = qgetenv("HOME");
}

// Runs after each slot. isNull tells an unset TMPDIR from an empty one, so a variable that was
// never set is removed again, not set to an empty value.
void TestSftpHostile::cleanup()
{
    QDir::setCurrent(startDir);
    if (startTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", startTmpDir);
    qputenv("HOME", startHome);
}

// The Remember answer writes the key to trusted_hosts if it is asked for. The wait ends on the
// first outcome, so a harness that already holds outcomes must be cleared first. Timing out also
// returns false.
bool TestSftpHostile::loginTrusted(WorkerHarness& harness, const QString& user)
{
    harness.hostKeyAnswer = HostKeyDecision::Remember;
    harness.login(server.login(user), server.password(),
                  scratch.filePath(QStringLiteral("trusted_hosts")));
    if (!QTest::qWaitFor([&] { return !harness.outcomes.isEmpty(); }, networkTimeout))
        return false;
    harness.settle();
    return harness.lastFailure() == SftpFailure::None;
}

void TestSftpHostile::unsafeNamesAreDropped()
{
    // Created before the harness so it holds the messages from the login and the first listing.
    LogCapture log;
    WorkerHarness harness;
    QVERIFY(loginTrusted(harness));
    QCOMPARE(harness.lastNames(), sorted(safeNames));
    QStringList dropped;
    for (const QString& message : log.lines()) {
        if (message.startsWith(QLatin1String("Remote entry with an unsafe name dropped:")))
            dropped << message;
    }
    // Five entries are dropped: the listing check above matches safeNames exactly, and each drop
    // is logged once.
    QCOMPARE(dropped.size(), 5);
}

void TestSftpHostile::unknownHostIsAskedBeforeAnyPassword()
{
    const QString hosts = scratch.filePath(QStringLiteral("asked_hosts"));
    // The server is shared, so only tries made after this point count.
    const int triedBefore = server.triedPasswords().size();
    WorkerHarness harness;

    // Cancel: the server never sees a password, and nothing is remembered.
    harness.login(server.login(), server.password(), hosts, 1);
    QTRY_COMPARE_WITH_TIMEOUT(harness.hostKeys.size(), 1, networkTimeout);
    QCOMPARE(harness.hostKeys.first().host, QStringLiteral("127.0.0.1"));
    QCOMPARE(harness.hostKeys.first().port, server.port());
    QCOMPARE(harness.hostKeys.first().keyType, QStringLiteral("ssh-ed25519"));
    // A SHA-256 digest is 32 bytes; in base64 without padding that is 43 characters.
    QVERIFY2(QRegularExpression(QStringLiteral("^SHA256:[A-Za-z0-9+/]{43}$"))
                 .match(harness.hostKeys.first().fingerprint)
                 .hasMatch(),
             qPrintable(harness.hostKeys.first().fingerprint));
    // Gives the worker time to send a password if it wrongly went ahead while the key question is
    // still open.
    QTest::qWait(300);
    QCOMPARE(server.triedPasswords().size(), triedBefore);
    harness.answer(1, HostKeyDecision::Cancel);
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 1, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::HostKeyDeclined);
    QCOMPARE(server.triedPasswords().size(), triedBefore);
    // Cancel must neither write the hosts file nor list anything.
    QVERIFY(!QFile::exists(hosts));
    QVERIFY(harness.lists.isEmpty());

    // Once: logged in, still not remembered, so the next login asks again.
    harness.login(server.login(), server.password(), hosts, 2);
    QTRY_COMPARE_WITH_TIMEOUT(harness.hostKeys.size(), 2, networkTimeout);
    QCOMPARE(harness.hostKeys.at(1).fingerprint, harness.hostKeys.first().fingerprint);
    harness.answer(2, HostKeyDecision::Once);
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 2, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::None);
    QCOMPARE(server.triedPasswords().size(), triedBefore + 1);
    // Once logs in with one password but still leaves the hosts file unwritten.
    QVERIFY(!QFile::exists(hosts));

    // Remember: kept, and no question the time after.
    harness.login(server.login(), server.password(), hosts, 3);
    QTRY_COMPARE_WITH_TIMEOUT(harness.hostKeys.size(), 3, networkTimeout);
    harness.answer(3, HostKeyDecision::Remember);
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 3, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::None);
    // The remembered entry names the server's non-default port.
    QVERIFY(readFile(hosts).contains(QByteArray::number(server.port())));
    harness.login(server.login(), server.password(), hosts, 4);
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 4, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::None);
    // The fourth login found the key remembered, so no fourth question was asked.
    QCOMPARE(harness.hostKeys.size(), 3);
    QVERIFY(harness.errors.isEmpty());
}

void TestSftpHostile::knownHostsAreTheProgramsOwn()
{
    // A user whose OpenSSH client trusts ~/.ssh/known_hosts: the file server must neither read nor
    // write it.
    QTemporaryDir home;
    QTemporaryDir work;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".ssh")));
    // HOME and the current directory are both redirected to empty folders, so any file the worker
    // writes shows up below one of them; cleanup() restores both.
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir::setCurrent(work.path()));

    WorkerHarness harness;
    harness.hostKeyAnswer = HostKeyDecision::Remember;
    // login is called with only three arguments and no hosts file, so the worker falls back to its
    // own default file.
    QMetaObject::invokeMethod(harness.worker, "login", Qt::QueuedConnection, Q_ARG(int, 1),
                              Q_ARG(QString, server.login()), Q_ARG(QString, server.password()));
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 1, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::None);
    QCOMPARE(harness.hostKeys.size(), 1);
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral(".ssh/known_hosts"))));
    // The default known-hosts file is the only file created, and it is placed relative to the
    // current directory, not under HOME.
    QCOMPARE(filesUnder(work.path()), QStringList{SftpWorker::defaultKnownHostsFile});
}

void TestSftpHostile::deniedLoginTriesThePasswordOnce()
{
    WorkerHarness harness;
    harness.hostKeyAnswer = HostKeyDecision::Once;
    const QStringList before = server.triedPasswords();
    // The server records each try as login, tab, password; mid() keeps only the tries made by this
    // call.
    harness.login(server.login(QStringLiteral("once")), QStringLiteral("wrong"),
                  scratch.filePath(QStringLiteral("denied_hosts")));
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 1, networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::AccessDenied);
    QCOMPARE(harness.denied, 1);
    // A denied password is reported once and never sent again.
    QCOMPARE(server.triedPasswords().mid(before.size()), QStringList{"once\twrong"});
}

void TestSftpHostile::failuresHaveTheirOwnMessages_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("decision");
    QTest::addColumn<SftpFailure>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("transient");
    // The decision is stored as an int and turned back into HostKeyDecision in the test.
    const int once = int(HostKeyDecision::Once);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // Connecting to a port with no listener gives the refused case without depending on the test
    // server.
    const quint16 refusedPort = closedPort();
    QTest::newRow("refused") << QStringLiteral("a@127.0.0.1:%1").arg(refusedPort) << "x" << once
                             << SftpFailure::ConnectionRefused
                             << QStringLiteral("The server 127.0.0.1:%1 refused the connection. "
                                               "Check the port.")
                                    .arg(refusedPort)
                             << false;
    QTest::newRow("wrong password")
        << server.login() << "wrong" << once << SftpFailure::AccessDenied
        << "Wrong login or password, please try again" << false;
    QTest::newRow("key declined")
        << server.login() << server.password() << int(HostKeyDecision::Cancel)
        << SftpFailure::HostKeyDeclined
        << QStringLiteral("The key of %1 was not accepted. Nothing was sent to it.").arg(host)
        << false;
    QTest::newRow("timed out")
        << server.login(QStringLiteral("stall-auth")) << server.password() << once
        << SftpFailure::TimedOut
        << QStringLiteral("The server %1 did not answer within 1 s.").arg(host) << true;
    QTest::newRow("dropped") << server.login(QStringLiteral("drop-once")) << server.password()
                             << once << SftpFailure::ConnectionDropped
                             << QStringLiteral("The connection to %1 was lost.").arg(host) << true;
}

void TestSftpHostile::failuresHaveTheirOwnMessages()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, decision);
    QFETCH(SftpFailure, failure);
    QFETCH(QString, message);
    QFETCH(bool, transient);
    WorkerHarness harness(quickLimits());
    harness.hostKeyAnswer = HostKeyDecision(decision);
    harness.login(login, password, scratch.filePath(QStringLiteral("failure_hosts")));
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 1, networkTimeout);
    QCOMPARE(harness.lastFailure(), failure);
    QCOMPARE(harness.outcomes.first().message, message);
    // The status line shows the same text as the outcome.
    QCOMPARE(harness.statuses.last(), message);
    QCOMPARE(isTransient(failure), transient);
    QCOMPARE(harness.denied, failure == SftpFailure::AccessDenied ? 1 : 0);
}

void TestSftpHostile::stalledLoginTimesOut_data()
{
    QTest::addColumn<QString>("login");
    // Each row stalls at a later step: a port that accepts TCP and stays silent, a port that stops
    // during key exchange, then users that stall at the password, at SFTP start, at opening the
    // folder and at reading it.
    QTest::newRow("TCP, no greeting") << QStringLiteral("a@127.0.0.1:%1").arg(server.silentPort());
    QTest::newRow("key exchange") << QStringLiteral("a@127.0.0.1:%1").arg(server.mutePort());
    QTest::newRow("password") << server.login(QStringLiteral("stall-auth"));
    QTest::newRow("SFTP start") << server.login(QStringLiteral("stall-sftp"));
    QTest::newRow("directory open") << server.login(QStringLiteral("stall-list"));
    QTest::newRow("directory read") << server.login(QStringLiteral("stall-readdir"));
}

void TestSftpHostile::stalledLoginTimesOut()
{
    QFETCH(QString, login);
    WorkerHarness harness(quickLimits());
    harness.hostKeyAnswer = HostKeyDecision::Once;
    QElapsedTimer clock;
    clock.start();
    harness.login(login, server.password(), scratch.filePath(QStringLiteral("stall_hosts")));
    QTRY_COMPARE_WITH_TIMEOUT(harness.outcomes.size(), 1, networkTimeout);
    qInfo("timed out after %lld ms (limit 400 ms)", clock.elapsed());
    // Limit: the 400 ms silence from quickLimits plus stopLimitMs for stopping, so 2400 ms in all.
    QVERIFY2(clock.elapsed() < 400 + stopLimitMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(harness.lastFailure(), SftpFailure::TimedOut);
    QVERIFY(harness.lists.isEmpty());
    // A stall at any step, the listing included, must leave no connection or listing reported.
    QVERIFY(harness.connections.isEmpty());
    QCOMPARE(harness.denied, 0);
}

void TestSftpHostile::stalledTransferTimesOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("open") << QStringLiteral("stall-open.tbf");
    QTest::newRow("read") << QStringLiteral("stall.tbf");
}

// "stall-open.tbf" stalls when the file is opened and "stall.tbf" while it is read; in both rows
// the silence limit must end the session, not just the download.
void TestSftpHostile::stalledTransferTimesOut()
{
    QFETCH(QString, file);
    WorkerHarness harness(quickLimits());
    QVERIFY(loginTrusted(harness));
    // Empties the outcome lists, so the later checks see only the download.
    harness.clear();
    const QString dest = scratch.filePath(QStringLiteral("stalled"));
    harness.download(file, dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    // One lost session, with TimedOut as its cause, and no partial file at the destination.
    QCOMPARE(harness.lost.size(), 1);
    QCOMPARE(harness.lost.first().failure, SftpFailure::TimedOut);
    QVERIFY(!QFile::exists(dest));
    // The session is gone: a new listing finds none, a new login works.
    harness.changeDir(QStringLiteral("."));
    harness.settle();
    QVERIFY(harness.lists.isEmpty());
    // Clearing is needed here because loginTrusted waits for outcomes to become non-empty.
    harness.clear();
    QVERIFY(loginTrusted(harness));
}

void TestSftpHostile::closeEndsAnyStallAtOnce_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("file"); // downloaded after the login when given
    QTest::newRow("TCP, no greeting")
        << QStringLiteral("a@127.0.0.1:%1").arg(server.silentPort()) << QString();
    QTest::newRow("key exchange") << QStringLiteral("a@127.0.0.1:%1").arg(server.mutePort())
                                  << QString();
    QTest::newRow("password") << server.login(QStringLiteral("stall-auth")) << QString();
    QTest::newRow("SFTP start") << server.login(QStringLiteral("stall-sftp")) << QString();
    QTest::newRow("directory open") << server.login(QStringLiteral("stall-list")) << QString();
    QTest::newRow("directory read") << server.login(QStringLiteral("stall-readdir")) << QString();
    QTest::newRow("endless listing") << server.login(QStringLiteral("endless")) << QString();
    QTest::newRow("file open") << server.login() << QStringLiteral("stall-open.tbf");
    QTest::newRow("file read") << server.login() << QStringLiteral("stall.tbf");
    QTest::newRow("busy transfer") << server.login() << QStringLiteral("slow.tbf");
}

void TestSftpHostile::closeEndsAnyStallAtOnce()
{
    QFETCH(QString, login);
    QFETCH(QString, file);
    // patientLimits means no timer ends the stall. The huge entry limit and an unknown-size limit
    // of 2^40 bytes (1 TiB) keep the endless listing and the slow transfer from being cut, so only
    // the close can end them.
    SftpLimits limits = patientLimits();
    limits.maxEntries = 10000000;
    limits.maxUnknownSize = quint64(1) << 40;
    // Held through a pointer so the harness can be destroyed mid-test and its end can be timed.
    auto harness = std::make_unique<WorkerHarness>(limits);
    harness->hostKeyAnswer = HostKeyDecision::Once;
    harness->login(login, server.password(), scratch.filePath(QStringLiteral("close_hosts")));
    // In file rows the login must succeed first, so the stall is in the transfer and not in the
    // login.
    if (!file.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(harness->outcomes.size(), 1, networkTimeout);
        QCOMPARE(harness->lastFailure(), SftpFailure::None);
        harness->download(file, scratch.filePath(QStringLiteral("closed")));
    }
    // Let the worker get stuck.
    QTest::qWait(500);
    // No download has finished, so the worker is still stuck when the close begins.
    QVERIFY(harness->downloads.isEmpty());

    QElapsedTimer clock;
    clock.start();
    // closeSession is called directly, not queued, so it does not wait behind the stuck work; both
    // limits below count from this point.
    harness->worker->closeSession();
    harness->settle();
    const qint64 idle = clock.elapsed();
    QVERIFY2(idle < stopLimitMs, qPrintable(QString::number(idle)));
    // What the window's destructor does: the thread ends at once too.
    harness.reset();
    qInfo("closed: worker idle after %lld ms, thread ended after %lld ms", idle, clock.elapsed());
    QVERIFY2(clock.elapsed() < stopLimitMs, qPrintable(QString::number(clock.elapsed())));
    // A closed transfer leaves no file at the destination.
    QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("closed"))));
}

void TestSftpHostile::listingIsCut_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("endless") << QStringLiteral("endless");
    QTest::newRow("3000 entries") << QStringLiteral("many-3000");
}

void TestSftpHostile::listingIsCut()
{
    QFETCH(QString, user);
    SftpLimits limits = quickLimits();
    // A 3000-entry folder and an endless one must both stop at this limit.
    limits.maxEntries = 1000;
    WorkerHarness harness(limits);
    QVERIFY(loginTrusted(harness, user));
    QCOMPARE(harness.lists.size(), 1);
    QVERIFY(harness.lists.first().size() <= 1000);
    // The count may be one below the limit but not lower.
    QVERIFY(harness.lists.first().size() >= 999);
    QCOMPARE(harness.statuses.last(),
             QStringLiteral("Only the first 1000 entries are shown: the folder holds more."));
}

void TestSftpHostile::downloadStopsAtAnnouncedSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("announced");
    QTest::newRow("endless stream after 100 bytes") << QStringLiteral("oversized.tbf") << 100;
    // A size of 0 still counts as announced: any byte after it stops the download.
    QTest::newRow("data behind a size of 0") << QStringLiteral("zero.tbf") << 0;
}

void TestSftpHostile::downloadStopsAtAnnouncedSize()
{
    QFETCH(QString, file);
    QFETCH(int, announced);
    WorkerHarness harness(quickLimits());
    QVERIFY(loginTrusted(harness));
    harness.clear();
    const QString dest = scratch.filePath(QStringLiteral("oversized"));
    // A leftover file from an earlier row would make the existence check below meaningless.
    QFile::remove(dest);
    harness.download(file, dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    // The path in the message is relative to the remote folder ".", hence the "./" before the
    // name.
    QCOMPARE(harness.errors,
             QStringList{QStringLiteral("The server sent more than the %1 bytes it announced "
                                        "for ./%2. The download was stopped.")
                             .arg(announced)
                             .arg(file)});
    QVERIFY(!QFile::exists(dest));
    // After a stopped download, progress ends at 0.
    QVERIFY(harness.progress.last() == 0);
    // The session stays usable.
    QVERIFY(harness.lost.isEmpty());
    harness.download(QStringLiteral("good.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 2, networkTimeout);
    QCOMPARE(readFile(dest), goodContent());
}

void TestSftpHostile::unknownSizeDownloadsWithoutCrash()
{
    WorkerHarness harness;
    QVERIFY(loginTrusted(harness));
    harness.clear();
    // The server names no size for 50 000 bytes: no progress steps, no division by zero.
    const QString dest = scratch.filePath(QStringLiteral("liar.tbf"));
    harness.download(QStringLiteral("liar.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, true));
    // With no size known, only the start and end steps are reported, both 0.
    QCOMPARE(harness.progress, (QList<int>{0, 0}));
    QCOMPARE(readFile(dest), QByteArray(50000, 'L'));

    // Beyond the limit for files of unknown size, the download is refused.
    SftpLimits limits;
    // 20000 is below the 50000 bytes that liar.tbf sends.
    limits.maxUnknownSize = 20000;
    QMetaObject::invokeMethod(harness.worker, "setLimits", Qt::QueuedConnection,
                              Q_ARG(SftpLimits, limits));
    QFile::remove(dest);
    harness.download(QStringLiteral("liar.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 2, networkTimeout);
    QCOMPARE(harness.downloads.last(), qMakePair(false, false));
    QCOMPARE(harness.errors.size(), 1);
    QVERIFY(!QFile::exists(dest));
}

void TestSftpHostile::cancelEndsTransferAndKeepsSession()
{
    // patientLimits, so only the cancel can end the slow transfer.
    WorkerHarness harness(patientLimits());
    QVERIFY(loginTrusted(harness));
    harness.clear();
    const QString dest = scratch.filePath(QStringLiteral("slow"));
    harness.download(QStringLiteral("slow.tbf"), dest);
    // Three progress steps show that data is really moving before the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(harness.progress.size() >= 3, networkTimeout);
    QElapsedTimer clock;
    clock.start();
    // Called directly, like closeSession, so the cancel is not queued behind the transfer.
    harness.worker->cancelOperation();
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, stopLimitMs);
    qInfo("cancelled after %lld ms", clock.elapsed());
    QVERIFY2(clock.elapsed() < stopLimitMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    QVERIFY(!QFile::exists(dest));
    QVERIFY(harness.lost.isEmpty());
    // Unlike closeSession, a cancel keeps the session and the worker: no lost session, and the
    // worker still runs.
    QVERIFY(harness.worker->isRunning());

    harness.download(QStringLiteral("good.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 2, networkTimeout);
    QCOMPARE(harness.downloads.last(), qMakePair(false, true));
    QCOMPARE(readFile(dest), goodContent());
}

void TestSftpHostile::serverErrorTextIsPlain()
{
    WorkerHarness harness;
    QVERIFY(loginTrusted(harness));
    harness.clear();
    harness.download(QStringLiteral("html-error.tbf"), scratch.filePath(QStringLiteral("html")));
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.errors.size(), 1);
    const QString error = harness.errors.first();
    // The open fails, and the message begins with the program's own words.
    QVERIFY2(error.startsWith(QLatin1String("Cannot open file:")), qPrintable(error));
    // The server's words stay, as text; its escape sequence and bell do not.
    QVERIFY2(error.contains(QLatin1String("<a href='https://evil.example/'>")), qPrintable(error));
    for (const QChar c : error)
        QVERIFY2(!ServerText::isUnsafe(c), qPrintable(error));
    // The removed characters are replaced with U+FFFD, not deleted, so it is visible that
    // something was removed.
    QVERIFY(error.contains(QChar::ReplacementCharacter));
}

void TestSftpHostile::bannerIsPrintedPlain()
{
    WorkerHarness harness;
    // Created after the harness, so it records only what the login prints.
    StdoutCapture out;
    QVERIFY(loginTrusted(harness, QStringLiteral("banner")));
    const QByteArray printed = out.text();
    QVERIFY2(printed.contains("<h1>Welcome</h1><a href='https://evil.example/'>log in here</a>"),
             printed.constData());
    // On failure the output is shown in hex, so removed control bytes can be seen.
    QVERIFY2(!printed.contains('\x1b') && !printed.contains('\x07') && !printed.contains('\r'),
             printed.toHex().constData());
}

void TestSftpHostile::nothingIsWrittenOutsideChosenFolder()
{
    QTemporaryDir sandboxDir;
    const QString sandbox = sandboxDir.path();
    // The current directory is put two levels down, so relative paths that climb up a level or two
    // still end inside the sandbox, where filesUnder finds them.
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("work/deep")));
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("tmp")));
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("chosen")));
    // A client that built local paths from remote names would write below these.
    QVERIFY(QDir::setCurrent(sandbox + QStringLiteral("/work/deep")));
    qputenv("TMPDIR", QFile::encodeName(sandbox + QStringLiteral("/tmp")));

    SftpDialog dialog;
    dialog.setKnownHostsFile(scratch.filePath(QStringLiteral("trusted_hosts")));
    dialog.setLogin(server.login());
    dialog.setPassword(server.password());
    const QString chosen = sandbox + QStringLiteral("/chosen/good.tbf");
    // Supplies chosen as the answer whenever the dialog asks for a file name, so no real file
    // dialog opens.
    ScopedTestPrompts prompts;
    prompts.fileName = chosen;
    QSignalSpy firmwareReady(&dialog, &SftpDialog::needUploadFirmware);
    dialog.show();

    auto* view = dialog.findChild<QTableView*>("filesTable");
    // Reads the raw name from column 1 under Qt::UserRole, which must match safeNames exactly.
    auto names = [view] {
        QStringList result;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            result << view->model()->index(row, 1).data(Qt::UserRole).toString();
        return result;
    };
    QTRY_COMPARE_WITH_TIMEOUT(sorted(names()), sorted(safeNames), networkTimeout);

    view->selectRow(names().indexOf(QStringLiteral("good.tbf")));
    QTest::mouseClick(dialog.findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(chosen), goodContent(), networkTimeout);
    // Upload needs no new prompt: the selected good.tbf is fetched again and its temporary copy
    // reported through needUploadFirmware.
    QTest::mouseClick(dialog.findChild<QPushButton*>("uploadButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 1, networkTimeout);

    const QStringList written = filesUnder(sandbox);
    // Exactly two files in the whole sandbox; sorting puts "chosen/..." before "tmp/...", so
    // first() and last() are fixed.
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.first(), QStringLiteral("chosen/good.tbf"));
    QVERIFY2(QRegularExpression(QStringLiteral("^tmp/tarn-fileserver-[^/]+/upload-[^/]+\\.tbf$"))
                 .match(written.last())
                 .hasMatch(),
             qPrintable(written.last()));
    // Canonical paths on both sides, so the signal's path and the file found by the search match
    // even if one of them goes through a symbolic link.
    QCOMPARE(QFileInfo(firmwareReady.first().first().toString()).canonicalFilePath(),
             QFileInfo(sandbox + QLatin1Char('/') + written.last()).canonicalFilePath());
}

// QTEST_MAIN builds the application and runs every private slot in order; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSftpHostile)
#include "tst_sftphostile.moc"
