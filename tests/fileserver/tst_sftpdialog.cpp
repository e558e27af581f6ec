// The file-server window against a real OpenSSH server.
#include "logcapture.h"
#include "sftpdialog.h"
#include "skiporfail.h"
#include "sshdfixture.h"
#include "testprompts.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// Upper bound for each network wait in the QTRY checks; a check returns as soon as the expected
// value appears.
const int networkTimeout = 15000;
// Status bar text the dialog must show after the server refuses the password.
const QString wrongLoginText = QStringLiteral("Wrong login or password, please try again");

// A missing or unreadable file yields an empty array, which differs from any expected non-empty
// content.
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
    void cleanup();

    void loginListsStartDirectory();
    void unknownServerIsAsked();
    void wrongPasswordIsNotRetried();
    void navigation();
    void downloadSavesChosenFile();
    void closeAndReopenLogsInAnew();
    void uploadFirmwareHandsOverTempFile();
    void secondUploadKeepsFirstFile();
    void uploadSettingsIsReadThenRemoved();

private:
    // Stands in for the dialog's boxes, questions and file dialogs: tests set its answers through
    // choice and fileName and read back what was asked.
    ScopedTestPrompts prompts;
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
    // Rows the start directory must show, with '..' first; .profile is written in initTestCase but
    // absent here, so dot-files are expected to stay hidden.
    const QStringList startRows{"..", "fw", "notes.txt", "tarn_33.tlsf", "tarn_rxc_1.8.9.tbf"};
    const QStringList fwRows{"..", "new.tbf"};
};

// Starts sshd once for all tests and fills the served folder; the tests only read these files, so
// they share them.
void TestSftpDialog::initTestCase()
{
    const QString failure = sshd.start();
    // Without root or sshd the whole test case stops here, and it counts as a skip only when
    // TARN_ALLOW_SKIP=1.
    if (!failure.isEmpty())
        TARN_SKIP_OR_FAIL(failure);
    QVERIFY(scratch.isValid());
    // The returned bytes are kept to compare downloads and upload temp files against.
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
    // OpenSSH writes a host on a port other than 22 as [host]:port; this line makes the fixture's
    // server known to every dialog that dialogFor builds without another file.
    hosts.write(
        QStringLiteral("[127.0.0.1]:%1 %2\n").arg(sshd.port()).arg(sshd.hostKey()).toLatin1());
}

void TestSftpDialog::cleanup()
{
    // Runs verifyAllSeen after each test, then resets the answers that test set, so a choice or
    // file name does not carry over into the next test.
    prompts.verifyAllSeen();
    prompts.reset();
}

std::unique_ptr<SftpDialog> TestSftpDialog::dialogFor(const QString& password,
                                                      const QString& knownHostsFile)
{
    auto dialog = std::make_unique<SftpDialog>();
    // An empty argument selects the shared trusted_hosts file, where the server is already known,
    // so no host question appears.
    dialog->setKnownHostsFile(knownHostsFile.isEmpty() ? knownHosts : knownHostsFile);
    dialog->setLogin(sshd.login());
    dialog->setPassword(password);
    return dialog;
}

