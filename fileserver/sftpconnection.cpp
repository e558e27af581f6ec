/*
 * Drives one SFTP session over libssh for the worker thread: handshake on an already connected
 * socket, host-key check, password login, then the SFTP channel, with at most one directory handle
 * and one file handle open at a time. Every blocking libssh call runs inside a StepScope, so the
 * shared SessionGuard can time it out or interrupt it. failureOf turns each failure into the
 * guard's reason, a dropped connection or the caller's own failure kind. release tears everything
 * down in reverse order and also runs from the destructor.
 */
#include "sftpconnection.h"

#include "fileserverlog.h"
#include "loginaddress.h"
#include "servertext.h"
#include "sessionguard.h"

#include <QFile>

#include <libssh/callbacks.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Step = SessionGuard::StepScope;

// libssh's own diagnostics go to the file-server log instead of standard error.
void forwardLibsshLog(int, const char*, const char* message, void*)
{
    // Cleaned with ServerText::plain so that control and direction characters in libssh's messages
    // do not reach the log.
    qCDebug(lcFileServer).noquote() << "libssh:" << ServerText::plain(message);
}

QDateTime fromEpoch(quint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

FtpFile toFtpFile(const sftp_attributes attributes)
{
    FtpFile file;
    file.name = QString::fromUtf8(attributes->name ? attributes->name : "");
    file.size = attributes->size;
    file.permissions = attributes->permissions;
    // The type byte is stored unchanged, so FtpFile::Type values 1 to 5 are the SFTP type codes
    // themselves.
    file.type = attributes->type;
    file.accessed = fromEpoch(attributes->atime);
    file.created = fromEpoch(attributes->createtime);
    file.modified = fromEpoch(attributes->mtime);
    return file;
}

} // namespace

SftpConnection::SftpConnection(SessionGuard& guard) : guard(guard) {}

SftpConnection::~SftpConnection()
{
    release();
}

SftpFailure SftpConnection::handshake(int socket, const LoginAddress& address,
                                      const QString& knownHostsFile, int verbosity)
{
    ssh_set_log_callback(forwardLibsshLog);
    session = ssh_new();
    if (!session) {
        // Until SSH_OPTIONS_FD hands the socket to libssh, this method owns it, so each early
        // return closes it.
        close(socket);
        return SftpFailure::ProtocolError;
    }
    const QByteArray knownHosts = QFile::encodeName(knownHostsFile);
    // libssh's own time limit backs up the guard's, which is meant to act first.
    const long libraryTimeout = long(guard.silenceLimit().count() / 1000) + 5;
    const int port = address.port;
    const int noConfig = 0;
    // The && chain stops at the first refused option; a user is set only when the login named one.
    const bool optionsSet =
        (address.user.isEmpty() ||
         ssh_options_set(session, SSH_OPTIONS_USER, address.user.constData()) == 0) &&
        ssh_options_set(session, SSH_OPTIONS_HOST, address.host.constData()) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_PORT, &port) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &verbosity) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &libraryTimeout) == 0 &&
        // Only the program's own list of servers counts: neither the user's OpenSSH files nor
        // their ~/.ssh/config (which could redirect the connection or the key check) take part.
        ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData()) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData()) == 0 &&
        ssh_options_set(session, SSH_OPTIONS_FD, &socket) == 0;
    if (!optionsSet) {
        qCWarning(lcFileServer) << "SSH options not accepted:" << errorText();
        close(socket);
        return SftpFailure::ProtocolError;
    }
    // From here on libssh closes the socket.
    guard.attach(socket);
    int rc;
    {
        Step step(guard);
        rc = ssh_connect(session);
    }
    if (rc != SSH_OK) {
        qCWarning(lcFileServer).noquote() << "Connection failed : %s" << errorText();
        // failureOf puts the guard's reason first, so a stop or timeout that broke ssh_connect is
        // reported as such rather than as a protocol error.
        return failureOf(SftpFailure::ProtocolError);
    }
    return SftpFailure::None;
}

