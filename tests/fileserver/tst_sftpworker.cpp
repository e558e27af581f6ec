// SftpWorker against a real OpenSSH server.
#include "skiporfail.h"
#include "sshdfixture.h"
#include "workerharness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Upper bound in milliseconds for every QTRY_ wait on the server. A wait that runs out fails the
// test instead of hanging it.
const int networkTimeout = 15000;

// Compared word for word with what the worker sends through errorReceived. The data rows pair
// changedText with a wrong key of the server's own type (ed25519) and otherText with a key of
// another type (ecdsa).
const QString changedText = QStringLiteral("Host key for server changed. For security reason, "
                                           "connection will be stopped.");
const QString otherText = QStringLiteral("The host key for this server was not found but an other "
                                         "type of key exists.");
// The status the worker is expected to leave last after a refused password.
const QString wrongLoginText = QStringLiteral("Wrong login or password, please try again");

// Runs ssh-keygen quietly with an empty passphrase to make a fresh key pair under dir. Returns the
// first two space-separated fields of the public key, the type and the base64 blob, without its
// comment, so it can follow "[host]:port " in a known-hosts line.
QString generatedKey(const QString& dir, const QString& type)
{
    const QString path = dir + QStringLiteral("/key_") + type;
    QProcess::execute(QStringLiteral("ssh-keygen"),
                      {QStringLiteral("-q"), QStringLiteral("-t"), type, QStringLiteral("-N"),
                       QString(), QStringLiteral("-f"), path});
    QFile pub(path + QStringLiteral(".pub"));
    pub.open(QIODevice::ReadOnly);
    return QString::fromLatin1(pub.readAll()).section(QLatin1Char(' '), 0, 1);
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file give
// the same result here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Tests SftpWorker against one OpenSSH server started in initTestCase and shared by every test.
// Some tests start fixtures of their own. Each test drives the worker through a WorkerHarness and
// checks the reports it records.
class TestSftpWorker : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before all tests. init runs before each one.
    void initTestCase();
    void init();

    void loginWithPort();
    void loginWithoutPort();
    void malformedAddressIsIgnored_data();
    void malformedAddressIsIgnored();
    void wrongPasswordIsDenied();
    void firstConnectionAsksThenRecordsKey_data();
    void firstConnectionAsksThenRecordsKey();
    void changedHostKeyIsRefused_data();
    void changedHostKeyIsRefused();
    void listingKeepsParentAndDropsHidden();
    void parentAndSubFolderResolve();
    void missingFolderKeepsCurrentOne();
    void downloadReportsProgress();
    void downloadFromSubFolder();
    void clearingRunningStopsDownload();
    void failedDownloadKeepsPreviousFile();
    void missingRemoteFileIsReported();
    void unwritableDestinationFails();
    void closeAndReopenLogsInAnew();
    void fixtureUserLivesForOneRun();

private:
    // Logs in with a known-hosts file that already trusts the server.
    void loginTrusted(WorkerHarness& harness);

    // sshd is the shared server. scratch holds local downloads and known-hosts files. knownHosts
    // already trusts sshd. firmware keeps the bytes served as the large file. startNames is the
    // expected sorted listing of the served root.
    SshdFixture sshd;
    QTemporaryDir scratch;
    QString knownHosts;
    QByteArray firmware;
    QStringList startNames;
};

// When the server cannot start, TARN_SKIP_OR_FAIL decides the outcome with the returned message.
// ".hidden" is absent from startNames while ".." and "..dots" are present, so the listing drops
// that one dot-name but keeps both names that begin with two dots. The 40000-byte file is the one
// the download tests use.
void TestSftpWorker::initTestCase()
{
    const QString failure = sshd.start();
    if (!failure.isEmpty())
        TARN_SKIP_OR_FAIL(failure);
    QVERIFY(scratch.isValid());
    firmware = sshd.addFile(QStringLiteral("tarn_rxc_1.8.9.tbf"), 40000);
    sshd.addFile(QStringLiteral("settings.tlsf"), 9);
    sshd.addFile(QStringLiteral(".hidden"), 10);
    sshd.addFile(QStringLiteral("..dots"), 10);
    sshd.addDir(QStringLiteral("fw/old"));
    sshd.addFile(QStringLiteral("fw/new.tbf"), 100);
    sshd.addFile(QStringLiteral("fw/old/old.tbf"), 50);
    startNames = QStringList{"..", "..dots", "fw", "settings.tlsf", "tarn_rxc_1.8.9.tbf"};

    knownHosts = scratch.filePath(QStringLiteral("trusted_hosts"));
    QFile file(knownHosts);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("[127.0.0.1]:%1 %2\n").arg(sshd.port()).arg(sshd.hostKey()).toLatin1());
}

