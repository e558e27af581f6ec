#include "sftpworker.h"

#include "fileserverlog.h"

#include <QFile>
#include <QMetaObject>
#include <QSaveFile>

#include <libssh/callbacks.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// What a host-key check result means: the log lines around the key hash, the text the user is
// shown and whether the connection goes on.
struct HostKeyRule
{
    enum Outcome
    {
        Accept,
        Refuse,
        RecordKey,
        ThenUnknown
    };

    ssh_known_hosts_e state;
    const char* logBefore;
    bool printHash;
    const char* logAfter;
    const char* userText;
    Outcome outcome;
};

const HostKeyRule hostKeyRules[] = {
    {SSH_KNOWN_HOSTS_OK, nullptr, false, nullptr, nullptr, HostKeyRule::Accept},
    {SSH_KNOWN_HOSTS_CHANGED, "Host key for server changed : server's one is now :", true,
     "For security reason, connection will be stopped",
     QT_TRANSLATE_NOOP("SftpWorker", "Host key for server changed. For security reason, "
                                     "connection will be stopped."),
     HostKeyRule::Refuse},
    {SSH_KNOWN_HOSTS_OTHER,
     "The host key for this server was not found but an other type of key exists.", false,
     "An attacker might change the default server key to confuse your client into thinking the "
     "key does not exist",
     QT_TRANSLATE_NOOP("SftpWorker",
                       "The host key for this server was not found but an other type of key "
                       "exists."),
     HostKeyRule::Refuse},
    {SSH_KNOWN_HOSTS_NOT_FOUND,
     "Could not find known host file. If you accept the host key here,the file will be "
     "automatically created.",
     false, nullptr,
     QT_TRANSLATE_NOOP("SftpWorker",
                       "Could not find known host file. If you accept the host key here,the file "
                       "will be automatically created."),
     HostKeyRule::ThenUnknown},
    {SSH_KNOWN_HOSTS_UNKNOWN, "The server is unknown.", true,
     "This new key will be written on disk for further usage",
     QT_TRANSLATE_NOOP("SftpWorker", "The server is unknown.This new key will be written on disk "
                                     "for further usage."),
     HostKeyRule::RecordKey},
};

const HostKeyRule* findHostKeyRule(ssh_known_hosts_e state)
{
    for (const HostKeyRule& rule : hostKeyRules) {
        if (rule.state == state)
            return &rule;
    }
    return nullptr;
}

QString joinPath(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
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
    file.type = attributes->type;
    file.accessed = fromEpoch(attributes->atime);
    file.created = fromEpoch(attributes->createtime);
    file.modified = fromEpoch(attributes->mtime);
    return file;
}

// libssh's own diagnostics go to the file-server log instead of standard error.
void forwardLibsshLog(int, const char*, const char* message, void*)
{
    qCDebug(lcFileServer).noquote() << "libssh:" << message;
}

// A server may report a wrong or no size; progress must neither divide by zero nor pass 100.
int progressPercent(quint64 done, quint64 size)
{
    return int(std::min<quint64>(done * 100 / size, 100));
}

} // namespace

SftpWorker::SftpWorker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<FtpFile>("FtpFile");
    qRegisterMetaType<QList<FtpFile>>("QList<FtpFile>");
}

SftpWorker::~SftpWorker()
{
    releaseSession();
}

void SftpWorker::closeSession()
{
    running = false;
    QMetaObject::invokeMethod(this, "releaseSession", Qt::QueuedConnection);
}

void SftpWorker::stopTransfer()
{
    running = false;
}

QString SftpWorker::resolveDir(const QString& current, const QString& dir)
{
    if (dir != QLatin1String(".."))
        return joinPath(current, dir);
    const int slash = current.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return current;
    // Going up from a folder just below the root must open the root, not an empty path.
    return slash == 0 ? QStringLiteral("/") : current.left(slash);
}

bool SftpWorker::isListed(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        qCWarning(lcFileServer) << "Remote entry with an unsafe name dropped:" << name;
        return false;
    }
    return !name.startsWith(QLatin1Char('.')) ||
           (name.size() > 1 && name.at(1) == QLatin1Char('.'));
}

