#pragma once

#include "ftpfile.h"

#include <QObject>
#include <QString>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <atomic>

// Owns one SSH and one SFTP session and does all network work of the file-server window. It lives
// in a thread of its own; the window reaches it only through queued calls.
class SftpWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int readBlockSize = 16384;
    // Password rounds a server may answer with "partial" before the login counts as refused.
    static constexpr int maxPasswordRounds = 3;

    explicit SftpWorker(QObject* parent = nullptr);
    ~SftpWorker() override;

    // Callable from any thread: stops a transfer after the block in progress and releases the
    // sessions in the worker's own thread once the operation running there has returned.
    void closeSession();
    // Callable from any thread: ends the running download after the block in progress.
    void stopTransfer();
    bool isRunning() const { return running; }

    // The directory that listing `dir` opens when `current` is the current one.
    static QString resolveDir(const QString& current, const QString& dir);
    // Whether a listed name is shown: unsafe names (empty, "/" or NUL inside) and hidden names
    // are dropped, ".." is kept.
    static bool isListed(const QString& name);

signals:
    void errorReceived(const QString& text);
    void filesListReceived(const QList<FtpFile>& files);
    void successConnection(const QString& addr);
    void sendStatus(const QString& text);
    void sendProgress(int percent);
    void accessDenied();
    // `complete` is false when the download failed or was stopped; the partial file is removed.
    void fileDownloaded(bool temp, bool complete);

public slots:
    void slotAcceptUserLogin(const QString& addr, const QString& pass);
    void changeDir(const QString& path);
    void downloadFile(const QString& path, const QString& dest, bool temp);
    // Empty means libssh's own known-hosts file. Takes effect at the next login.
    void setKnownHostsFile(const QString& path);

private:
    ssh_session connectSsh(const char* host, const char* user, int verbosity,
                           const QString& password);
    int verifyKnownhost(ssh_session session);
    int authenticateConsole(ssh_session session, const QString& password);
    void error(ssh_session session);
    void sftpConnection(ssh_session session);
    int sftpListDir(ssh_session session, sftp_session sftp, const QString& dir);
    int sftpReadSync(ssh_session session, sftp_session sftp, const QString& from,
                     const QString& dest);
    Q_INVOKABLE void releaseSession();

    ssh_session session = nullptr;
    sftp_session sftp = nullptr;
    sftp_dir currentDir = nullptr;
    std::atomic<bool> running{true};
    QString knownHostsFile;
};
