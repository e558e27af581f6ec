// The file-server window against a real OpenSSH server.
#include "logcapture.h"
#include "sftpdialog.h"
#include "skiporfail.h"
#include "sshdfixture.h"

#include <QErrorMessage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

namespace {

const int networkTimeout = 15000;
const QString loginFailedText =
    QStringLiteral("Login failed. Check the login and password, then press \"Connect\".");
const QString unknownText = QStringLiteral("The server is unknown.This new key will be written on "
                                           "disk for further usage.");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSftpDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loginListsStartDirectory();
    void unknownServerIsReported();
    void wrongPasswordRetriesAreBounded();
    void navigation();
    void downloadSavesChosenFile();
    void closeAndReopenLogsInAnew();
    void uploadFirmwareHandsOverTempFile();
    void uploadSettingsIsReadThenRemoved();

private:
    std::unique_ptr<SftpDialog> dialogFor(const QString& password,
                                          const QString& knownHostsFile = QString());
    static QTableView* table(SftpDialog& dialog)
    {
        return dialog.findChild<QTableView*>("filesTable");
    }
    static QStringList rows(SftpDialog& dialog);
    static QString status(SftpDialog& dialog)
    {
        return dialog.findChild<QStatusBar*>("statusBar")->currentMessage();
    }
    static void selectName(SftpDialog& dialog, const QString& name);
    static void doubleClickName(SftpDialog& dialog, const QString& name);

    SshdFixture sshd;
    QTemporaryDir scratch;
    QString knownHosts;
    QByteArray firmware;
    QByteArray settings;
    const QStringList startRows{"..", "fw", "notes.txt", "tarn_33.tlsf", "tarn_rxc_1.8.9.tbf"};
    const QStringList fwRows{"..", "new.tbf"};
};

