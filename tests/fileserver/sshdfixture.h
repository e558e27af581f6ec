#pragma once

#include "serverprocess.h"

#include <QString>
#include <QTemporaryDir>

// A real OpenSSH server on 127.0.0.1 serving a temporary folder over SFTP to a local test user
// that exists only while the server runs, with a host key of its own
// (tests/fixtures/sshd/run-sshd).
class SshdFixture
{
public:
    // Port 0 picks a free one.
    explicit SshdFixture(quint16 port = 0);

    // Returns why the server cannot run here, empty when it runs.
    QString start();
    // Stops the server; its test user is removed with it.
    void stop();

    quint16 port() const { return serverPort; }
    QString login() const { return serverLogin; }
    QString user() const { return serverLogin.section(QLatin1Char('@'), 0, 0); }
    QString password() const { return serverPassword; }
    // The folder the server lists as its start directory.
    QString servedDir() const;
    // The server's public host key as a known-hosts key text ("ssh-ed25519 AAAA...").
    QString hostKey() const;
    // Its SHA256 fingerprint as OpenSSH shows it ("SHA256:...").
    QString hostKeyFingerprint() const;

    // Writes a file of `size` bytes (a repeating pattern) under the served folder.
    QByteArray addFile(const QString& relativePath, int size);
    void addDir(const QString& relativePath);

private:
    QTemporaryDir state;
    quint16 requestedPort;
    quint16 serverPort = 0;
    QString serverLogin;
    QString serverPassword;
    ServerProcess server;
};
