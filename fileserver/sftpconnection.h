#pragma once

#include "ftpfile.h"
#include "hostkeyinfo.h"
#include "sftpfailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <optional>

class SessionGuard;
struct LoginAddress;

// One SSH connection with its SFTP session: the libssh calls of the file-server worker, each one
// a step of the session guard, so that a server that stops answering, or a user who stops, ends
// any of them. Private to the worker: nothing outside fileserver/ sees libssh.
class SftpConnection
{
public:
    // What the known-hosts file says about the server's key.
    enum class HostKeyState
    {
        Known,
        Unknown,   // not in the file (or no file yet): the user decides
        Changed,   // another key of the same type is remembered
        OtherType, // only a key of another type is remembered
        Error,     // the file cannot be read
    };

    explicit SftpConnection(SessionGuard& guard);
    ~SftpConnection();
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;

    // The SSH greeting and key exchange over a connected socket, which the connection owns from
    // here on.
    SftpFailure handshake(int socket, const LoginAddress& address, const QString& knownHostsFile,
                          int verbosity);
    HostKeyState checkHostKey(HostKeyInfo& info);
    bool rememberHostKey();
    SftpFailure authenticate(const QString& password);
    // The server's login banner, made safe to print; empty when there is none.
    QString banner() const;
    SftpFailure startSftp();
    bool hasSftp() const { return sftp != nullptr; }

    SftpFailure openDir(const QString& path);
    enum class DirRead
    {
        Entry,
        End,
        Failed,
    };
    DirRead readDir(FtpFile& entry);
    void closeDir();

    SftpFailure openFile(const QString& path);
    // The size the server announces for the open file; none when it names no size.
    std::optional<quint64> fileSize();
    // Bytes read (0 at the end of the file), or -1 on failure.
    qint64 read(char* buffer, qint64 count);
    void closeFile();

    // What made the last call fail: the guard's verdict first, then the connection's state.
    SftpFailure failureOf(SftpFailure otherwise) const;
    // libssh's last error, made safe to show (it may quote the server).
    QString errorText() const;

private:
    void release();

    SessionGuard& guard;
    ssh_session session = nullptr;
    sftp_session sftp = nullptr;
    sftp_dir dir = nullptr;
    sftp_file file = nullptr;
};
