// The file-server window's passwords in a real Secret Service (gnome-keyring in a private D-Bus
// session, tests/fixtures/keyring/run-with-keyring): kept only after a successful login, found
// again for their own login, never offered for another.
#include "hostilesftpserver.h"
#include "sftpdialog.h"
#include "sftpfilesmodel.h"
#include "skiporfail.h"
#include "testprompts.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <qt5keychain/keychain.h>

#include <optional>

namespace {

// Milliseconds allowed for each wait that needs an answer from a test server; the waits without it
// use the QTRY default.
const int networkTimeout = 15000;

// What the keyring holds for a login, read straight from it; nullopt when it holds nothing.
std::optional<QString> keyringEntry(const QString& login)
{
    // The job reads under the service name the dialog itself stores under, so the test sees
    // exactly the dialog's entries.
    QKeychain::ReadPasswordJob job(QLatin1String(SftpDialog::keyringService));
    // The job is a stack object, so QtKeychain must not delete it after it finishes; its error and
    // text are read once the loop returns.
    job.setAutoDelete(false);
    job.setKey(login);
    QEventLoop loop;
    // Connecting before start means a job that finishes at once still ends the loop, which blocks
    // here until the keyring answers.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // Any error, including a missing entry, gives nullopt, so a keyring that cannot be read looks
    // the same as one holding nothing for this login.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

// Writes value under login in a service name of the test's own, leaving the dialog's entries
// untouched, and returns the job's error text, or an empty string when the write succeeded.
QString keyringError(const QString& login, const QString& value)
{
    QKeychain::WritePasswordJob job(QStringLiteral("tarn-test-probe"));
    job.setAutoDelete(false);
    job.setKey(login);
    job.setTextData(value);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError ? QString() : job.errorString();
}

// Names of the table's rows in the order its model holds them, read with NameRole from column 1.
QStringList rows(SftpDialog& dialog)
{
    const QAbstractItemModel* model = dialog.findChild<QTableView*>("filesTable")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data(SftpFilesModel::NameRole).toString();
    return names;
}

QString status(SftpDialog& dialog)
{
    // The message the status bar shows now; empty when none is shown.
    return dialog.findChild<QStatusBar*>("statusBar")->currentMessage();
}

void typeInto(QLineEdit* edit, const QString& text)
{
    // Select-all and Delete clear the field through key events first, so the field ends holding
    // exactly text and the dialog sees the same edits that typing makes.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// QtTest runs the slots in declaration order, and keptPasswordServesItsOwnLoginOnly begins from
// the entry onlyASuccessfulPasswordIsKept leaves in the keyring, so the two must keep this order;
// cleanup runs after each.
class TestSftpKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void onlyASuccessfulPasswordIsKept();
    void keptPasswordServesItsOwnLoginOnly();
    void passwordEditedDuringLoginIsNotKept_data();
    void passwordEditedDuringLoginIsNotKept();

private:
    std::unique_ptr<SftpDialog> dialogFor(const QString& login);
    QPushButton* connectButton(SftpDialog& dialog)
    {
        return dialog.findChild<QPushButton*>("connectButton");
    }

    // Records the dialog's questions and answers them; initTestCase sets its choice answer.
    ScopedTestPrompts prompts;
    // Two servers with different passwords, so a password kept for one login can be seen never to
    // reach the other.
    HostileSftpServer alpha{QStringLiteral("alpha-pass")};
    HostileSftpServer bravo{QStringLiteral("bravo-pass")};
    // Holds the known_hosts file that every dialog from dialogFor uses, for the whole run.
    QTemporaryDir scratch;
};

void TestSftpKeyring::initTestCase()
{
    // A probe write tells whether a Secret Service answers at all; without one every later check
    // would fail for reasons unrelated to the dialog.
    const QString failure = keyringError(QStringLiteral("probe"), QStringLiteral("probe"));
    if (!failure.isEmpty())
        TARN_SKIP_OR_FAIL(QStringLiteral("no Secret Service to test with (run through "
                                         "tests/fixtures/keyring/run-with-keyring): ") +
                          failure);
    for (HostileSftpServer* server : {&alpha, &bravo}) {
        // start returns an error text, empty when the server runs.
        const QString error = server->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QVERIFY(scratch.isValid());
    // Every choice question is answered with the Remember button, so a successful login leads to a
    // stored password.
    prompts.choice = SftpDialog::RememberButton;
}

void TestSftpKeyring::cleanup()
{
    // Choice prompts are fetched and dropped before verifyAllSeen checks the rest of what the
    // prompts recorded during the test.
    prompts.ofKind(TestPrompts::Kind::Choice);
    prompts.verifyAllSeen();
}

std::unique_ptr<SftpDialog> TestSftpKeyring::dialogFor(const QString& login)
{
    auto dialog = std::make_unique<SftpDialog>();
    dialog->setKnownHostsFile(scratch.filePath(QStringLiteral("known_hosts")));
    dialog->setLogin(login);
    return dialog;
}

void TestSftpKeyring::onlyASuccessfulPasswordIsKept()
{
    auto dialog = dialogFor(alpha.login());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Nothing stored yet: the window asks for the password and sends nothing.
    QTRY_COMPARE(status(*dialog), QStringLiteral("Enter the password for %1.").arg(alpha.login()));
    // No password typed and none in the keyring, so the server has seen no attempt.
    QVERIFY(alpha.triedPasswords().isEmpty());

    auto* password = dialog->findChild<QLineEdit*>("passwordEdit");
    typeInto(password, QStringLiteral("wrong-pass"));
    QTest::mouseClick(connectButton(*dialog), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(status(*dialog),
                              QStringLiteral("Wrong login or password, please try again"),
                              networkTimeout);
    // A failed login stores nothing, not even the wrong password.
    QCOMPARE(keyringEntry(alpha.login()), std::nullopt);

    typeInto(password, alpha.password());
    QTest::mouseClick(connectButton(*dialog), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("good.tbf")), networkTimeout);
    // The write may land after the listing already shows the server's file, hence the retrying
    // compare.
    QTRY_COMPARE_WITH_TIMEOUT(keyringEntry(alpha.login()), std::optional(alpha.password()),
                              networkTimeout);
    // The server records each attempt as user, a tab, then password; both attempts reach it, in
    // order.
    QCOMPARE(alpha.triedPasswords(), (QStringList{"tester\twrong-pass", "tester\talpha-pass"}));
}

void TestSftpKeyring::keptPasswordServesItsOwnLoginOnly()
{
    QCOMPARE(keyringEntry(alpha.login()), std::optional(alpha.password()));
    // Attempts from the earlier test stay on the server, so only those after this count are
    // compared.
    const int alphaTries = alpha.triedPasswords().size();

    // A new window finds the kept password for its login and logs in without being told it.
    auto dialog = dialogFor(alpha.login());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("good.tbf")), networkTimeout);
    // Exactly one new attempt, made with the kept password.
    QCOMPARE(alpha.triedPasswords().mid(alphaTries), QStringList{"tester\talpha-pass"});
    auto* password = dialog->findChild<QLineEdit*>("passwordEdit");
    QCOMPARE(password->text(), alpha.password());

    // Another login: the field empties, the keyring has nothing for it, nothing is sent.
    typeInto(dialog->findChild<QLineEdit*>("loginEdit"), bravo.login());
    // Switching the login empties the field rather than keeping the previous login's password.
    QCOMPARE(password->text(), QString());
    QTest::mouseClick(connectButton(*dialog), Qt::LeftButton);
    QTRY_COMPARE(status(*dialog), QStringLiteral("Enter the password for %1.").arg(bravo.login()));
    // Gives a late keyring lookup time to fill the field or start a login before the checks below.
    QTest::qWait(300);
    QCOMPARE(password->text(), QString());
    QVERIFY(bravo.triedPasswords().isEmpty());
    // The keyring still holds nothing for bravo's login.
    QCOMPARE(keyringEntry(bravo.login()), std::nullopt);
}

// Each row uses its own user, so its login starts with no keyring entry and neither row sees what
// the other stored.
void TestSftpKeyring::passwordEditedDuringLoginIsNotKept_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("connectAgain");
    QTest::newRow("edited only") << QStringLiteral("slow-auth") << false;
    QTest::newRow("edited and sent") << QStringLiteral("slow-auth-2") << true;
}