void SftpWorker::slotAcceptUserLogin(const QString& addr, const QString& pass)
{
    emit sendProgress(0);
    qCDebug(lcFileServer) << "login start";
    const QStringList parts = addr.split(QLatin1Char('@'));
    if (parts.size() != 2) {
        qCDebug(lcFileServer) << "wrong address input!" << addr;
        return;
    }
    emit sendStatus(tr("Authorization..."));
    // A new login replaces the sessions of the previous one.
    releaseSession();
    session =
        connectSsh(parts.at(1).toUtf8().constData(), parts.at(0).toUtf8().constData(), 1, pass);
    if (session) {
        emit successConnection(addr);
    } else {
        emit sendStatus(tr("Wrong login or password, please try again"));
        emit accessDenied();
        qCDebug(lcFileServer) << "SSH session is not initialized!";
    }
}

void SftpWorker::changeDir(const QString& path)
{
    if (!sftp) {
        qCWarning(lcFileServer) << "No SFTP session to list" << path;
        return;
    }
    sftpListDir(session, sftp, path);
}

void SftpWorker::downloadFile(const QString& path, const QString& dest, bool temp)
{
    bool complete = false;
    if (sftp) {
        const QString from =
            currentDir ? joinPath(QString::fromUtf8(currentDir->name), path) : path;
        qCDebug(lcFileServer) << "download" << from << "to" << dest;
        complete = sftpReadSync(session, sftp, from, dest) == 0;
    } else {
        qCWarning(lcFileServer) << "No SFTP session to download" << path;
    }
    emit fileDownloaded(temp, complete);
}

void SftpWorker::setKnownHostsFile(const QString& path)
{
    knownHostsFile = path;
}

ssh_session SftpWorker::connectSsh(const char* host, const char* user, int verbosity,
                                   const QString& password)
{
    ssh_set_log_callback(forwardLibsshLog);
    ssh_session newSession = ssh_new();
    if (!newSession)
        return nullptr;
    auto fail = [newSession](bool connected) -> ssh_session {
        if (connected)
            ssh_disconnect(newSession);
        ssh_free(newSession);
        return nullptr;
    };

    // "host:port" is cut at its first colon.
    const QByteArray hostText(host);
    const int colon = hostText.indexOf(':');
    const QByteArray hostName = colon < 0 ? hostText : hostText.left(colon);
    const bool optionsSet =
        (!user || !*user || ssh_options_set(newSession, SSH_OPTIONS_USER, user) == 0) &&
        ssh_options_set(newSession, SSH_OPTIONS_HOST, hostName.constData()) == 0 &&
        (colon < 0 || ssh_options_set(newSession, SSH_OPTIONS_PORT_STR,
                                      hostText.mid(colon + 1).constData()) == 0) &&
        ssh_options_set(newSession, SSH_OPTIONS_LOG_VERBOSITY, &verbosity) == 0 &&
        (knownHostsFile.isEmpty() ||
         ssh_options_set(newSession, SSH_OPTIONS_KNOWNHOSTS,
                         QFile::encodeName(knownHostsFile).constData()) == 0);
    if (!optionsSet)
        return fail(false);

    if (ssh_connect(newSession) != SSH_OK) {
        qCWarning(lcFileServer) << "Connection failed : %s" << ssh_get_error(newSession);
        return fail(true);
    }
    if (verifyKnownhost(newSession) < 0)
        return fail(true);

    switch (authenticateConsole(newSession, password)) {
    case 0:
        qCDebug(lcFileServer) << "SSH authentication success!";
        sftpConnection(newSession);
        return newSession;
    case 1:
        qCWarning(lcFileServer) << "Authentication failed";
        return fail(true);
    default:
        qCWarning(lcFileServer) << "Error while authenticating: " << ssh_get_error(newSession);
        return fail(true);
    }
}

