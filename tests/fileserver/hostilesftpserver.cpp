/*
 * Runs the hostile SFTP fixture script under python3, giving it the password and a record file in
 * a private temporary folder, then reads the three ports it announces. start must succeed before
 * login() or the port getters mean anything; until then the ports are 0. triedPasswords reads the
 * record file the script appends to.
 */
#include "hostilesftpserver.h"

#include <QFile>

QString HostileSftpServer::start()
{
    // Without the temporary folder there is nowhere for the password record, so start fails early.
    if (!state.isValid())
        return QStringLiteral("no temporary folder: %1").arg(state.errorString());
    QString failure = server.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral(TARN_HOSTILE_SFTP_SERVER),
         QStringLiteral("--password"), serverPassword, QStringLiteral("--record"),
         state.filePath(QStringLiteral("passwords"))},
        {QStringLiteral("silent-port"), QStringLiteral("mute-port"), QStringLiteral("port")});
    if (!failure.isEmpty())
        return failure + QStringLiteral(" (needs Debian's python3-asyncssh)");
    sshPort = quint16(server.value(QStringLiteral("port")).toUInt());
    silent = quint16(server.value(QStringLiteral("silent-port")).toUInt());
    mute = quint16(server.value(QStringLiteral("mute-port")).toUInt());
    // Only the SSH port is probed for connections; the silent and mute ports are taken as
    // announced.
    return server.waitForPort(sshPort);
}

QString HostileSftpServer::login(const QString& user) const
{
    return QStringLiteral("%1@127.0.0.1:%2").arg(user).arg(sshPort);
}

QStringList HostileSftpServer::triedPasswords() const
{
    QFile file(state.filePath(QStringLiteral("passwords")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
