// The file-server window against hostile servers: a password must reach only the server it was
// stored for, only transient failures are tried again, Close and quitting end any transfer at
// once, and nothing a server says is shown as markup.
#include "fileservercredentials.h"
#include "hostilesftpserver.h"
#include "servertext.h"
#include "sftpdialog.h"
#include "sftpfilesmodel.h"
#include "testprompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTcpServer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Bound for network steps; stopLimitMs bounds how long Close, Cancel or destroying the dialog may
// take to end a transfer.
const int networkTimeout = 15000;
const qint64 stopLimitMs = 2000;

// Reads names through NameRole, the form the tests compare with plain file names such as good.tbf.
QStringList rows(SftpDialog& dialog)
{
    const QAbstractItemModel* model = dialog.findChild<QTableView*>("filesTable")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, SftpFilesModel::NameColumn)
                     .data(SftpFilesModel::NameRole)
                     .toString();
    return names;
}

// Reads the display text of the same column, the form the user sees, which serverTextIsShownAsText
// checks character by character.
QStringList shownNames(SftpDialog& dialog)
{
    const QAbstractItemModel* model = dialog.findChild<QTableView*>("filesTable")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, SftpFilesModel::NameColumn).data().toString();
    return names;
}

QString status(SftpDialog& dialog)
{
    return dialog.findChild<QStatusBar*>("statusBar")->currentMessage();
}

QLineEdit* field(SftpDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(name);
}

// Deletes the old text first, so the field ends up holding only the new text; typing it as key
// events reaches the dialog the way a user's input does.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void clickConnect(SftpDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>("connectButton"), Qt::LeftButton);
}

// Listens on a port the system picks and frees it when the probe is destroyed on return, so a
// connection to that port is normally refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestSftpDialogHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passwordStaysWithItsServer();
    void onlyTransientFailuresAreRetried_data();
    void onlyTransientFailuresAreRetried();
    void changedKeyIsRefusedOnce();
    void closeOrQuitEndsTransferAtOnce_data();
    void closeOrQuitEndsTransferAtOnce();
    void cancelButtonStopsTransfer();
    void serverTextIsShownAsText();
    void realBoxesShowPlainText();
    void longListingArrivesInBatchesAndIsCut();

private:
    std::unique_ptr<SftpDialog> dialogFor(const QString& login, const QString& password);

    ScopedTestPrompts prompts;
    // Two hostile servers, each with its own password; their logs of received passwords grow over
    // the whole run, so tests compare against counts taken at their start.
    HostileSftpServer alpha{QStringLiteral("alpha-pass")};
    HostileSftpServer bravo{QStringLiteral("bravo-pass")};
    QTemporaryDir scratch;
    QString hosts;
};

