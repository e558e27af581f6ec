// The file-server client against a hostile SFTP server whose names try to reach local paths.
#include "hostilesftpserver.h"
#include "logcapture.h"
#include "sftpdialog.h"
#include "workerharness.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

const int networkTimeout = 15000;
const QStringList safeNames{"..", "good.tbf", "liar.tbf"};

QByteArray goodContent()
{
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i));
    return block.repeated(40);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestSftpHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void unsafeNamesAreDropped();
    void unknownSizeDownloadsWithoutCrash();
    void nothingIsWrittenOutsideChosenFolder();

private:
    HostileSftpServer server;
    QTemporaryDir scratch;
    QString startDir;
    QByteArray startTmpDir;
};

void TestSftpHostile::initTestCase()
{
    const QString failure = server.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(scratch.isValid());
    startDir = QDir::currentPath();
    startTmpDir = qgetenv("TMPDIR");
}

void TestSftpHostile::cleanup()
{
    QDir::setCurrent(startDir);
    if (startTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", startTmpDir);
}

void TestSftpHostile::unsafeNamesAreDropped()
{
    LogCapture log;
    WorkerHarness harness;
    harness.login(server.login(), QLatin1String(HostileSftpServer::password),
                  scratch.filePath(QStringLiteral("hosts_names")));
    QTRY_VERIFY_WITH_TIMEOUT(!harness.lists.isEmpty() || harness.denied, networkTimeout);
    harness.settle();
    QCOMPARE(harness.lastNames(), safeNames);
    QStringList dropped;
    for (const QString& message : log.lines()) {
        if (message.startsWith(QLatin1String("Remote entry with an unsafe name dropped:")))
            dropped << message;
    }
    QCOMPARE(dropped.size(), 5);
}

void TestSftpHostile::unknownSizeDownloadsWithoutCrash()
{
    WorkerHarness harness;
    harness.login(server.login(), QLatin1String(HostileSftpServer::password),
                  scratch.filePath(QStringLiteral("hosts_size")));
    QTRY_VERIFY_WITH_TIMEOUT(!harness.lists.isEmpty() || harness.denied, networkTimeout);
    harness.settle();
    harness.clear();
    // The server reports a size of 0 for 50 000 bytes: no progress steps, no division by zero.
    const QString dest = scratch.filePath(QStringLiteral("liar.tbf"));
    harness.download(QStringLiteral("liar.tbf"), dest);
    QTRY_COMPARE_WITH_TIMEOUT(harness.downloads.size(), 1, networkTimeout);
    QCOMPARE(harness.downloads.first(), qMakePair(false, true));
    QCOMPARE(harness.progress, (QList<int>{0, 0}));
    QCOMPARE(readFile(dest), QByteArray(50000, 'L'));
}

void TestSftpHostile::nothingIsWrittenOutsideChosenFolder()
{
    QTemporaryDir sandboxDir;
    const QString sandbox = sandboxDir.path();
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("work/deep")));
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("tmp")));
    QVERIFY(QDir(sandbox).mkpath(QStringLiteral("chosen")));
    // A client that built local paths from remote names would write below these.
    QVERIFY(QDir::setCurrent(sandbox + QStringLiteral("/work/deep")));
    qputenv("TMPDIR", QFile::encodeName(sandbox + QStringLiteral("/tmp")));

    SftpDialog dialog;
    dialog.setKnownHostsFile(scratch.filePath(QStringLiteral("hosts_dialog")));
    dialog.setLogin(server.login());
    dialog.setPassword(QLatin1String(HostileSftpServer::password));
    const QString chosen = sandbox + QStringLiteral("/chosen/good.tbf");
    dialog.setSaveFileChooser(
        [&chosen](QWidget*, const QString&, const QString&) { return chosen; });
    QSignalSpy firmwareReady(&dialog, &SftpDialog::needUploadFirmware);
    dialog.show();

    auto* view = dialog.findChild<QTableView*>("filesTable");
    auto names = [view] {
        QStringList result;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            result << view->model()->index(row, 1).data().toString();
        return result;
    };
    QTRY_COMPARE_WITH_TIMEOUT(names(), safeNames, networkTimeout);

    view->selectRow(names().indexOf(QStringLiteral("good.tbf")));
    QTest::mouseClick(dialog.findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(chosen), goodContent(), networkTimeout);
    QTest::mouseClick(dialog.findChild<QPushButton*>("uploadButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 1, networkTimeout);

    const QStringList written = filesUnder(sandbox);
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.first(), QStringLiteral("chosen/good.tbf"));
    QVERIFY2(QRegularExpression(QStringLiteral("^tmp/tarn-fileserver-[^/]+/upload\\.tbf$"))
                 .match(written.last())
                 .hasMatch(),
             qPrintable(written.last()));
    QCOMPARE(QFileInfo(firmwareReady.first().first().toString()).canonicalFilePath(),
             QFileInfo(sandbox + QLatin1Char('/') + written.last()).canonicalFilePath());
}

QTEST_MAIN(TestSftpHostile)
#include "tst_sftphostile.moc"
