/*
 * Runs a real sshd for the tests. start first checks for root, the sshd binary and the
 * QTemporaryDir state. It then opens state and its served subfolder to other users and launches
 * the TARN_RUN_SSHD script through ServerProcess, waiting for its login and password lines and for
 * the port to accept. hostKey, hostKeyFingerprint, addFile and addDir all work on files under
 * state, so they need start to have succeeded first.
 */
#include "sshdfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace {

quint16 freePort()
{
    // Binding port 0 lets the system choose an unused port; the probe is destroyed on return,
    // which frees the port for sshd.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

const QFile::Permissions worldReadableDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther;

} // namespace

SshdFixture::SshdFixture(quint16 port) : requestedPort(port) {}

QString SshdFixture::start()
{
    if (geteuid() != 0)
        return QStringLiteral("the SFTP server tests need root: sshd checks the test user's "
                              "password in /etc/shadow and the fixture creates the user");
    if (!QFileInfo(QStringLiteral("/usr/sbin/sshd")).isExecutable())
        return QStringLiteral("/usr/sbin/sshd is missing (Debian package openssh-server)");
    if (!state.isValid())
        return QStringLiteral("no temporary folder: %1").arg(state.errorString());
    // The server's session process runs as the test user and must reach the served folder.
    QDir(state.path()).mkpath(QStringLiteral("served"));
    QFile::setPermissions(state.path(), worldReadableDir);
    QFile::setPermissions(servedDir(), worldReadableDir);

    QString failure;
    // A port picked as free may be taken before sshd binds it; a second pick settles that.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A nonzero requested port is reused on every pass, while 0 takes a fresh pick each time,
        // so three passes may try three different ports.
        serverPort = requestedPort ? requestedPort : freePort();
        // Ends any child left from a failed pass, so it cannot hold the port or answer during the
        // next pass.
        server.stop();
        failure = server.start(QStringLiteral(TARN_RUN_SSHD),
                               {state.path(), QString::number(serverPort), servedDir()},
                               {QStringLiteral("login"), QStringLiteral("password")});
        if (failure.isEmpty())
            failure = server.waitForPort(serverPort);
        if (failure.isEmpty()) {
            serverLogin = server.value(QStringLiteral("login"));
            serverPassword = server.value(QStringLiteral("password"));
            return QString();
        }
        // A fixed port would fail the same way again, so only picked ports get the further passes.
        if (requestedPort)
            break;
    }
    // serverPort holds the last port tried, so the text names the one that failed last.
    return QStringLiteral("sshd on port %1: %2").arg(serverPort).arg(failure);
}

void SshdFixture::stop()
{
    server.stop();
}

QString SshdFixture::servedDir() const
{
    return state.filePath(QStringLiteral("served"));
}

QString SshdFixture::hostKey() const
{
    QFile file(state.filePath(QStringLiteral("host_ed25519.pub")));
    file.open(QIODevice::ReadOnly);
    // Keeps the first two space-separated fields of the .pub line, key type and key data, and
    // drops its trailing comment.
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 1);
}

QString SshdFixture::hostKeyFingerprint() const
{
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                  QStringLiteral("-f"), state.filePath(QStringLiteral("host_ed25519.pub"))});
    keygen.waitForFinished();
    // ssh-keygen -l prints the bit count, the fingerprint, the comment and the type separated by
    // spaces; field 1 is the fingerprint.
    return QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
}

QByteArray SshdFixture::addFile(const QString& relativePath, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    QFile file(QDir(servedDir()).filePath(relativePath));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return data;
}

void SshdFixture::addDir(const QString& relativePath)
{
    QDir(servedDir()).mkpath(relativePath);
}