void TestSftpDialogHostile::initTestCase()
{
    // Unlike the sshd fixture, a failure to start here is never a skip.
    for (HostileSftpServer* server : {&alpha, &bravo}) {
        const QString failure = server->start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QVERIFY(scratch.isValid());
}

void TestSftpDialogHostile::init()
{
    // Every test meets the servers for the first time.
    hosts = scratch.filePath(QStringLiteral("hosts_%1").arg(QTest::currentTestFunction()));
    if (QTest::currentDataTag())
        hosts += QLatin1Char('_') + QString::number(qHash(QString(QTest::currentDataTag())));
    // Removes a file with the same name left by an earlier run.
    QFile::remove(hosts);
}

void TestSftpDialogHostile::cleanup()
{
    prompts.verifyAllSeen();
    prompts.reset();
}

std::unique_ptr<SftpDialog> TestSftpDialogHostile::dialogFor(const QString& login,
                                                             const QString& password)
{
    auto dialog = std::make_unique<SftpDialog>();
    dialog->setKnownHostsFile(hosts);
    // Short limits make stalled servers fail well inside the test waits; tests that need other
    // limits set their own.
    SftpLimits limits;
    limits.silence = 500ms;
    limits.stopGrace = 300ms;
    dialog->setLimits(limits);
    dialog->setLogin(login);
    dialog->setPassword(password);
    return dialog;
}

void TestSftpDialogHostile::passwordStaysWithItsServer()
{
    // The configured pair is server A's; the user then turns to server B.
    SftpDialog dialog;
    dialog.setKnownHostsFile(hosts);
    // Stands in for stored settings that pair alpha's login with alpha's password; the credentials
    // object reads them through the lambda.
    const QVariantMap configured{{FileServerCredentials::loginKey, alpha.login()},
                                 {FileServerCredentials::passwordKey, alpha.password()}};
    dialog.setCredentials(
        FileServerCredentials([configured](const QString& key) { return configured.value(key); }));
    // Accepts each unknown key for this connection only, so nothing is written to hosts.
    prompts.choice = SftpDialog::OnceButton;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(rows(dialog).contains(QStringLiteral("good.tbf")), networkTimeout);
    // Each entry is the user and the password, separated by a tab, for one authentication the
    // server received.
    QCOMPARE(alpha.triedPasswords(), QStringList{"tester\talpha-pass"});

    QLineEdit* loginEdit = field(dialog, "loginEdit");
    QLineEdit* passwordEdit = field(dialog, "passwordEdit");
    typeInto(loginEdit, bravo.login());
    // Changing the login empties the password field, so alpha's password is not offered to bravo.
    QCOMPARE(passwordEdit->text(), QString());
    clickConnect(dialog);
    // With no password, the dialog asks for one instead of connecting.
    QTRY_COMPARE(status(dialog), QStringLiteral("Enter the password for %1.").arg(bravo.login()));
    QTest::qWait(300);
    QVERIFY2(bravo.triedPasswords().isEmpty(), "nothing may be sent to B without its password");

    typeInto(passwordEdit, bravo.password());
    clickConnect(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!bravo.triedPasswords().isEmpty(), networkTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(rows(dialog).contains(QStringLiteral("good.tbf")), networkTimeout);
    QCOMPARE(bravo.triedPasswords(), QStringList{"tester\tbravo-pass"});
    QCOMPARE(prompts.ofKind(TestPrompts::Kind::Choice).size(), 2); // A's key, then B's

    // Back to A: its stored password comes back for it, and only for it.
    typeInto(loginEdit, alpha.login());
    QCOMPARE(passwordEdit->text(), QString());
    clickConnect(dialog);
    // Alpha's second attempt uses its stored password, which returns to the field only for alpha's
    // login.
    QTRY_COMPARE_WITH_TIMEOUT(alpha.triedPasswords().size(), 2, networkTimeout);
    QCOMPARE(alpha.triedPasswords().last(), QStringLiteral("tester\talpha-pass"));
    QCOMPARE(passwordEdit->text(), alpha.password());
    QCOMPARE(bravo.triedPasswords(), QStringList{"tester\tbravo-pass"});
    // Fetches the host question asked again for alpha, whose key OnceButton did not remember,
    // before cleanup checks the prompts.
    prompts.ofKind(TestPrompts::Kind::Choice);
}

void TestSftpDialogHostile::onlyTransientFailuresAreRetried_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("serverTries");     // passwords the server received
    QTest::addColumn<QString>("finalStatus"); // empty: logged in
    QTest::newRow("wrong password")
        << alpha.login() << "wrong" << 1 << 1 << "Wrong login or password, please try again";
    const quint16 port = closedPort();
    // Nothing listens on this port, so no password reaches any server, and the status text names
    // the port.
    QTest::newRow("refused") << QStringLiteral("tester@127.0.0.1:%1").arg(port) << "x" << 1 << 0
                             << QStringLiteral("The server 127.0.0.1:%1 refused the connection. "
                                               "Check the port.")
                                    .arg(port);
    // A dropped connection counts as transient: one retry succeeds, so two attempts reach the
    // server.
    QTest::newRow("dropped once") << alpha.login(QStringLiteral("drop-once-dialog"))
                                  << alpha.password() << 2 << 2 << QString();
    // A server that never answers is tried 1 + maxAutoRetries times in all, and then the dialog
    // gives up with the timeout text.
    QTest::newRow("timed out every time")
        << alpha.login(QStringLiteral("stall-auth")) << alpha.password()
        << 1 + SftpDialog::maxAutoRetries << 1 + SftpDialog::maxAutoRetries
        << QStringLiteral("The server 127.0.0.1:%1 did not answer within 1 s.").arg(alpha.port());
}

void TestSftpDialogHostile::onlyTransientFailuresAreRetried()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, attempts);
    QFETCH(int, serverTries);
    QFETCH(QString, finalStatus);
    // alpha's log keeps entries from earlier tests and rows, so only its growth is compared.
    const int triedBefore = alpha.triedPasswords().size();
    auto dialog = dialogFor(login, password);
    prompts.choice = SftpDialog::OnceButton;
    QSignalSpy sent(dialog.get(), &SftpDialog::startAuth);
    dialog->show();
    if (finalStatus.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("good.tbf")),
                                 networkTimeout);
    else
        QTRY_COMPARE_WITH_TIMEOUT(status(*dialog), finalStatus, networkTimeout);
    // A further second lets any pending retry show up before the count.
    QTest::qWait(1000);
    QCOMPARE(sent.count(), attempts);
    // For the refused row the difference is 0, since that row never reaches alpha.
    QCOMPARE(alpha.triedPasswords().size() - triedBefore, serverTries);
    prompts.ofKind(TestPrompts::Kind::Choice);
}