SftpConnection::HostKeyState SftpConnection::checkHostKey(HostKeyInfo& info)
{
    ssh_key key = nullptr;
    // info gets the key type and fingerprint before the known-hosts verdict, so they are filled
    // whatever the answer is.
    if (ssh_get_server_publickey(session, &key) < 0)
        return HostKeyState::Error;
    unsigned char* hash = nullptr;
    size_t hashLength = 0;
    const int hashResult =
        ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength);
    info.keyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key)));
    ssh_key_free(key);
    if (hashResult < 0)
        return HostKeyState::Error;
    char* fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength);
    info.fingerprint = QString::fromLatin1(fingerprint);
    ssh_string_free_char(fingerprint);
    ssh_clean_pubkey_hash(&hash);

    // NOT_FOUND (no known-hosts file yet) and UNKNOWN (a file without this host) both become
    // Unknown, while CHANGED and OTHER are kept apart as their own states.
    switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
        return HostKeyState::Known;
    case SSH_KNOWN_HOSTS_CHANGED:
        qCWarning(lcFileServer) << "Host key for server changed : server's one is now :"
                                << info.fingerprint;
        qCWarning(lcFileServer) << "For security reason, connection will be stopped";
        return HostKeyState::Changed;
    case SSH_KNOWN_HOSTS_OTHER:
        qCWarning(lcFileServer)
            << "The host key for this server was not found but an other type of key exists.";
        qCWarning(lcFileServer)
            << "An attacker might change the default server key to confuse your client into "
               "thinking the key does not exist";
        return HostKeyState::OtherType;
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        qCWarning(lcFileServer) << "Could not find known host file. If you accept the host key "
                                   "here,the file will be automatically created.";
        return HostKeyState::Unknown;
    case SSH_KNOWN_HOSTS_UNKNOWN:
        qCWarning(lcFileServer) << "The server is unknown." << info.fingerprint;
        return HostKeyState::Unknown;
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    qCWarning(lcFileServer).noquote() << errorText();
    return HostKeyState::Error;
}

bool SftpConnection::rememberHostKey()
{
    // Writes the session's server key to the file given as SSH_OPTIONS_KNOWNHOSTS in handshake,
    // which is the program's own file.
    if (ssh_session_update_known_hosts(session) == SSH_OK)
        return true;
    qCWarning(lcFileServer).noquote() << "error" << errorText();
    return false;
}

SftpFailure SftpConnection::authenticate(const QString& password)
{
    constexpr int maxPasswordRounds = 3;
    int rc;
    {
        Step step(guard);
        // The "none" method is tried first because a server may accept the user without a
        // password, and its answer also supplies the method list that ssh_userauth_list reads.
        rc = ssh_userauth_none(session, nullptr);
    }
    if (rc == SSH_AUTH_ERROR)
        return failureOf(SftpFailure::ProtocolError);
    // Without a password method, or with endless "partial" answers, the login cannot finish.
    for (int round = 0; rc != SSH_AUTH_SUCCESS; ++round) {
        if (!(ssh_userauth_list(session, nullptr) & SSH_AUTH_METHOD_PASSWORD) ||
            round == maxPasswordRounds) {
            qCWarning(lcFileServer) << "Password authentication not possible on this server";
            return SftpFailure::NoPasswordLogin;
        }
        {
            Step step(guard);
            rc = ssh_userauth_password(session, nullptr, password.toUtf8().constData());
        }
        if (rc == SSH_AUTH_ERROR)
            return failureOf(SftpFailure::ProtocolError);
        // A rejected password ends the login at once, with no second try.
        if (rc == SSH_AUTH_DENIED)
            return SftpFailure::AccessDenied;
    }
    return SftpFailure::None;
}

QString SftpConnection::banner() const
{
    char* text = ssh_get_issue_banner(session);
    if (!text)
        return QString();
    const QString result = ServerText::plain(text, ServerText::LineBreaks::Keep);
    ssh_string_free_char(text);
    return result;
}

SftpFailure SftpConnection::startSftp()
{
    sftp_session newSftp;
    {
        Step step(guard);
        // Kept in a local until sftp_init succeeds, so the member sftp stays null for failureOf
        // and release while the channel is only half set up.
        newSftp = sftp_new(session);
    }
    if (!newSftp) {
        qCWarning(lcFileServer).noquote() << "sftp error initialising channel:" << errorText();
        return failureOf(SftpFailure::NoSftp);
    }
    int rc;
    {
        Step step(guard);
        rc = sftp_init(newSftp);
    }
    if (rc != SSH_OK) {
        qCWarning(lcFileServer).noquote()
            << "error initialising sftp:" << sftp_get_error(newSftp) << errorText();
        const SftpFailure failure = failureOf(SftpFailure::NoSftp);
        sftp_free(newSftp);
        return failure;
    }
    qCDebug(lcFileServer) << "Additional SFTP extensions provided by the server:";
    const unsigned int count = sftp_extensions_get_count(newSftp);
    for (unsigned int i = 0; i < count; ++i) {
        // Extension names and data come from the server and are cleaned before they are logged.
        qCDebug(lcFileServer).noquote()
            << QStringLiteral("\t%1, version: %2")
                   .arg(ServerText::plain(sftp_extensions_get_name(newSftp, i)),
                        ServerText::plain(sftp_extensions_get_data(newSftp, i)));
    }
    sftp = newSftp;
    return SftpFailure::None;
}

SftpFailure SftpConnection::openDir(const QString& path)
{
    // Only one directory handle is kept, so any earlier one is closed first.
    closeDir();
    {
        Step step(guard);
        dir = sftp_opendir(sftp, path.toUtf8().constData());
    }
    if (!dir) {
        qCWarning(lcFileServer).noquote() << "Directory not opened:" << errorText();
        return failureOf(SftpFailure::ServerRefused);
    }
    return SftpFailure::None;
}

