#pragma once

#include "serverprocess.h"

// The misbehaving asyncssh SFTP server of tests/fixtures/sshd/hostile-sftp-server.py.
class HostileSftpServer
{
public:
    static constexpr const char* password = "hostile-test";

    // Returns an error text, empty when the server listens.
    QString start();
    QString login() const;

private:
    quint16 port = 0;
    ServerProcess server;
};