void TestSftpDialogHostile::changedKeyIsRefusedOnce()
{
    // A key of the same type that is not the server's is remembered for it.
    const QString key = scratch.filePath(QStringLiteral("other_key"));
    QFile::remove(key);
    QCOMPARE(
        QProcess::execute(QStringLiteral("ssh-keygen"),
                          {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                           QStringLiteral("-N"), QString(), QStringLiteral("-f"), key}),
        0);
    QFile publicKey(key + QStringLiteral(".pub"));
    QVERIFY(publicKey.open(QIODevice::ReadOnly));
    QFile file(hosts);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes the fresh key's type and data, the first two fields of its .pub line, as the
    // remembered key for alpha's port, so alpha's real key differs from it.
    file.write(QStringLiteral("[127.0.0.1]:%1 ").arg(alpha.port()).toLatin1() +
               publicKey.readAll().split(' ').mid(0, 2).join(' ') + '\n');
    file.close();
    const int triedBefore = alpha.triedPasswords().size();
    auto dialog = dialogFor(alpha.login(), alpha.password());
    QSignalSpy sent(dialog.get(), &SftpDialog::startAuth);
    dialog->show();
    // No choice answer is set: a known but different key brings a message, not a question.
    QTRY_VERIFY_WITH_TIMEOUT(!prompts.messages().isEmpty(), networkTimeout);
    QTest::qWait(1000);
    const QList<TestPrompts::Prompt> boxes = prompts.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Host key for server changed. For security reason, "
                                                "connection will be stopped."));
    // One attempt started, yet alpha received no password, so the key check comes before
    // authentication.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(alpha.triedPasswords().size(), triedBefore);
    QCOMPARE(status(*dialog),
             QStringLiteral("The key of 127.0.0.1:%1 differs from the one remembered for it. "
                            "Nothing was sent to it.")
                 .arg(alpha.port()));
}

void TestSftpDialogHostile::closeOrQuitEndsTransferAtOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("closeFirst");
    // stall.tbf and stall-open.tbf hang the read and the open, while slow.tbf keeps data flowing;
    // closeFirst false skips Close and only destroys the dialog, as quitting does.
    QTest::newRow("stalled read, close") << QStringLiteral("stall.tbf") << true;
    QTest::newRow("stalled read, quit") << QStringLiteral("stall.tbf") << false;
    QTest::newRow("stalled open, quit") << QStringLiteral("stall-open.tbf") << false;
    QTest::newRow("busy transfer, close") << QStringLiteral("slow.tbf") << true;
}

