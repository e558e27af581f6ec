#include "hostilesftpserver.h"

QString HostileSftpServer::start()
{
    QString failure = server.start(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-W"), QStringLiteral("ignore"),
                                    QStringLiteral(TARN_HOSTILE_SFTP_SERVER),
                                    QStringLiteral("--password"), QLatin1String(password)},
                                   {QStringLiteral("port")});
    if (!failure.isEmpty())
        return failure + QStringLiteral(" (needs Debian's python3-asyncssh)");
    port = quint16(server.value(QStringLiteral("port")).toUInt());
    return server.waitForPort(port);
}

QString HostileSftpServer::login() const
{
    return QStringLiteral("tester@127.0.0.1:%1").arg(port);
}
