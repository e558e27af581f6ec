/*
 * Runs a throwaway PostgreSQL cluster for tests. setUp checks for the server programs, hands the
 * temporary folder to the postgres user under root, writes a password file for initdb, creates the
 * cluster and calls start. start launches postgres with its output appended to server.log and
 * polls pg_isready until it answers; stop sends SIGINT and kills after a time-out. Every program
 * goes through ownerCommand, so under root each one runs as the postgres user. Failures leave a
 * reason in m_why, which the next failure overwrites.
 */
#include "postgresserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kOwner[] = "postgres";
} // namespace

// Whether to switch users is fixed once, from the real user ID at construction.
PostgresServer::PostgresServer(bool durable) : m_asRoot(::getuid() == 0), m_durable(durable) {}

qint64 PostgresServer::processId() const
{
    // Zero when no server was started or after stop has released it.
    return m_server ? m_server->processId() : 0;
}

PostgresServer::~PostgresServer()
{
    stop();
}

QString PostgresServer::binFolder()
{
    // Version folders sort by number, so "16" ranks above "9", and the highest one holding initdb
    // wins; with folders 9, 13 and 16 where only 9 and 13 hold initdb, the result is the 13
    // folder. A name that is not a number sorts as 0.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

QStringList PostgresServer::ownerCommand(const QString& program, const QStringList& arguments) const
{
    const QString path = binFolder() + QLatin1Char('/') + program;
    // Not root: the program runs directly as the current user, who then owns the cluster.
    if (!m_asRoot)
        return QStringList{path} + arguments;
    // setpriv runs the program itself (no child in between), so signals reach the server.
    return QStringList{QStringLiteral("/usr/bin/setpriv"),
                       QStringLiteral("--reuid=%1").arg(QLatin1String(kOwner)),
                       QStringLiteral("--regid=%1").arg(QLatin1String(kOwner)),
                       QStringLiteral("--init-groups"),
                       QStringLiteral("--"),
                       path} +
           arguments;
}

bool PostgresServer::runAsOwner(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const QStringList command = ownerCommand(program, arguments);
    QProcess process;
    // Merged channels put the program's error text into readAll, so m_why carries its own message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    process.start(command.first(), command.mid(1));
    // A time-out, a crash and a non-zero exit code all count as failure.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_why = QStringLiteral("%1 failed: %2")
                    .arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool PostgresServer::setUp()
{
    if (binFolder().isEmpty()) {
        m_why = QStringLiteral("no PostgreSQL server programs (scripts/install-deps test)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    // As root, the folder must belong to postgres, since initdb and the server run as that user
    // and write the data folder inside it.
    if (m_asRoot) {
        const passwd* owner = ::getpwnam(kOwner);
        if (!owner) {
            m_why = QStringLiteral("no user \"postgres\" to run the server as");
            return false;
        }
        if (::chown(QFile::encodeName(m_dir.path()).constData(), owner->pw_uid, owner->pw_gid) !=
            0) {
            m_why = QStringLiteral("cannot give the temporary folder to postgres");
            return false;
        }
    }
    // The password reaches initdb through a file rather than the command line; the file is removed
    // right after initdb, whatever its result.
    QFile passwordFile(m_dir.filePath(QStringLiteral("password")));
    if (!passwordFile.open(QIODevice::WriteOnly))
        return false;
    passwordFile.write(password().toUtf8() + '\n');
    passwordFile.close();
    // Read for group and others lets the postgres user read a file created by root.
    passwordFile.setPermissions(QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
    // With scram-sha-256 every connection must present password(); --no-sync skips initdb's final
    // flush, and two minutes leave room for a slow machine.
    const bool made = runAsOwner(QStringLiteral("initdb"),
                                 {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                  QStringLiteral("-U"), user(), QStringLiteral("--pwfile"),
                                  passwordFile.fileName(), QStringLiteral("--auth=scram-sha-256"),
                                  QStringLiteral("-E"), QStringLiteral("UTF8"),
                                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                                 120000);
    QFile::remove(passwordFile.fileName());
    return made && start();
}

bool PostgresServer::start()
{
    if (isRunning())
        return true;
    // An empty listen_addresses turns TCP off, so the server answers only on the socket in the
    // folder given by -k; the port still names that socket file.
    QStringList arguments{QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                          QStringLiteral("-k"), m_dir.path(),
                          QStringLiteral("-p"), QString::number(port()),
                          QStringLiteral("-c"), QStringLiteral("listen_addresses=")};
    // Without durability, fsync, full-page writes and synchronous commit are all switched off.
    if (!m_durable)
        arguments << QStringLiteral("-c") << QStringLiteral("fsync=off") << QStringLiteral("-c")
                  << QStringLiteral("full_page_writes=off") << QStringLiteral("-c")
                  << QStringLiteral("synchronous_commit=off");
    const QStringList command = ownerCommand(QStringLiteral("postgres"), arguments);
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the log of earlier runs when the server is stopped and started again on the
    // same data.
    m_server->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")),
                                    QIODevice::Append);
    m_server->setWorkingDirectory(m_dir.path());
    m_server->start(command.first(), command.mid(1));
    if (!m_server->waitForStarted(10000)) {
        m_why = QStringLiteral("the server did not start");
        return false;
    }
    return waitUntilReady(60000);
}

bool PostgresServer::waitUntilReady(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // A server that exited on its own leaves its reason in server.log, which becomes m_why.
        if (m_server->state() == QProcess::NotRunning) {
            QFile log(m_dir.filePath(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            m_why = QStringLiteral("the server stopped: ") + QString::fromLocal8Bit(log.readAll());
            return false;
        }
        QProcess ready;
        // pg_isready exits 0 once the server accepts connections; it is probed every 50 ms, each
        // probe given up to 5 s, until timeoutMs has passed.
        ready.start(binFolder() + QStringLiteral("/pg_isready"),
                    {QStringLiteral("-q"), QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"),
                     QString::number(port())});
        if (ready.waitForFinished(5000) && ready.exitCode() == 0)
            return true;
        QThread::msleep(50);
    }
    m_why = QStringLiteral("the server did not get ready");
    return false;
}

bool PostgresServer::stop()
{
    if (!m_server)
        return true;
    if (m_server->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_server->processId()), SIGINT); // fast shutdown
        // After 30 s without an exit, QProcess::kill sends SIGKILL.
        if (!m_server->waitForFinished(30000)) {
            m_server->kill();
            m_server->waitForFinished();
        }
    }
    // Dropping the process makes isRunning false and lets start create a fresh one.
    m_server.reset();
    return true;
}

bool PostgresServer::isRunning() const
{
    return m_server && m_server->state() != QProcess::NotRunning;
}

bool PostgresServer::createDatabase(const QString& name)
{
    // A unique connection name keeps this connection apart from any other in Qt's process-wide
    // connection list.
    const QString connection =
        QStringLiteral("fixture-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // A host that is a folder path makes the client library connect through the Unix socket in
        // that folder.
        db.setHostName(socketFolder());
        db.setPort(port());
        db.setUserName(user());
        db.setPassword(password());
        // The postgres database made by initdb is used because the new one does not exist yet.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            m_why = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // A name of the test's own, not input: it cannot be bound as a parameter here.
            created = query.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
            if (!created)
                m_why = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return created;
}

QString PostgresServer::url(const QString& database) const
{
    return QStringLiteral("postgresql://") + user() + QLatin1Char('@') +
           QString::fromUtf8(QUrl::toPercentEncoding(socketFolder())) + QLatin1Char(':') +
           QString::number(port()) + QLatin1Char('/') + database;
}