void TestSftpDialogHostile::closeOrQuitEndsTransferAtOnce()
{
    QFETCH(QString, file);
    QFETCH(bool, closeFirst);
    auto dialog = std::make_unique<SftpDialog>();
    dialog->setKnownHostsFile(hosts);
    SftpLimits limits;
    limits.silence = 60s; // nothing times out: only the window ends the transfer
    dialog->setLimits(limits);
    dialog->setLogin(alpha.login());
    dialog->setPassword(alpha.password());
    prompts.choice = SftpDialog::OnceButton;
    prompts.fileName = scratch.filePath(QStringLiteral("closed.tbf"));
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(file), networkTimeout);
    // Starts the download directly; the save path comes from prompts.fileName.
    dialog->downloadFileRequest(file);
    // An enabled Cancel button marks a running transfer.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QPushButton*>("cancelButton")->isEnabled(),
                             networkTimeout);
    // Lets the transfer get under way before the stop is timed.
    QTest::qWait(300);

    QElapsedTimer clock;
    clock.start();
    if (closeFirst) {
        dialog->close();
        // Cancel turns disabled once the transfer has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->findChild<QPushButton*>("cancelButton")->isEnabled(),
                                 stopLimitMs);
        QVERIFY2(clock.elapsed() < stopLimitMs, qPrintable(QString::number(clock.elapsed())));
        // Shown again, the window logs in anew at once.
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(file), networkTimeout);
        clock.restart();
    }
    // Destroying the dialog stands for quitting, and it must also finish within stopLimitMs,
    // counted from the restart after reopening when Close came first.
    dialog.reset();
    QVERIFY2(clock.elapsed() < stopLimitMs, qPrintable(QString::number(clock.elapsed())));
    // In every row, no partial file is left at the save path.
    QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("closed.tbf"))));
    prompts.ofKind(TestPrompts::Kind::Choice);
    prompts.fileDialogs();
}

void TestSftpDialogHostile::cancelButtonStopsTransfer()
{
    auto dialog = dialogFor(alpha.login(), alpha.password());
    prompts.choice = SftpDialog::OnceButton;
    const QString target = scratch.filePath(QStringLiteral("cancelled.tbf"));
    prompts.fileName = target;
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("slow.tbf")), networkTimeout);
    auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
    // Cancel is disabled while no transfer runs.
    QVERIFY(!cancel->isEnabled());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    dialog->downloadFileRequest(QStringLiteral("slow.tbf"));
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isEnabled(), networkTimeout);
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    // A cancelled download reports this status within the same limit as Close.
    QTRY_COMPARE_WITH_TIMEOUT(status(*dialog), QStringLiteral("Download cancelled"), stopLimitMs);
    QVERIFY(clock.elapsed() < stopLimitMs);
    QTRY_VERIFY(!cancel->isEnabled());
    // The partial file is not kept.
    QVERIFY(!QFile::exists(target));
    // The session is still there: the file comes whole when asked again.
    dialog->downloadFileRequest(QStringLiteral("good.tbf"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), networkTimeout);
    prompts.ofKind(TestPrompts::Kind::Choice);
    prompts.fileDialogs();
}

