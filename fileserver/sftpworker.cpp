/*
 * Runs the SSH/SFTP side of the file server: it logs in, lists directories and downloads files,
 * and reports through signals. A login goes from address parsing through the TCP connect, the
 * handshake and the host-key check to password authentication, the start of SFTP and a first
 * listing of ".". An unknown key parks the login in pending until answerHostKey resumes it under
 * the same attempt number. Each request holds a BusyScope, and the SessionGuard handed to the
 * connector and the connection carries cancellation and the silence limit. A session that breaks
 * during a listing or a download goes through loseSession, which drops the connection and emits
 * sessionLost.
 */
#include "sftpworker.h"

#include "fileserverlog.h"
#include "loginaddress.h"
#include "remotepath.h"
#include "sessionguard.h"
#include "sftpconnection.h"
#include "tcpconnector.h"

#include <QSaveFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

const char* const SftpWorker::defaultKnownHostsFile = "fileserver_known_hosts";

namespace {

// libssh's log level for the session: warnings only.
constexpr int sshVerbosity = 1;

// A server may report a wrong or no size; progress must neither divide by zero nor pass 100.
int progressPercent(quint64 done, quint64 size)
{
    // Callers pass only a size above zero. The clamp keeps 150 bytes done of 100 announced at 100
    // percent.
    return int(std::min<quint64>(done * 100 / size, 100));
}

} // namespace

