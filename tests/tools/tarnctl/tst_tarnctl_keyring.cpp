// The shared journal's password in the system keyring: `tarnctl journal login` keeps it, and the
// production commands find it there, with no PGPASSWORD. Runs beside a real Secret Service
// (gnome-keyring in a private D-Bus session) and a real PostgreSQL server.
#include "postgresserver.h"

#include <QProcess>
#include <QtTest>

class TestTarnctlKeyring : public QObject
{
    Q_OBJECT

    PostgresServer m_server;

    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };

    // tarnctl without PGPASSWORD, and without ~/.pgpass (the launcher's home is new).
    Run tarnctl(const QStringList& args, const QByteArray& input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PGPASSWORD");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TARNCTL_PATH), args);
        process.waitForStarted();
        process.write(input);
        process.closeWriteChannel();
        Run run;
        if (!process.waitForFinished(60000))
            return run;
        run.status = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.setUp(), qPrintable(m_server.why())); }

    void passwordFromTheKeyring()
    {
        QVERIFY(m_server.createDatabase("kept"));
        const QString url = m_server.url("kept");

        // Nothing kept yet: the server refuses, and says so.
        const Run before = tarnctl({"history", "--journal", url});
        QCOMPARE(before.status, 2);
        QVERIFY2(before.err.contains("password"), qPrintable(before.err));

        // A wrong password is not kept.
        const Run wrong = tarnctl({"journal", "login", "--journal", url}, "not-it\n");
        QCOMPARE(wrong.status, 3);
        QCOMPARE(tarnctl({"history", "--journal", url}).status, 2);

        const Run login =
            tarnctl({"journal", "login", "--journal", url}, m_server.password().toUtf8() + "\n");
        QVERIFY2(login.status == 0, qPrintable(login.err));
        QVERIFY(login.out.contains("kept in the keyring"));

        const Run after = tarnctl({"history", "--journal", url, "--json"});
        QVERIFY2(after.status == 0, qPrintable(after.err));
        for (const Run& run : {before, wrong, login, after}) {
            QVERIFY(!run.out.contains(m_server.password()));
            QVERIFY(!run.err.contains(m_server.password()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTarnctlKeyring)
#include "tst_tarnctl_keyring.moc"