void TestSftpDialogHostile::serverTextIsShownAsText()
{
    auto dialog = dialogFor(alpha.login(), alpha.password());
    prompts.choice = SftpDialog::OnceButton;
    prompts.fileName = scratch.filePath(QStringLiteral("html.tbf"));
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("good.tbf")), networkTimeout);

    // Names: every one shown, none with a control character or direction mark.
    const QStringList shown = shownNames(*dialog);
    // Markup in a name is kept as its literal characters.
    QVERIFY(shown.contains(QStringLiteral("<b>bold<b>.tbf")));
    // Compared by its exact UTF-8 bytes; the loop below checks that no character in any shown name
    // counts as unsafe.
    QVERIFY(shown.contains(QString::fromUtf8("\xef\xbf\xbd[2J\xef\xbf\xbd[31mred.tbf")));
    for (const QString& name : shown) {
        for (const QChar c : name)
            QVERIFY2(!ServerText::isUnsafe(c), qPrintable(name));
    }

    // An error text full of markup arrives as a plain-text box, quoted word for word.
    dialog->downloadFileRequest(QStringLiteral("html-error.tbf"));
    QTRY_VERIFY_WITH_TIMEOUT(!prompts.ofKind(TestPrompts::Kind::Message).isEmpty(),
                             networkTimeout);
    const QString text = prompts.ofKind(TestPrompts::Kind::Message).last().text;
    // The dialog's own prefix comes first, followed by the server's text unchanged.
    QVERIFY2(text.startsWith(QLatin1String("Cannot open file:")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("<h1 style='color:green'>Session expired</h1>")),
             qPrintable(text));
    for (const QChar c : text)
        QVERIFY2(!ServerText::isUnsafe(c), qPrintable(text));
    prompts.ofKind(TestPrompts::Kind::Choice);
    prompts.fileDialogs();
}

void TestSftpDialogHostile::realBoxesShowPlainText()
{
    // The real prompts, as the program shows them: markup stays text in boxes and questions.
    setUserPrompts(nullptr);
    QWidget parent;
    parent.show();
    UserPrompts real;
    const QString markup = QStringLiteral("<h1>Session expired</h1><a href='x'>log in</a>");
    real.showNonModalMessage(&parent, QMessageBox::Critical, QStringLiteral("Error"), markup);
    // The non-modal box is a child of parent, so it can be found there at once.
    auto* box = parent.findChild<QMessageBox*>();
    QVERIFY(box);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    bool quoted = false;
    // The label holding the markup must be plain text itself, not only the box as a whole.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() == markup) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            quoted = true;
        }
    }
    QVERIFY(quoted);
    box->close();

    // A zero timer fires inside choose's modal event loop, once the question is the active modal
    // widget, and clicks its second button.
    QTimer::singleShot(0, [] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(question);
        QCOMPARE(question->textFormat(), Qt::PlainText);
        question->buttons().at(1)->click();
    });
    // Button index 1, B, is clicked, so choose must return 1.
    QCOMPARE(real.choose(&parent, QMessageBox::Warning, QStringLiteral("Unknown server"), markup,
                         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2, 2),
             1);
    setUserPrompts(&prompts);
}

void TestSftpDialogHostile::longListingArrivesInBatchesAndIsCut()
{
    // A folder holding more entries than maxEntries is listed for this login.
    auto dialog = dialogFor(alpha.login(QStringLiteral("many-6000")), alpha.password());
    SftpLimits limits;
    // A fresh SftpLimits replaces the one set in dialogFor, so silence and stopGrace go back to
    // the struct's defaults here.
    limits.maxEntries = 4500;
    dialog->setLimits(limits);
    prompts.choice = SftpDialog::OnceButton;
    // The table shows a sort proxy; rowsInserted is counted on its source model, where the batches
    // arrive.
    QAbstractItemModel* source =
        qobject_cast<QSortFilterProxyModel*>(dialog->findChild<QTableView*>("filesTable")->model())
            ->sourceModel();
    QSignalSpy inserted(source, &QAbstractItemModel::rowsInserted);
    dialog->show();
    QTRY_COMPARE_WITH_TIMEOUT(rows(*dialog).size(), 4500, networkTimeout);
    QCOMPARE(inserted.count(), 3); // 2000, 2000, 500: the window never waits for all of them
    QCOMPARE(status(*dialog),
             QStringLiteral("Only the first 4500 entries are shown: the folder holds more."));
    // '..' stays first and counts among the 4500 rows.
    QCOMPARE(rows(*dialog).first(), QStringLiteral(".."));
    prompts.ofKind(TestPrompts::Kind::Choice);
}

QTEST_MAIN(TestSftpDialogHostile)
#include "tst_sftpdialoghostile.moc"