SftpConnection::DirRead SftpConnection::readDir(FtpFile& entry)
{
    sftp_attributes attributes;
    {
        Step step(guard);
        // Each call yields one entry or null, and a null is either the end of the listing or an
        // error; sftp_dir_eof tells the two apart.
        attributes = sftp_readdir(sftp, dir);
    }
    if (attributes) {
        entry = toFtpFile(attributes);
        // The entry is copied into an FtpFile, so the libssh attributes can be freed right away.
        sftp_attributes_free(attributes);
        return DirRead::Entry;
    }
    if (sftp_dir_eof(dir))
        return DirRead::End;
    qCWarning(lcFileServer).noquote() << "Can't list directory:" << errorText();
    return DirRead::Failed;
}

void SftpConnection::closeDir()
{
    if (!dir)
        return;
    // Closing sends a request and waits for the server's reply, so it is timed like any other
    // step.
    Step step(guard);
    sftp_closedir(dir);
    dir = nullptr;
}

SftpFailure SftpConnection::openFile(const QString& path)
{
    closeFile();
    {
        Step step(guard);
        file = sftp_open(sftp, path.toUtf8().constData(), O_RDONLY, 0);
    }
    if (!file) {
        qCWarning(lcFileServer).noquote() << "Can't open file for reading:" << errorText();
        return failureOf(SftpFailure::ServerRefused);
    }
    return SftpFailure::None;
}

std::optional<quint64> SftpConnection::fileSize()
{
    sftp_attributes attributes;
    {
        Step step(guard);
        attributes = sftp_fstat(file);
    }
    if (!attributes)
        return std::nullopt;
    std::optional<quint64> size;
    // A server may leave out the size; the result is then empty even though fstat worked.
    if (attributes->flags & SSH_FILEXFER_ATTR_SIZE)
        size = attributes->size;
    sftp_attributes_free(attributes);
    return size;
}

qint64 SftpConnection::read(char* buffer, qint64 count)
{
    ssize_t done;
    {
        Step step(guard);
        // The result is the number of bytes read, 0 at end of file or negative on error, and the
        // caller gets it unchanged.
        done = sftp_read(file, buffer, size_t(count));
    }
    if (done < 0)
        qCWarning(lcFileServer).noquote() << "Error while reading file:" << errorText();
    return done;
}

void SftpConnection::closeFile()
{
    if (!file)
        return;
    int rc;
    {
        Step step(guard);
        rc = sftp_close(file);
    }
    // The handle is forgotten whether or not the close succeeded, so it is never closed twice.
    file = nullptr;
    if (rc != SSH_NO_ERROR)
        qCWarning(lcFileServer).noquote() << "Can't close the read file:" << errorText();
}

SftpFailure SftpConnection::failureOf(SftpFailure otherwise) const
{
    // The guard's reason wins over everything else, then a closed session or channel, then the
    // caller's kind. For example, a timeout that made sftp_opendir fail gives TimedOut, not
    // ServerRefused.
    switch (guard.reason()) {
    case SessionGuard::TimedOut:
        return SftpFailure::TimedOut;
    case SessionGuard::Stopped:
        return SftpFailure::Stopped;
    case SessionGuard::None:
        break;
    }
    if (!session || !ssh_is_connected(session) ||
        (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR)))
        return SftpFailure::ConnectionDropped;
    // A channel that is closed or at EOF means the server end has gone, even while the SSH session
    // still reports itself connected.
    if (sftp && (ssh_channel_is_closed(sftp->channel) || ssh_channel_is_eof(sftp->channel)))
        return SftpFailure::ConnectionDropped;
    return otherwise;
}

QString SftpConnection::errorText() const
{
    // ssh_get_error's text is cleaned before any log line shows it; without a session there is no
    // text.
    return session ? ServerText::plain(ssh_get_error(session)) : QString();
}

void SftpConnection::release()
{
    // Handles are closed while the channel exists; on a connection that has failed each close
    // fails at once.
    if (dir) {
        closeDir();
        qCDebug(lcFileServer) << "close dir";
    }
    closeFile();
    if (sftp) {
        sftp_free(sftp);
        sftp = nullptr;
        qCDebug(lcFileServer) << "close session";
    }
    if (session) {
        // ssh_disconnect runs only on a live session; it talks to the server, so it is timed as a
        // step.
        if (ssh_is_connected(session)) {
            Step step(guard);
            ssh_disconnect(session);
        }
        ssh_free(session);
        session = nullptr;
        qCDebug(lcFileServer) << "close ssh session";
    }
    // The guard's duplicate socket is closed last, after libssh has given up the connection.
    guard.detach();
}