// Removes the shared download target, so tests that check the file does not exist start from a
// clean state.
void TestSftpWorker::init()
{
    QFile::remove(scratch.filePath(QStringLiteral("download")));
}

// Waits until the worker sends either a listing or a denial, then requires that no denial came.
// settle() collects the statuses that arrive after the listing before the caller compares them.
void TestSftpWorker::loginTrusted(WorkerHarness& harness)
{
    harness.login(sshd.login(), sshd.password(), knownHosts);
    QTRY_VERIFY_WITH_TIMEOUT(!harness.lists.isEmpty() || harness.denied, networkTimeout);
    QCOMPARE(harness.denied, 0);
    harness.settle();
}

// The empty string at the end of the expected statuses clears the status after the listing.
// Progress is reported only once, as 0.
void TestSftpWorker::loginWithPort()
{
    WorkerHarness harness;
    loginTrusted(harness);
    QCOMPARE(harness.connections, QStringList{sshd.login()});
    QVERIFY(harness.errors.isEmpty());
    QCOMPARE(harness.statuses, (QStringList{"Authorization...", "Authorization with password...",
                                            "Authorization success", "Opening directory..", ""}));
    QCOMPARE(harness.progress, QList<int>{0});
    QVERIFY(harness.worker->isRunning());
}

// The login has no ":port", so the worker must fall back to port 22. The test skips or fails when
// no server can run there. hosts22 does not trust that server, so the Once answer lets the login
// go on without recording the key.
void TestSftpWorker::loginWithoutPort()
{
    SshdFixture defaultPort(22);
    const QString failure = defaultPort.start();
    if (!failure.isEmpty())
        TARN_SKIP_OR_FAIL(QStringLiteral("no test server on the default port: ") + failure);
    defaultPort.addFile(QStringLiteral("on22.tbf"), 10);

    WorkerHarness harness;
    harness.hostKeyAnswer = HostKeyDecision::Once;
    const QString login = defaultPort.user() + QStringLiteral("@127.0.0.1");
    harness.login(login, defaultPort.password(), scratch.filePath(QStringLiteral("hosts22")));
    QTRY_VERIFY_WITH_TIMEOUT(!harness.lists.isEmpty() || harness.denied, networkTimeout);
    QCOMPARE(harness.connections, QStringList{login});
    QCOMPARE(harness.lastNames(), (QStringList{"..", "on22.tbf"}));
}

// Each row lacks exactly one "@" separating the user from the host.
void TestSftpWorker::malformedAddressIsIgnored_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("no @") << QStringLiteral("tarnsftp127.0.0.1:22");
    QTest::newRow("two @") << QStringLiteral("a@b@127.0.0.1:22");
    QTest::newRow("empty") << QString();
}

// The worker must ignore the address entirely: a single progress 0 and no status, error, denial or
// connection. A plain settle() is enough because no network reply is awaited.
void TestSftpWorker::malformedAddressIsIgnored()
{
    QFETCH(QString, login);
    WorkerHarness harness;
    harness.login(login, sshd.password(), knownHosts);
    harness.settle();
    QCOMPARE(harness.progress, QList<int>{0});
    QVERIFY(harness.statuses.isEmpty());
    QVERIFY(harness.errors.isEmpty());
    QCOMPARE(harness.denied, 0);
    QVERIFY(harness.connections.isEmpty());
}

// Exactly one accessDenied is expected. No connection, listing or error may follow it.
void TestSftpWorker::wrongPasswordIsDenied()
{
    WorkerHarness harness;
    harness.login(sshd.login(), QStringLiteral("not the password"), knownHosts);
    QTRY_COMPARE_WITH_TIMEOUT(harness.denied, 1, networkTimeout);
    harness.settle();
    QCOMPARE(harness.statuses.last(), wrongLoginText);
    QVERIFY(harness.connections.isEmpty());
    QVERIFY(harness.lists.isEmpty());
    QVERIFY(harness.errors.isEmpty());
}

// Three cases where the server is unknown: no file, no parent folder, and an empty file.
void TestSftpWorker::firstConnectionAsksThenRecordsKey_data()
{
    // libssh reports a missing known-hosts file as an unknown server as well.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("no known-hosts file") << QStringLiteral("known_hosts") << false;
    QTest::newRow("no known-hosts folder") << QStringLiteral("ssh/known_hosts") << false;
    QTest::newRow("empty known-hosts file") << QStringLiteral("known_hosts") << true;
}