int SftpWorker::verifyKnownhost(ssh_session session)
{
    ssh_key serverKey = nullptr;
    if (ssh_get_server_publickey(session, &serverKey) < 0)
        return -1;
    unsigned char* hash = nullptr;
    size_t hashLength = 0;
    const int hashResult =
        ssh_get_publickey_hash(serverKey, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength);
    ssh_key_free(serverKey);
    if (hashResult < 0)
        return -1;

    int result = -1;
    const HostKeyRule* rule = findHostKeyRule(ssh_session_is_known_server(session));
    while (rule) {
        if (rule->logBefore)
            qCWarning(lcFileServer) << rule->logBefore;
        if (rule->printHash)
            ssh_print_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength);
        if (rule->logAfter)
            qCWarning(lcFileServer) << rule->logAfter;
        if (rule->userText)
            emit errorReceived(tr(rule->userText));

        if (rule->outcome == HostKeyRule::ThenUnknown) {
            rule = findHostKeyRule(SSH_KNOWN_HOSTS_UNKNOWN);
            continue;
        }
        if (rule->outcome == HostKeyRule::Accept) {
            result = 0;
        } else if (rule->outcome == HostKeyRule::RecordKey) {
            if (ssh_session_update_known_hosts(session) == SSH_OK)
                result = 0;
            else
                qCWarning(lcFileServer) << "error" << qt_error_string(errno);
        }
        break;
    }
    if (!rule)
        qCWarning(lcFileServer) << ssh_get_error(session);
    ssh_clean_pubkey_hash(&hash);
    return result;
}

int SftpWorker::authenticateConsole(ssh_session session, const QString& password)
{
    int rc = ssh_userauth_none(session, nullptr);
    if (rc == SSH_AUTH_ERROR) {
        error(session);
        return -1;
    }
    const int methods = ssh_userauth_list(session, nullptr);
    for (int round = 0; rc != SSH_AUTH_SUCCESS; ++round) {
        emit sendStatus(tr("Authorization with password..."));
        // Without a password method, or with endless "partial" answers, the login cannot finish.
        if (!(methods & SSH_AUTH_METHOD_PASSWORD) || round == maxPasswordRounds) {
            qCWarning(lcFileServer) << "Password authentication not possible on this server";
            return 1;
        }
        rc = ssh_userauth_password(session, nullptr, password.toUtf8().constData());
        if (rc == SSH_AUTH_ERROR) {
            error(session);
            return -1;
        }
        if (rc == SSH_AUTH_DENIED)
            return 1;
    }
    emit sendStatus(tr("Authorization success"));
    if (char* banner = ssh_get_issue_banner(session)) {
        std::printf("%s\n", banner);
        std::fflush(stdout);
        ssh_string_free_char(banner);
    }
    return 0;
}

void SftpWorker::error(ssh_session session)
{
    emit errorReceived(tr("Authentication failed:") + QString::fromUtf8(ssh_get_error(session)));
}

void SftpWorker::sftpConnection(ssh_session session)
{
    sftp_session newSftp = sftp_new(session);
    if (!newSftp) {
        qCWarning(lcFileServer) << "sftp error initialising channel:" << ssh_get_error(session);
        return;
    }
    if (sftp_init(newSftp) != SSH_OK) {
        qCWarning(lcFileServer) << "error initialising sftp:" << sftp_get_error(newSftp)
                                << ssh_get_error(session);
        sftp_free(newSftp);
        return;
    }
    qCDebug(lcFileServer) << "Additional SFTP extensions provided by the server:";
    const unsigned int count = sftp_extensions_get_count(newSftp);
    for (unsigned int i = 0; i < count; ++i) {
        qCDebug(lcFileServer).noquote()
            << QStringLiteral("\t%1, version: %2")
                   .arg(QString::fromUtf8(sftp_extensions_get_name(newSftp, i)),
                        QString::fromUtf8(sftp_extensions_get_data(newSftp, i)));
    }
    sftp = newSftp;
    running = true;
    sftpListDir(session, sftp, QStringLiteral("."));
}