// Tells the window that a request is being worked on, for as long as it lives.
class SftpWorker::BusyScope
{
public:
    // Emits true when built and false when destroyed, so every return path of a request reports
    // the end of its busy state.
    explicit BusyScope(SftpWorker& worker) : worker(worker) { emit worker.busyChanged(true); }
    ~BusyScope() { emit worker.busyChanged(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    SftpWorker& worker;
};

// A login that waits for the user's answer about the server's key.
struct SftpWorker::PendingLogin
{
    int attempt;
    QString addr;
    QString password;
};

SftpWorker::SftpWorker(QObject* parent)
    : QObject(parent), guard(std::make_unique<SessionGuard>()),
      knownHostsFile(QLatin1String(defaultKnownHostsFile))
{
    // Registering these types lets them travel through queued signal-slot connections.
    qRegisterMetaType<FtpFile>("FtpFile");
    qRegisterMetaType<QList<FtpFile>>("QList<FtpFile>");
    qRegisterMetaType<HostKeyInfo>("HostKeyInfo");
    qRegisterMetaType<HostKeyDecision>("HostKeyDecision");
    qRegisterMetaType<SftpFailure>("SftpFailure");
    qRegisterMetaType<SftpLimits>("SftpLimits");
    // The guard starts with the default silence limit; setLimits updates it later.
    guard->setSilenceLimit(limits.silence);
}

SftpWorker::~SftpWorker()
{
    // Closes the guard first, then ends any login still waiting (emitting its Stopped result) and
    // frees the connection.
    guard->close();
    dropConnection();
}

void SftpWorker::closeSession()
{
    // Clearing running stops a download loop at its next pass.
    running = false;
    guard->close();
    // The connection is released later from the event loop, once the call now running has
    // returned; releaseSession then reopens the guard.
    QMetaObject::invokeMethod(this, "releaseSession", Qt::QueuedConnection);
}

void SftpWorker::cancelOperation()
{
    // stopGrace is handed to the guard as the time a step may still run after the stop.
    guard->cancel(limits.stopGrace);
}

void SftpWorker::stopTransfer()
{
    running = false;
    cancelOperation();
}

void SftpWorker::slotAcceptUserLogin(const QString& addr, const QString& pass)
{
    // A login started this way always has attempt 0.
    login(0, addr, pass);
}

void SftpWorker::login(int attempt, const QString& addr, const QString& pass)
{
    const BusyScope busy(*this);
    emit sendProgress(0);
    qCDebug(lcFileServer) << "login start";
    const LoginAddress address = LoginAddress::parse(addr);
    if (!address.valid) {
        qCDebug(lcFileServer) << "wrong address input!" << addr;
        // No status text is set, because failureText gives BadAddress no message.
        emit loginFinished(attempt, SftpFailure::BadAddress, QString());
        return;
    }
    // A new login replaces the session of the previous one, and a question left unanswered.
    dropConnection();
    // A refusal here, logged as the session closing, ends the login as Stopped.
    if (!guard->beginConnection()) {
        qCDebug(lcFileServer) << "login dropped: the session is closing";
        emit loginFinished(attempt, SftpFailure::Stopped, QString());
        return;
    }
    emit sendStatus(tr("Authorization..."));
    // Kept for the messages of later failures, in host:port form such as "files.local:22".
    loginHost = QStringLiteral("%1:%2").arg(QString::fromUtf8(address.host)).arg(address.port);

    TcpConnector connector(*guard);
    const int socket = connector.connect(address.host, address.port);
    // A negative socket means the connect failed; the connector tells which failure it was.
    if (socket < 0) {
        qCWarning(lcFileServer) << "Connection failed :" << connector.detail();
        failLogin(attempt, connector.failure());
        return;
    }
    // A stop that arrived during the connect also closes the fresh socket, since no connection has
    // taken it yet.
    if (stopRequested(attempt, socket))
        return;
    // A new connection for each login; failLogin and dropConnection reset it.
    connection = std::make_unique<SftpConnection>(*guard);
    const SftpFailure handshake =
        connection->handshake(socket, address, knownHostsFile, sshVerbosity);
    if (handshake != SftpFailure::None) {
        failLogin(attempt, handshake, connection->errorText());
        return;
    }
    if (stopRequested(attempt))
        return;

    HostKeyInfo key;
    key.host = QString::fromUtf8(address.host);
    key.port = address.port;
    // Only a known key lets the login go on at once; every other outcome either waits for the user
    // or fails.
    switch (connection->checkHostKey(key)) {
    case SftpConnection::HostKeyState::Known:
        continueLogin(attempt, addr, pass);
        return;
    case SftpConnection::HostKeyState::Unknown:
        // Nothing is sent to an unknown server before the user has seen its key.
        pending.reset(new PendingLogin{attempt, addr, pass});
        emit sendStatus(tr("Waiting for the server's key to be confirmed..."));
        emit hostKeyUnknown(attempt, key);
        return;
    case SftpConnection::HostKeyState::Changed:
        emit errorReceived(tr("Host key for server changed. For security reason, connection "
                              "will be stopped."));
        failLogin(attempt, SftpFailure::HostKeyChanged);
        return;
    // A key of another type is reported to the window as a changed key.
    case SftpConnection::HostKeyState::OtherType:
        emit errorReceived(tr("The host key for this server was not found but an other type of "
                              "key exists."));
        failLogin(attempt, SftpFailure::HostKeyChanged);
        return;
    case SftpConnection::HostKeyState::Error:
        failLogin(attempt, SftpFailure::HostKeyUnreadable);
        return;
    }
}

void SftpWorker::answerHostKey(int attempt, HostKeyDecision decision)
{
    const BusyScope busy(*this);
    // An answer for an older attempt, or one that arrives after the waiting login was dropped, is
    // ignored.
    if (!pending || pending->attempt != attempt) {
        qCDebug(lcFileServer) << "host key answer for a login no longer waiting" << attempt;
        return;
    }
    // Copied before reset, since reset frees the struct whose address and password are used below.
    const PendingLogin login = *pending;
    pending.reset();
    if (decision == HostKeyDecision::Cancel) {
        failLogin(attempt, SftpFailure::HostKeyDeclined);
        return;
    }
    // A failed save only warns; the login goes on with the key accepted for this session.
    if (decision == HostKeyDecision::Remember && !connection->rememberHostKey()) {
        emit errorReceived(tr("The server's key could not be saved in %1; it will be asked for "
                              "again next time.")
                               .arg(knownHostsFile));
    }
    continueLogin(attempt, login.addr, login.password);
}

void SftpWorker::continueLogin(int attempt, const QString& addr, const QString& password)
{
    if (stopRequested(attempt))
        return;
    emit sendStatus(tr("Authorization with password..."));
    const SftpFailure auth = connection->authenticate(password);
    // Only a protocol error gets an extra error message. Every failure still reaches failLogin for
    // its status text and loginFinished.
    if (auth == SftpFailure::ProtocolError)
        emit errorReceived(tr("Authentication failed:") + connection->errorText());
    if (auth != SftpFailure::None) {
        failLogin(attempt, auth, connection->errorText());
        return;
    }
    qCDebug(lcFileServer) << "SSH authentication success!";
    emit sendStatus(tr("Authorization success"));
    const QString banner = connection->banner();
    if (!banner.isEmpty()) {
        // The server's banner goes to standard output and is flushed at once.
        std::printf("%s\n", banner.toUtf8().constData());
        std::fflush(stdout);
    }

    if (stopRequested(attempt))
        return;
    const SftpFailure sftp = connection->startSftp();
    if (sftp != SftpFailure::None) {
        failLogin(attempt, sftp, connection->errorText());
        return;
    }
    // running must be true before the first listing, and currentDir is cleared so that "." is
    // opened as given rather than resolved.
    running = true;
    currentDir.clear();
    const SftpFailure listed = sftpListDir(QStringLiteral("."));
    // Only a broken session fails the login here. A refused directory comes back as None, and the
    // login succeeds with nothing listed.
    if (listed != SftpFailure::None) {
        failLogin(attempt, listed);
        return;
    }
    emit successConnection(addr);
    emit loginFinished(attempt, SftpFailure::None, QString());
}

bool SftpWorker::stopRequested(int attempt, int unusedSocket)
{
    if (!guard->cancelRequested())
        return false;
    // Only login passes a socket; the default -1 skips the close.
    if (unusedSocket >= 0)
        ::close(unusedSocket);
    failLogin(attempt, SftpFailure::Stopped);
    return true;
}

void SftpWorker::failLogin(int attempt, SftpFailure failure, const QString& detail)
{
    const QString message = failureText(failure, detail);
    // Any half-made connection is dropped, so later requests find none and are ignored.
    connection.reset();
    emit sendStatus(message);
    if (failure == SftpFailure::AccessDenied)
        emit accessDenied();
    qCDebug(lcFileServer) << "SSH session is not initialized!";
    emit loginFinished(attempt, failure, message);
}

QString SftpWorker::failureText(SftpFailure failure, const QString& detail) const
{
    // Whole seconds, rounded up: a limit below one second still reads as one.
    const qint64 seconds = (limits.silence.count() + 999) / 1000;
    switch (failure) {
    case SftpFailure::None:
    // These three give no message, so the status line is cleared and loginFinished carries an
    // empty text.
    case SftpFailure::BadAddress:
    case SftpFailure::Stopped:
        return QString();
    case SftpFailure::HostNotFound:
        return tr("The server %1 was not found. Check its name.").arg(loginHost);
    case SftpFailure::ConnectionRefused:
        return tr("The server %1 refused the connection. Check the port.").arg(loginHost);
    case SftpFailure::HostUnreachable:
        return tr("The server %1 cannot be reached. Check the network.").arg(loginHost);
    case SftpFailure::TimedOut:
        return tr("The server %1 did not answer within %2 s.").arg(loginHost).arg(seconds);
    case SftpFailure::ConnectionDropped:
        return tr("The connection to %1 was lost.").arg(loginHost);
    case SftpFailure::HostKeyChanged:
        return tr("The key of %1 differs from the one remembered for it. Nothing was sent to "
                  "it.")
            .arg(loginHost);
    case SftpFailure::HostKeyDeclined:
        return tr("The key of %1 was not accepted. Nothing was sent to it.").arg(loginHost);
    case SftpFailure::HostKeyUnreadable:
        return tr("The list of known servers %1 cannot be read.").arg(knownHostsFile);
    case SftpFailure::AccessDenied:
        return tr("Wrong login or password, please try again");
    case SftpFailure::NoPasswordLogin:
        return tr("The server %1 does not accept a password login.").arg(loginHost);
    case SftpFailure::NoSftp:
        return tr("The server %1 offers no file service (SFTP).").arg(loginHost);
    case SftpFailure::ServerRefused:
        return tr("The server refused: %1").arg(detail);
    case SftpFailure::ProtocolError:
        return tr("SSH error with %1: %2").arg(loginHost, detail);
    }
    return QString();
}

void SftpWorker::changeDir(const QString& path)
{
    const BusyScope busy(*this);
    // Without an SFTP channel the request is only logged.
    if (!connection || !connection->hasSftp()) {
        qCWarning(lcFileServer) << "No SFTP session to list" << path;
        return;
    }
    // If the guard will not begin an operation, nothing is listed and nothing is reported.
    if (!guard->beginOperation())
        return;
    const SftpFailure broken = sftpListDir(path);
    // A broken session is torn down. A refused directory leaves both the session and the current
    // directory as they were.
    if (broken != SftpFailure::None)
        loseSession(broken);
}

SftpFailure SftpWorker::sftpListDir(const QString& dir)
{
    emit sendStatus(tr("Opening directory.."));
    // Relative names resolve against the last listed directory; before the first listing the path
    // is used as given.
    const QString path = currentDir.isNull() ? dir : RemotePath::resolve(currentDir, dir);
    const SftpFailure opened = connection->openDir(path);
    if (opened != SftpFailure::None) {
        emit sendStatus(QString());
        // A refused open counts as no failure: the session stays up and the previous listing stays
        // current.
        return opened == SftpFailure::ServerRefused ? SftpFailure::None : opened;
    }

    // Read in pieces (one entry at a time from libssh's buffer): a stop is seen between entries,
    // and no more than the limit is ever held.
    QList<FtpFile> files;
    int read = 0;
    bool truncated = false;
    bool failed = false;
    FtpFile entry;
    for (;;) {
        // Checked before each entry, so a stop is seen after at most one more read.
        if (guard->cancelRequested()) {
            qCDebug(lcFileServer) << "listing stopped" << path;
            failed = true;
            break;
        }
        // Every entry read counts, including those RemotePath does not list: with the default of
        // 50000, the loop stops after 50000 reads.
        if (read == limits.maxEntries) {
            truncated = true;
            break;
        }
        const SftpConnection::DirRead next = connection->readDir(entry);
        if (next == SftpConnection::DirRead::End)
            break;
        if (next == SftpConnection::DirRead::Failed) {
            failed = true;
            break;
        }
        ++read;
        if (RemotePath::isListed(entry.name))
            files.append(entry);
    }
    // The session's failure, if any, is taken before the directory is closed.
    const SftpFailure broken = connection->failureOf(SftpFailure::None);
    connection->closeDir();
    // A listing that broke off is not shown; the previous directory stays the current one.
    if (failed) {
        emit sendStatus(QString());
        // On a stop this returns what failureOf reported; changeDir passes it to loseSession
        // unless it is None.
        return broken;
    }

    // In name order: the window's sort by name then costs it no string comparisons.
    std::sort(files.begin(), files.end(),
              [](const FtpFile& a, const FtpFile& b) { return a.name < b.name; });
    // The sorted list is sent whole, and only then does currentDir change.
    emit filesListReceived(files);
    currentDir = path;
    if (truncated) {
        qCWarning(lcFileServer) << "listing cut at" << limits.maxEntries << "entries" << path;
        emit sendStatus(tr("Only the first %1 entries are shown: the folder holds more.")
                            .arg(limits.maxEntries));
    } else {
        emit sendStatus(QString());
    }
    return SftpFailure::None;
}

void SftpWorker::downloadFile(const QString& path, const QString& dest, bool temp)
{
    const BusyScope busy(*this);
    bool complete = false;
    // If any of the four conditions fails, the window still gets fileDownloaded with complete set
    // to false.
    if (connection && connection->hasSftp() && running && guard->beginOperation()) {
        const QString from = currentDir.isNull() ? path : RemotePath::join(currentDir, path);
        qCDebug(lcFileServer) << "download" << from << "to" << dest;
        complete = sftpReadSync(from, dest);
    } else {
        qCWarning(lcFileServer) << "No SFTP session to download" << path;
    }
    // Emitted on every path, with temp passed back unchanged.
    emit fileDownloaded(temp, complete);
}

bool SftpWorker::sftpReadSync(const QString& from, const QString& dest)
{
    emit sendStatus(tr("Downloading file..."));
    const SftpFailure opened = connection->openFile(from);
    if (opened != SftpFailure::None) {
        emit sendStatus(QString());
        // A refused open leaves the session up and only shows the server's reason; any other
        // failure ends the session.
        if (opened == SftpFailure::ServerRefused)
            emit errorReceived(tr("Cannot open file:") + connection->errorText());
        else
            loseSession(opened);
        return false;
    }
    // Empty when the server gives no size; maxUnknownSize then bounds the download.
    const std::optional<quint64> size = connection->fileSize();

    // Unbuffered, so that a failing write is seen at the block that failed. A file of the same
    // name is replaced only by a complete download; a failed one leaves it as it was.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCDebug(lcFileServer) << "Could not open file for writing" << dest;
        // The remote file is closed here because the read loop that would close it is skipped.
        connection->closeFile();
        emit sendStatus(QString());
        return false;
    }

    emit sendProgress(0);
    quint64 total = 0;
    bool complete = false;
    QString refusal; // why the server's data was not taken
    char buffer[readBlockSize];
    // Ends when running is cleared by closeSession or stopTransfer, or when the guard is
    // cancelled; complete then stays false.
    while (running && !guard->cancelRequested()) {
        // A known size is read exactly, then once more to see that nothing follows it.
        qint64 wanted = readBlockSize;
        // With 10000 bytes announced and 9000 read, at most 1000 are asked for. Once total reaches
        // the size, a full block is asked for and must return 0.
        if (size && *size > total)
            wanted = qint64(std::min<quint64>(readBlockSize, *size - total));
        const qint64 count = connection->read(buffer, wanted);
        qCDebug(lcFileServer) << "downloading file..." << total << (size ? *size : 0);
        // A read of 0 marks the end of the file, and it is the only way to complete.
        if (count == 0) {
            complete = true;
            break;
        }
        if (count < 0)
            break;
        // Bytes beyond the announced size are refused, never written.
        if (size && total + quint64(count) > *size) {
            refusal = tr("The server sent more than the %1 bytes it announced for %2. The "
                         "download was stopped.")
                          .arg(*size)
                          .arg(from);
            break;
        }
        // With the default limit, a sizeless file stops once it would pass 64 MB.
        if (!size && total + quint64(count) > limits.maxUnknownSize) {
            refusal = tr("The server announced no size for %1 and sent more than %2 MB. The "
                         "download was stopped.")
                          .arg(from)
                          .arg(limits.maxUnknownSize >> 20);
            break;
        }
        // A short write ends the loop with complete false, so the partial file is discarded below.
        if (out.write(buffer, count) != count) {
            qCWarning(lcFileServer) << "Error writing:" << out.errorString();
            break;
        }
        total += quint64(count);
        // An announced size of zero shows no progress, which avoids dividing by zero.
        if (size && *size > 0)
            emit sendProgress(progressPercent(total, *size));
    }

    const SftpFailure broken = connection->failureOf(SftpFailure::None);
    connection->closeFile();
    // dest is replaced only by a successful commit, and a failed commit turns the download into a
    // failure.
    if (complete && !out.commit()) {
        qCWarning(lcFileServer) << "Error writing:" << out.errorString();
        complete = false;
    }
    // A cut-off file must not pass for the real one.
    if (!complete) {
        qCDebug(lcFileServer) << "download stopped" << from;
        // Discards the written data and leaves any existing file at dest as it was.
        out.cancelWriting();
    }
    emit sendProgress(0);
    emit sendStatus(QString());
    if (!refusal.isEmpty()) {
        qCWarning(lcFileServer).noquote() << refusal;
        emit errorReceived(refusal);
    }
    // The session is dropped last, after the refusal and the cleared status have gone out.
    if (broken != SftpFailure::None)
        loseSession(broken);
    return complete;
}

void SftpWorker::loseSession(SftpFailure failure)
{
    // A stop gets its own wording, since failureText gives Stopped no text.
    const QString message = failure == SftpFailure::Stopped
                                ? tr("Stopped. The connection to %1 was closed.").arg(loginHost)
                                : failureText(failure);
    qCWarning(lcFileServer).noquote() << "session lost:" << message;
    // The connection and the current directory are cleared before the window hears of the loss, so
    // a request it sends in reply finds no session.
    dropConnection();
    emit sendStatus(message);
    emit sessionLost(failure, message);
}

void SftpWorker::setKnownHostsFile(const QString& path)
{
    // An empty path restores the default file.
    knownHostsFile = path.isEmpty() ? QLatin1String(defaultKnownHostsFile) : path;
}

void SftpWorker::setLimits(const SftpLimits& newLimits)
{
    limits = newLimits;
    // Only here does a change of limits reach the guard's silence limit; the other fields are read
    // from limits when they are used.
    guard->setSilenceLimit(limits.silence);
}

void SftpWorker::dropConnection()
{
    // A login waiting for a key answer ends as Stopped, so its attempt still gets a loginFinished.
    if (pending) {
        emit loginFinished(pending->attempt, SftpFailure::Stopped, QString());
        pending.reset();
    }
    currentDir.clear();
    connection.reset();
}

void SftpWorker::releaseSession()
{
    dropConnection();
    // Reopened only once the connection is gone, so new requests can begin again.
    guard->reopen();
}