// The harness is given no hostKeyAnswer, so the question stays unanswered. The 200 ms wait shows
// the login stalls on it and reports nothing. The file is still absent or empty before the answer,
// so nothing is recorded ahead of the decision. answer(1, ...) matches the default attempt number
// of login().
void TestSftpWorker::firstConnectionAsksThenRecordsKey()
{
    QFETCH(QString, fileName);
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    if (fileExists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    {
        // The scope destroys the first harness, which closes its session and stops its thread,
        // before the file is read.
        WorkerHarness first;
        first.login(sshd.login(), sshd.password(), path);
        QTRY_COMPARE_WITH_TIMEOUT(first.hostKeys.size(), 1, networkTimeout);
        // The login waits for the answer: nothing listed, nothing reported yet.
        QTest::qWait(200);
        QVERIFY(first.lists.isEmpty());
        QVERIFY(first.outcomes.isEmpty());
        const HostKeyInfo key = first.hostKeys.first();
        QCOMPARE(key.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(key.port, sshd.port());
        QCOMPARE(key.keyType, QStringLiteral("ssh-ed25519"));
        QCOMPARE(key.fingerprint, sshd.hostKeyFingerprint());
        QVERIFY(!QFile::exists(path) || readFile(path).isEmpty());

        first.answer(1, HostKeyDecision::Remember);
        QTRY_VERIFY_WITH_TIMEOUT(!first.outcomes.isEmpty(), networkTimeout);
        QCOMPARE(first.lastFailure(), SftpFailure::None);
        QVERIFY(first.errors.isEmpty());
        QCOMPARE(first.lastNames(), startNames);
    }
    // Everything after the key type in the server's key must now be in the file. In the
    // missing-folder row, this also shows the folder was created.
    QVERIFY(readFile(path).contains(sshd.hostKey().section(QLatin1Char(' '), 1).toLatin1()));

    // This harness has no hostKeyAnswer either, so a second question would stall the login. A None
    // outcome with no recorded key proves the saved entry is trusted.
    WorkerHarness second;
    second.login(sshd.login(), sshd.password(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!second.outcomes.isEmpty(), networkTimeout);
    QCOMPARE(second.lastFailure(), SftpFailure::None);
    QVERIFY(second.hostKeys.isEmpty());
    QVERIFY(second.errors.isEmpty());
}

// ed25519 matches the server's key type. ecdsa does not.
void TestSftpWorker::changedHostKeyIsRefused_data()
{
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("same key type") << QStringLiteral("ed25519") << changedText;
    QTest::newRow("other key type") << QStringLiteral("ecdsa") << otherText;
}

// The known-hosts entry holds a freshly generated key for the server's exact address and port, so
// it never matches the real host key.
void TestSftpWorker::changedHostKeyIsRefused()
{
    QFETCH(QString, keyType);
    QFETCH(QString, expectedError);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("known_hosts"));
    const QByteArray entry = QStringLiteral("[127.0.0.1]:%1 %2\n")
                                 .arg(sshd.port())
                                 .arg(generatedKey(dir.path(), keyType))
                                 .toLatin1();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(entry);
    file.close();

    WorkerHarness harness;
    harness.login(sshd.login(), sshd.password(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!harness.outcomes.isEmpty(), networkTimeout);
    harness.settle();
    // The login must end as HostKeyChanged with the expected text, and the known-hosts file must
    // stay byte for byte as written.
    QCOMPARE(harness.lastFailure(), SftpFailure::HostKeyChanged);
    // Refused with its own message, not as a wrong password, and not put to the user as a
    // question.
    QCOMPARE(harness.errors, QStringList{expectedError});
    QCOMPARE(harness.denied, 0);
    QVERIFY(harness.hostKeys.isEmpty());
    QVERIFY(harness.connections.isEmpty());
    QVERIFY(harness.lists.isEmpty());
    QCOMPARE(readFile(path), entry);
}

// One entry's size, type and modification time are checked against the local copy of the served
// file, compared in whole seconds.
void TestSftpWorker::listingKeepsParentAndDropsHidden()
{
    WorkerHarness harness;
    loginTrusted(harness);
    QCOMPARE(harness.lastNames(), startNames);

    const QList<FtpFile> files = harness.lists.last();
    const auto firmwareEntry = std::find_if(files.begin(), files.end(), [](const FtpFile& f) {
        return f.name == QLatin1String("tarn_rxc_1.8.9.tbf");
    });
    QVERIFY(firmwareEntry != files.end());
    QCOMPARE(firmwareEntry->size, quint64(40000));
    QCOMPARE(firmwareEntry->type, quint8(FtpFile::Regular));
    QCOMPARE(firmwareEntry->modified.toSecsSinceEpoch(),
             QFileInfo(sshd.servedDir() + QStringLiteral("/tarn_rxc_1.8.9.tbf"))
                 .lastModified()
                 .toSecsSinceEpoch());
    const auto folder = std::find_if(
        files.begin(), files.end(), [](const FtpFile& f) { return f.name == QLatin1String("fw"); });
    QCOMPARE(folder->type, quint8(FtpFile::Directory));
}

// Walks down into fw/old and back up with "..". The login gives one listing and each changeDir
// gives one more, so there are 1 + 4 = 5 listings in all.
void TestSftpWorker::parentAndSubFolderResolve()
{
    WorkerHarness harness;
    loginTrusted(harness);
    const QStringList fwNames{"..", "new.tbf", "old"};

    harness.changeDir(QStringLiteral("fw"));
    harness.settle();
    QCOMPARE(harness.lastNames(), fwNames);
    harness.changeDir(QStringLiteral("old"));
    harness.settle();
    QCOMPARE(harness.lastNames(), (QStringList{"..", "old.tbf"}));
    harness.changeDir(QStringLiteral(".."));
    harness.settle();
    QCOMPARE(harness.lastNames(), fwNames);
    harness.changeDir(QStringLiteral(".."));
    harness.settle();
    QCOMPARE(harness.lastNames(), startNames);
    QCOMPARE(harness.lists.size(), 5);
}

// A missing folder gives no listing and only the opening and clearing statuses. A later
// changeDir("fw") still resolves from the root, which shows the current folder did not move.
void TestSftpWorker::missingFolderKeepsCurrentOne()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    harness.changeDir(QStringLiteral("absent"));
    harness.settle();
    QVERIFY(harness.lists.isEmpty());
    QCOMPARE(harness.statuses, (QStringList{"Opening directory..", ""}));

    harness.changeDir(QStringLiteral("fw"));
    harness.settle();
    QCOMPARE(harness.lastNames(), (QStringList{"..", "new.tbf", "old"}));
}

// temp=true comes back as the first value of the (temp, complete) pair. Progress rises to 100 and
// then resets to 0. The written bytes must equal the served file.
void TestSftpWorker::downloadReportsProgress()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    const QString dest = scratch.filePath(QStringLiteral("download"));
    harness.download(QStringLiteral("tarn_rxc_1.8.9.tbf"), dest, true);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(true, true));
    QCOMPARE(harness.progress, (QList<int>{0, 40, 81, 100, 0}));
    QCOMPARE(harness.statuses, (QStringList{"Downloading file...", ""}));
    QCOMPARE(readFile(dest), firmware);
}