int SftpWorker::sftpListDir(ssh_session session, sftp_session sftp, const QString& dir)
{
    emit sendStatus(tr("Opening directory.."));
    const QString path = currentDir ? resolveDir(QString::fromUtf8(currentDir->name), dir) : dir;
    sftp_dir handle = sftp_opendir(sftp, path.toUtf8().constData());
    if (!handle) {
        emit sendStatus(QString());
        qCWarning(lcFileServer) << "Directory not opened:" << ssh_get_error(session);
        return -1;
    }

    QList<FtpFile> files;
    while (sftp_attributes attributes = sftp_readdir(sftp, handle)) {
        FtpFile file = toFtpFile(attributes);
        sftp_attributes_free(attributes);
        if (isListed(file.name))
            files.append(file);
    }
    // A listing that broke off is not shown; the previous directory stays the current one.
    if (!sftp_dir_eof(handle)) {
        qCWarning(lcFileServer) << "Can't list directory:" << ssh_get_error(session);
        sftp_closedir(handle);
        emit sendStatus(QString());
        return -1;
    }

    emit filesListReceived(files);
    emit sendStatus(QString());
    if (currentDir)
        sftp_closedir(currentDir);
    currentDir = handle;
    return 0;
}

int SftpWorker::sftpReadSync(ssh_session session, sftp_session sftp, const QString& from,
                             const QString& dest)
{
    emit sendStatus(tr("Downloading file..."));
    sftp_file file = sftp_open(sftp, from.toUtf8().constData(), O_RDONLY, 0);
    if (!file) {
        qCWarning(lcFileServer) << "Can't open file for reading:" << ssh_get_error(session);
        emit errorReceived(tr("Cannot open file:") + QString::fromUtf8(ssh_get_error(session)));
        emit sendStatus(QString());
        return -1;
    }
    quint64 size = 0;
    if (sftp_attributes attributes = sftp_fstat(file)) {
        size = attributes->size;
        sftp_attributes_free(attributes);
    }

    // Unbuffered, so that a failing write is seen at the block that failed. A file of the same
    // name is replaced only by a complete download; a failed one leaves it as it was.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCDebug(lcFileServer) << "Could not open file for writing" << dest;
        sftp_close(file);
        emit sendStatus(QString());
        return -1;
    }

    emit sendProgress(0);
    quint64 total = 0;
    bool complete = false;
    bool failed = false;
    char buffer[readBlockSize];
    while (running) {
        const ssize_t count = sftp_read(file, buffer, sizeof buffer);
        qCDebug(lcFileServer) << "downloading file..." << total << size;
        if (count == 0) {
            complete = true;
            break;
        }
        if (count < 0) {
            qCWarning(lcFileServer) << "Error while reading file:" << ssh_get_error(session);
            failed = true;
            break;
        }
        if (out.write(buffer, count) != count) {
            qCWarning(lcFileServer) << "Error writing:" << out.errorString();
            failed = true;
            break;
        }
        total += quint64(count);
        if (size > 0)
            emit sendProgress(progressPercent(total, size));
    }

    if (sftp_close(file) != SSH_NO_ERROR)
        qCWarning(lcFileServer) << "Can't close the read file:" << ssh_get_error(session);
    if (complete && !out.commit()) {
        qCWarning(lcFileServer) << "Error writing:" << out.errorString();
        complete = false;
        failed = true;
    }
    // A cut-off file must not pass for the real one.
    if (!complete) {
        if (!failed)
            qCDebug(lcFileServer) << "download stopped" << from;
        out.cancelWriting();
    }
    emit sendProgress(0);
    emit sendStatus(QString());
    return complete ? 0 : -1;
}

void SftpWorker::releaseSession()
{
    running = false;
    if (currentDir) {
        sftp_closedir(currentDir);
        currentDir = nullptr;
        qCDebug(lcFileServer) << "close dir";
    }
    if (sftp) {
        sftp_free(sftp);
        sftp = nullptr;
        qCDebug(lcFileServer) << "close session";
    }
    if (session) {
        if (ssh_is_connected(session))
            ssh_disconnect(session);
        ssh_free(session);
        session = nullptr;
        qCDebug(lcFileServer) << "close ssh session";
    }
}
