#pragma once

#include "serverprocess.h"

#include <QStringList>
#include <QTemporaryDir>

// The misbehaving asyncssh SFTP server of tests/fixtures/sshd/hostile-sftp-server.py. The user
// name of a login picks what it does wrong (see the script).
class HostileSftpServer
{
public:
    static constexpr const char* defaultPassword = "hostile-test";

    explicit HostileSftpServer(const QString& password = QLatin1String(defaultPassword))
        : serverPassword(password)
    {
    }

    // Returns an error text, empty when the server listens.
    QString start();
    void stop() { server.stop(); }
    QString password() const { return serverPassword; }
    QString login(const QString& user = QStringLiteral("tester")) const;
    quint16 port() const { return sshPort; }
    // A port that accepts connections and never says anything, and one that greets as an SSH
    // server and then falls silent.
    quint16 silentPort() const { return silent; }
    quint16 mutePort() const { return mute; }
    // Every password tried so far, as "user<TAB>password".
    QStringList triedPasswords() const;

private:
    QString serverPassword;
    QTemporaryDir state;
    quint16 sshPort = 0;
    quint16 silent = 0;
    quint16 mute = 0;
    ServerProcess server;
};