// There is no settle() between changeDir and download. Both calls are queued on the worker's
// thread and run in order, so the download resolves inside fw.
void TestSftpWorker::downloadFromSubFolder()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.changeDir(QStringLiteral("fw"));
    const QString dest = scratch.filePath(QStringLiteral("download"));
    harness.download(QStringLiteral("new.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, true));
    QCOMPARE(readFile(dest), readFile(sshd.servedDir() + QStringLiteral("/fw/new.tbf")));
}

// With Qt::DirectConnection the lambda runs inside the sendProgress emission on the worker's
// thread. stopTransfer therefore takes effect mid-transfer, as soon as 40 is reported. The test
// expects progress 0, 40, 0, an incomplete result, no partial file at the destination, and the
// worker no longer running.
void TestSftpWorker::clearingRunningStopsDownload()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    // Runs in the worker's thread, right after the first block was written.
    SftpWorker* worker = harness.worker;
    connect(
        worker, &SftpWorker::sendProgress, worker,
        [worker](int percent) {
            if (percent == 40)
                worker->stopTransfer();
        },
        Qt::DirectConnection);
    const QString dest = scratch.filePath(QStringLiteral("download"));
    harness.download(QStringLiteral("tarn_rxc_1.8.9.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    QCOMPARE(harness.progress, (QList<int>{0, 40, 0}));
    QCOMPARE(harness.statuses.last(), QString());
    QVERIFY2(!QFile::exists(dest), "a stopped download must not leave a cut-off file");
    QVERIFY(!harness.worker->isRunning());
}

// The same mid-transfer stop, but the destination already holds a file. After the failed download
// the old content must be intact. No other file whose name starts with "kept.tbf" may be left
// beside it.
void TestSftpWorker::failedDownloadKeepsPreviousFile()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    SftpWorker* worker = harness.worker;
    connect(
        worker, &SftpWorker::sendProgress, worker,
        [worker](int percent) {
            if (percent == 40)
                worker->stopTransfer();
        },
        Qt::DirectConnection);
    const QString dest = scratch.filePath(QStringLiteral("kept.tbf"));
    {
        QFile previous(dest);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("the previous good copy");
    }
    harness.download(QStringLiteral("tarn_rxc_1.8.9.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    QCOMPARE(readFile(dest), QByteArray("the previous good copy"));
    QCOMPARE(QDir(scratch.path()).entryList({QStringLiteral("kept.tbf*")}, QDir::Files),
             QStringList{QStringLiteral("kept.tbf")});
}

// A missing remote file yields exactly one error beginning "Cannot open file:". The status is
// cleared and no local file is created.
void TestSftpWorker::missingRemoteFileIsReported()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    const QString dest = scratch.filePath(QStringLiteral("download"));
    harness.download(QStringLiteral("absent.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    QCOMPARE(harness.errors.size(), 1);
    QVERIFY2(harness.errors.first().startsWith(QLatin1String("Cannot open file:")),
             qPrintable(harness.errors.first()));
    QCOMPARE(harness.statuses.last(), QString());
    QVERIFY(!QFile::exists(dest));
}

// The destination's folder does not exist. The download must report failure without sending any
// error message and still clear the status.
void TestSftpWorker::unwritableDestinationFails()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.clear();
    harness.download(QStringLiteral("tarn_rxc_1.8.9.tbf"),
                     scratch.filePath(QStringLiteral("absent/folder/file")));
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, false));
    QVERIFY(harness.errors.isEmpty());
    QCOMPARE(harness.statuses.last(), QString());
}

// closeSession() stops the worker. A changeDir queued after that must list nothing. A fresh login
// on the same worker must connect again and start at the root, not in the fw folder visited
// before.
void TestSftpWorker::closeAndReopenLogsInAnew()
{
    WorkerHarness harness;
    loginTrusted(harness);
    harness.changeDir(QStringLiteral("fw"));
    harness.settle();
    harness.worker->closeSession();
    QVERIFY(!harness.worker->isRunning());
    harness.settle();
    harness.clear();

    // Without sessions nothing is listed.
    harness.changeDir(QStringLiteral("old"));
    harness.settle();
    QVERIFY(harness.lists.isEmpty());

    loginTrusted(harness);
    QCOMPARE(harness.connections, QStringList{sshd.login()});
    QCOMPARE(harness.lastNames(), startNames);
    QVERIFY(harness.worker->isRunning());
}

// Simulates a user left by a killed run: a system user with the fixture's name pattern and a
// comment naming the pid of a process that is not running. getpid() % 100000 gives the name a
// per-run suffix of at most five digits. The test then requires the next fixture start to remove
// that user. The fixture must also make a user distinct from the shared server's, and delete it
// again on stop().
void TestSftpWorker::fixtureUserLivesForOneRun()
{
    // A user left by a run that was killed outright: its process is gone.
    const QString stale = QStringLiteral("tarnsftp-stale%1").arg(getpid() % 100000);
    QCOMPARE(QProcess::execute(QStringLiteral("useradd"),
                               {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                QStringLiteral("--comment"),
                                QStringLiteral("tarn sftp fixture pid 999999999"), stale}),
             0);
    QVERIFY(getpwnam(qPrintable(stale)));

    SshdFixture fixture;
    const QString failure = fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(!getpwnam(qPrintable(stale)), "a stale fixture user is removed at the next start");
    const QString user = fixture.user();
    QVERIFY2(user != sshd.user(), "every run has a user of its own");
    QVERIFY(getpwnam(qPrintable(user)));

    WorkerHarness harness;
    harness.hostKeyAnswer = HostKeyDecision::Once;
    harness.login(fixture.login(), fixture.password(), scratch.filePath(QStringLiteral("hosts_f")));
    QTRY_VERIFY_WITH_TIMEOUT(!harness.outcomes.isEmpty(), networkTimeout);
    QCOMPARE(harness.lastFailure(), SftpFailure::None);
    fixture.stop();
    QVERIFY2(!getpwnam(qPrintable(user)), "the fixture's user goes with its server");
}

// Runs the tests under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSftpWorker)
#include "tst_sftpworker.moc"