void TestSftpKeyring::passwordEditedDuringLoginIsNotKept()
{
    QFETCH(QString, user);
    QFETCH(bool, connectAgain);
    // The server takes a second to answer; meanwhile the user edits the password field.
    const QString login = alpha.login(user);
    const QString edited = QStringLiteral("edited-while-logging-in");
    auto dialog = dialogFor(login);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTRY_COMPARE(status(*dialog), QStringLiteral("Enter the password for %1.").arg(login));
    auto* password = dialog->findChild<QLineEdit*>("passwordEdit");
    typeInto(password, alpha.password());
    QTest::mouseClick(connectButton(*dialog), Qt::LeftButton);
    // Waits until the server holds the right password, so the edit below happens while that login
    // is still unanswered.
    QTRY_VERIFY_WITH_TIMEOUT(alpha.triedPasswords().contains(user + QStringLiteral("\talpha-pass")),
                             networkTimeout);
    typeInto(password, edited);
    if (connectAgain) {
        // The new password replaces the login in flight; it is wrong, so nothing may be kept.
        QTest::mouseClick(connectButton(*dialog), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(status(*dialog),
                                  QStringLiteral("Wrong login or password, please try again"),
                                  networkTimeout);
        // Time for a late keyring write to land before checking that none did.
        QTest::qWait(500);
        QCOMPARE(keyringEntry(login), std::nullopt);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rows(*dialog).contains(QStringLiteral("good.tbf")), networkTimeout);
    // The login in flight succeeds with the password that was sent, and that password, not the
    // edited text, is what gets stored.
    QTRY_COMPARE_WITH_TIMEOUT(keyringEntry(login), std::optional(alpha.password()), networkTimeout);
    // After a further wait the entry is still the sent password, so nothing replaced it with the
    // field's new text.
    QTest::qWait(300);
    QCOMPARE(keyringEntry(login), std::optional(alpha.password()));
}

QTEST_MAIN(TestSftpKeyring)
#include "tst_sftpkeyring.moc"