void TestSftpDialog::initTestCase()
{
    const QString failure = sshd.start();
    if (!failure.isEmpty())
        TARN_SKIP_OR_FAIL(failure);
    QVERIFY(scratch.isValid());
    firmware = sshd.addFile(QStringLiteral("tarn_rxc_1.8.9.tbf"), 40000);
    sshd.addFile(QStringLiteral("notes.txt"), 100);
    sshd.addFile(QStringLiteral(".profile"), 10);
    sshd.addDir(QStringLiteral("fw"));
    sshd.addFile(QStringLiteral("fw/new.tbf"), 1000);
    // A valid settings file for model 33 with an empty record block.
    settings = QByteArray::fromHex("009ff17921ffffffff");
    QFile file(sshd.servedDir() + QStringLiteral("/tarn_33.tlsf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();

    knownHosts = scratch.filePath(QStringLiteral("trusted_hosts"));
    QFile hosts(knownHosts);
    QVERIFY(hosts.open(QIODevice::WriteOnly));
    hosts.write(
        QStringLiteral("[127.0.0.1]:%1 %2\n").arg(sshd.port()).arg(sshd.hostKey()).toLatin1());
}

std::unique_ptr<SftpDialog> TestSftpDialog::dialogFor(const QString& password,
                                                      const QString& knownHostsFile)
{
    auto dialog = std::make_unique<SftpDialog>();
    dialog->setKnownHostsFile(knownHostsFile.isEmpty() ? knownHosts : knownHostsFile);
    dialog->setLogin(sshd.login());
    dialog->setPassword(password);
    return dialog;
}

QStringList TestSftpDialog::rows(SftpDialog& dialog)
{
    const QAbstractItemModel* model = table(dialog)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

void TestSftpDialog::selectName(SftpDialog& dialog, const QString& name)
{
    const int row = rows(dialog).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    table(dialog)->selectRow(row);
}

void TestSftpDialog::doubleClickName(SftpDialog& dialog, const QString& name)
{
    const int row = rows(dialog).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QTableView* view = table(dialog);
    const QPoint centre = view->visualRect(view->model()->index(row, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void TestSftpDialog::loginListsStartDirectory()
{
    auto dialog = dialogFor(sshd.password());
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    QCOMPARE(status(*dialog), QString());
    QVERIFY(!dialog->findChild<QErrorMessage*>()->isVisible());
}

void TestSftpDialog::unknownServerIsReported()
{
    QTemporaryDir dir;
    auto dialog = dialogFor(sshd.password(), dir.filePath(QStringLiteral("known_hosts")));
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    auto* box = dialog->findChild<QErrorMessage*>();
    QVERIFY(box->isVisible());
    QCOMPARE(box->findChild<QTextEdit*>()->toPlainText(), unknownText);
}

void TestSftpDialog::wrongPasswordRetriesAreBounded()
{
    const QString wrongPassword = QStringLiteral("wrong-Pa55word");
    LogCapture log;
    auto dialog = dialogFor(wrongPassword);
    QSignalSpy attempts(dialog.get(), &SftpDialog::startAuth);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(status(*dialog), loginFailedText, networkTimeout);
    QCOMPARE(attempts.count(), 1 + SftpDialog::maxAutoRetries);
    for (const QList<QVariant>& attempt : attempts)
        QCOMPARE(attempt.at(1).toString(), wrongPassword);
    QTest::qWait(300);
    QCOMPARE(attempts.count(), 1 + SftpDialog::maxAutoRetries);
    QVERIFY(rows(*dialog).isEmpty());

    // The user types the right password and connects; no keyring is there, which must not matter.
    auto* passwordEdit = dialog->findChild<QLineEdit*>("passwordEdit");
    passwordEdit->selectAll();
    QTest::keyClicks(passwordEdit, sshd.password());
    QTest::mouseClick(dialog->findChild<QPushButton*>("connectButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    QCOMPARE(attempts.count(), 2 + SftpDialog::maxAutoRetries);
    QCOMPARE(attempts.last().at(1).toString(), sshd.password());

    const QStringList messages = log.lines();
    QVERIFY(messages.contains(QStringLiteral("autorization")));
    for (const QString& message : messages) {
        QVERIFY2(!message.contains(wrongPassword) && !message.contains(sshd.password()),
                 qPrintable(message));
    }
}

void TestSftpDialog::navigation()
{
    auto dialog = dialogFor(sshd.password());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);

    doubleClickName(*dialog, QStringLiteral("fw"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), fwRows, networkTimeout);
    QTest::keyClick(table(*dialog), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("fw"));
    QTest::keyClick(table(*dialog), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), fwRows, networkTimeout);
    selectName(*dialog, QStringLiteral(".."));
    QTest::keyClick(table(*dialog), Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    doubleClickName(*dialog, QStringLiteral("fw"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), fwRows, networkTimeout);
    doubleClickName(*dialog, QStringLiteral(".."));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
}

void TestSftpDialog::downloadSavesChosenFile()
{
    auto dialog = dialogFor(sshd.password());
    const QString target = scratch.filePath(QStringLiteral("saved.tbf"));
    dialog->setSaveFileChooser(
        [&target](QWidget*, const QString&, const QString&) { return target; });
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(target), firmware, networkTimeout);
    QTRY_COMPARE(dialog->findChild<QProgressBar*>("progressBar")->value(), 0);
    QCOMPARE(status(*dialog), QString());
}

void TestSftpDialog::closeAndReopenLogsInAnew()
{
    auto dialog = dialogFor(sshd.password());
    QSignalSpy attempts(dialog.get(), &SftpDialog::startAuth);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    doubleClickName(*dialog, QStringLiteral("fw"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), fwRows, networkTimeout);

    dialog->close();
    QVERIFY(rows(*dialog).isEmpty());
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    QCOMPARE(attempts.count(), 2);
}

void TestSftpDialog::uploadFirmwareHandsOverTempFile()
{
    auto dialog = dialogFor(sshd.password());
    QSignalSpy firmwareReady(dialog.get(), &SftpDialog::needUploadFirmware);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    QCOMPARE(upload->text(), QStringLiteral("Upload file to device (firmware)"));
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 1, networkTimeout);

    const QString path = firmwareReady.first().first().toString();
    const QFileInfo info(path);
    QCOMPARE(info.fileName(), QStringLiteral("upload.tbf"));
    QVERIFY2(info.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/tarn-fileserver-")),
             qPrintable(path));
    QCOMPARE(readFile(path), firmware);

    // The firmware upload reads the file later, so closing the window keeps it.
    dialog->close();
    QVERIFY(QFile::exists(path));
    dialog->deleteTempFile();
    QVERIFY(!QFile::exists(path));
    dialog.reset();
    QVERIFY(!QFileInfo::exists(info.absolutePath()));
}

void TestSftpDialog::uploadSettingsIsReadThenRemoved()
{
    auto dialog = dialogFor(sshd.password());
    QString path;
    QByteArray received;
    connect(dialog.get(), &SftpDialog::needUploadSettings, this, [&](const QString& file) {
        path = file;
        received = readFile(file);
    });
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_33.tlsf"));
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    QCOMPARE(upload->text(), QStringLiteral("Upload file to device (settings)"));
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(received, settings, networkTimeout);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("upload.tlsf"));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSftpDialog)
#include "tst_sftpdialog.moc"
