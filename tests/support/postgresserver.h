#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real PostgreSQL server for a test, from Debian's postgresql package: a cluster made by initdb
// in a temporary folder, owned by an unprivileged user (the package's "postgres" when the test
// runs as root), answering only on a Unix socket in that folder, with password authentication
// for the user "tarn". It can be stopped and started again on the same data.
class PostgresServer
{
public:
    // `durable`: the server's own defaults (every commit flushed to the disk), as a real line
    // runs it; otherwise flushing is off, which makes no difference to what the tests check.
    explicit PostgresServer(bool durable = false);
    ~PostgresServer();

    // The server's processes, for measuring what they use.
    qint64 processId() const;

    // initdb and the first start; false with why() when that fails.
    bool setUp();
    bool start();
    // A fast shutdown, as when the server machine goes away: sessions are cut.
    bool stop();
    bool isRunning() const;
    QString why() const { return m_why; }

    // Creates an empty database; false with why().
    bool createDatabase(const QString& name);

    QString user() const { return QStringLiteral("tarn"); }
    QString password() const { return QStringLiteral("line-secret-5093"); }
    QString socketFolder() const { return m_dir.path(); }
    int port() const { return 5432; }
    // postgresql://tarn@<socket folder, percent-encoded>:5432/<database>
    QString url(const QString& database) const;

    // The folder of the server programs (initdb, postgres, pg_isready).
    static QString binFolder();

private:
    bool runAsOwner(const QString& program, const QStringList& arguments, int timeoutMs);
    QStringList ownerCommand(const QString& program, const QStringList& arguments) const;
    bool waitUntilReady(int timeoutMs);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_why;
    bool m_asRoot;
    bool m_durable;
};