QStringList TestSftpDialog::rows(SftpDialog& dialog)
{
    // Column 1 holds the names; the loop reads the display text of every row, so the result is
    // empty while nothing is listed.
    const QAbstractItemModel* model = table(dialog)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

void TestSftpDialog::selectName(SftpDialog& dialog, const QString& name)
{
    const int row = rows(dialog).indexOf(name);
    // A missing name fails the test, with the name as the message.
    QVERIFY2(row >= 0, qPrintable(name));
    table(dialog)->selectRow(row);
}

void TestSftpDialog::doubleClickName(SftpDialog& dialog, const QString& name)
{
    const int row = rows(dialog).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QTableView* view = table(dialog);
    // Aims at the centre of the name cell, so the click lands on the row whatever the column
    // widths are.
    const QPoint centre = view->visualRect(view->model()->index(row, 1)).center();
    // A single click comes before the double-click, as in a real one.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void TestSftpDialog::loginListsStartDirectory()
{
    auto dialog = dialogFor(sshd.password());
    dialog->show();
    // The listing arrives asynchronously after login, so the check polls until it matches or
    // networkTimeout passes.
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    // A clean login leaves the status bar empty and shows no message.
    QCOMPARE(status(*dialog), QString());
    QVERIFY(prompts.messages().isEmpty());
}

void TestSftpDialog::unknownServerIsAsked()
{
    // A fresh, empty known-hosts file makes the server unknown for this test only.
    QTemporaryDir dir;
    const QString hosts = dir.filePath(QStringLiteral("known_hosts"));
    auto dialog = dialogFor(sshd.password(), hosts);
    // Answers the host question with Remember, so the key is expected to be written to hosts.
    prompts.choice = SftpDialog::RememberButton;
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    const QList<TestPrompts::Prompt> asked = prompts.ofKind(TestPrompts::Kind::Choice);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Unknown server"));
    QCOMPARE(asked.first().choices,
             (QStringList{"Connect and remember", "Connect once", "Cancel"}));
    // Both the default and the escape choice are Cancel, so Enter or Escape on the question does
    // not connect.
    QCOMPARE(asked.first().defaultChoice, int(SftpDialog::CancelHostButton));
    QCOMPARE(asked.first().escapeChoice, int(SftpDialog::CancelHostButton));
    QCOMPARE(asked.first().text,
             QStringLiteral("The server 127.0.0.1, port %1, is not known yet.\n\n"
                            "Its ssh-ed25519 key has the fingerprint\n%2\n\n"
                            "Compare it with the fingerprint the server's administrator gave you "
                            "and connect only if they are the same. Nothing is sent to the server "
                            "before you decide.")
                 .arg(sshd.port())
                 .arg(sshd.hostKeyFingerprint()));
    // Drops the key type and searches for the key data alone, which the written line must contain
    // whatever host prefix comes before it.
    QVERIFY(readFile(hosts).contains(sshd.hostKey().section(QLatin1Char(' '), 1).toLatin1()));

    // Remembered: the next login asks nothing.
    dialog->close();
    // Showing the closed dialog again logs in again, and this time the key is read from hosts.
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    // Still one question in total: the second login found the remembered key.
    QVERIFY(prompts.ofKind(TestPrompts::Kind::Choice).size() == 1);
}

void TestSftpDialog::wrongPasswordIsNotRetried()
{
    const QString wrongPassword = QStringLiteral("wrong-Pa55word");
    LogCapture log;
    auto dialog = dialogFor(wrongPassword);
    // Each startAuth emission is one login attempt; argument 1 carries the password that was sent.
    QSignalSpy attempts(dialog.get(), &SftpDialog::startAuth);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(status(*dialog), wrongLoginText, networkTimeout);
    // Leaves time for any automatic retry to start before the attempts are counted.
    QTest::qWait(300);
    // One refused password is one try: no automatic repeats that would lock the account.
    QCOMPARE(attempts.count(), 1);
    QCOMPARE(attempts.first().at(1).toString(), wrongPassword);
    QVERIFY(rows(*dialog).isEmpty());

    // The user types the right password and connects; no keyring is there, which must not matter.
    auto* passwordEdit = dialog->findChild<QLineEdit*>("passwordEdit");
    // selectAll makes the typed text replace the wrong password instead of being appended to it.
    passwordEdit->selectAll();
    QTest::keyClicks(passwordEdit, sshd.password());
    QTest::mouseClick(dialog->findChild<QPushButton*>("connectButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    // The second attempt is the user's click, not a retry.
    QCOMPARE(attempts.count(), 2);
    QCOMPARE(attempts.last().at(1).toString(), sshd.password());

    const QStringList messages = log.lines();
    // The log must record the authorization step under the word "autorization", while no line may
    // contain either password.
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
    // Mouse clicks need the viewport on screen, so the test waits for the window before it waits
    // for the listing.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);

    doubleClickName(*dialog, QStringLiteral("fw"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), fwRows, networkTimeout);
    // Backspace on the table goes to the parent folder.
    QTest::keyClick(table(*dialog), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("fw"));
    // Return opens the selected folder; Enter on '..' further down does the same for the parent.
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
    // The file dialog answers with this path, so the download is saved into scratch.
    prompts.fileName = target;
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    // Polls until the saved file holds the whole 40000-byte firmware with the same pattern.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(target), firmware, networkTimeout);
    // Once the transfer is finished, the progress bar is back at 0.
    QTRY_COMPARE(dialog->findChild<QProgressBar*>("progressBar")->value(), 0);
    QCOMPARE(status(*dialog), QString());
    // Exactly one save dialog was shown.
    QCOMPARE(prompts.fileDialogs().size(), 1);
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
    // Closing clears the listing at once, before any reconnect.
    QVERIFY(rows(*dialog).isEmpty());
    dialog->show();
    // The reopened window lists the start directory rather than fw, where it was closed, after a
    // fresh login: two startAuth emissions in all.
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    QCOMPARE(attempts.count(), 2);
}

void TestSftpDialog::uploadFirmwareHandsOverTempFile()
{
    auto dialog = dialogFor(sshd.password());
    // needUploadFirmware carries the temp file path as argument 0.
    QSignalSpy firmwareReady(dialog.get(), &SftpDialog::needUploadFirmware);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    // The button text names firmware for this .tbf file; for the .tlsf file in
    // uploadSettingsIsReadThenRemoved it names settings.
    QCOMPARE(upload->text(), QStringLiteral("Upload file to device (firmware)"));
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 1, networkTimeout);

    const QString path = firmwareReady.first().first().toString();
    const QFileInfo info(path);
    // The name must be upload-, then one or more word characters, then .tbf, inside a folder under
    // the system temp path whose name starts with tarn-fileserver-.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^upload-\\w+\\.tbf$")).match(info.fileName()).hasMatch(),
        qPrintable(path));
    QVERIFY2(info.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/tarn-fileserver-")),
             qPrintable(path));
    QCOMPARE(readFile(path), firmware);

    // The firmware upload reads the file later, so closing the window keeps it.
    dialog->close();
    QVERIFY(QFile::exists(path));
    // deleteTempFile removes the file itself; destroying the dialog below then removes its folder
    // as well.
    dialog->deleteTempFile();
    QVERIFY(!QFile::exists(path));
    dialog.reset();
    QVERIFY(!QFileInfo::exists(info.absolutePath()));
}

void TestSftpDialog::secondUploadKeepsFirstFile()
{
    auto dialog = dialogFor(sshd.password());
    QSignalSpy firmwareReady(dialog.get(), &SftpDialog::needUploadFirmware);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog), startRows, networkTimeout);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 1, networkTimeout);
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firmwareReady.count(), 2, networkTimeout);

    // The device may still be about to read the first file: each upload has its own, and each
    // stays until the device flow lets it go.
    const QString first = firmwareReady.at(0).first().toString();
    const QString second = firmwareReady.at(1).first().toString();
    // Each click got its own file, so the second download cannot overwrite what the device may
    // still be reading from the first.
    QVERIFY(first != second);
    QCOMPARE(readFile(first), firmware);
    QCOMPARE(readFile(second), firmware);
    dialog->releaseTempFile(first);
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(second));
    // A path the dialog did not hand out is left in place.
    dialog->releaseTempFile(QStringLiteral("/etc/passwd"));
    QVERIFY(QFile::exists(QStringLiteral("/etc/passwd")));
    dialog->releaseTempFile(second);
    QVERIFY(!QFile::exists(second));
}

void TestSftpDialog::uploadSettingsIsReadThenRemoved()
{
    auto dialog = dialogFor(sshd.password());
    QString path;
    QByteArray received;
    // With both objects in one thread, the default connection runs the lambda during the emission,
    // so the file is read while it still exists.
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
    QVERIFY2(QFileInfo(path).fileName().startsWith(QLatin1String("upload-")), qPrintable(path));
    QVERIFY(path.endsWith(QLatin1String(".tlsf")));
    // The file is already gone by the time received matched: settings files are removed once the
    // signal returns, unlike firmware files.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSftpDialog)
#include "tst_sftpdialog.moc"
