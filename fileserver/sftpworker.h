#pragma once

#include "ftpfile.h"
#include "hostkeyinfo.h"
#include "sftpfailure.h"
#include "sftplimits.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class SessionGuard;
class SftpConnection;

// Owns one SSH and one SFTP session and does all network work of the file-server window. It lives
// in a thread of its own; the window reaches it only through queued calls. Every step has a time
// limit, and a stop or close from any thread ends the step in progress within moments, whatever
// the server does.
class SftpWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int readBlockSize = 16384;
    // The known-hosts file used until setKnownHostsFile names another: the program's own, in the
    // working folder beside "settings.cfg".
    static const char* const defaultKnownHostsFile;

    explicit SftpWorker(QObject* parent = nullptr);
    ~SftpWorker() override;

    // Callable from any thread: ends the session at once (the operation in progress fails at its
    // next byte) and releases it in the worker's thread; requests queued before the close are
    // turned away.
    void closeSession();
    // Callable from any thread: ends the running download (or listing) after the block in
    // progress and keeps the session; a block that does not come within the stop grace ends the
    // session too.
    void cancelOperation();
    // Callable from any thread: cancelOperation, and no further download runs until the next
    // SFTP session starts.
    void stopTransfer();
    bool isRunning() const { return running; }

signals:
    void errorReceived(const QString& text);
    void filesListReceived(const QList<FtpFile>& files);
    void successConnection(const QString& addr);
    void sendStatus(const QString& text);
    void sendProgress(int percent);
    void accessDenied();
    // `complete` is false when the download failed or was stopped; the partial file is removed.
    void fileDownloaded(bool temp, bool complete);
    // The server's key is not known: the login waits for answerHostKey with the same attempt.
    void hostKeyUnknown(int attempt, const HostKeyInfo& key);
    // The end of a login: `failure` None with the start directory listed, otherwise the reason
    // and its message for the user.
    void loginFinished(int attempt, SftpFailure failure, const QString& message);
    // A session that was logged in has ended on its own (time-out, connection lost) or was cut
    // because a stopped step did not end in time.
    void sessionLost(SftpFailure failure, const QString& message);
    // True while a request (login, listing, download) is being worked on.
    void busyChanged(bool busy);

public slots:
    void slotAcceptUserLogin(const QString& addr, const QString& pass);
    // A login whose outcome is reported with its attempt number.
    void login(int attempt, const QString& addr, const QString& pass);
    void answerHostKey(int attempt, HostKeyDecision decision);
    void changeDir(const QString& path);
    void downloadFile(const QString& path, const QString& dest, bool temp);
    void setKnownHostsFile(const QString& path);
    void setLimits(const SftpLimits& limits);

private:
    struct PendingLogin;
    class BusyScope;

    void continueLogin(int attempt, const QString& addr, const QString& password);
    void failLogin(int attempt, SftpFailure failure, const QString& detail = QString());
    // Ends the login as stopped when the user asked for it (closing `unusedSocket` if given).
    bool stopRequested(int attempt, int unusedSocket = -1);
    // Lists `dir`; returns why the session broke down, None while it is still usable (the
    // listing shown, refused by the server, or stopped by the user).
    SftpFailure sftpListDir(const QString& dir);
    bool sftpReadSync(const QString& from, const QString& dest);
    // Ends a session that failed under an operation: reports why and lets it go.
    void loseSession(SftpFailure failure);
    // Lets the session go, and a login waiting for the user.
    void dropConnection();
    QString failureText(SftpFailure failure, const QString& detail = QString()) const;
    Q_INVOKABLE void releaseSession();

    std::unique_ptr<SessionGuard> guard;
    std::unique_ptr<SftpConnection> connection;
    std::unique_ptr<PendingLogin> pending;
    QString currentDir; // path of the directory listed last; null before the first listing
    std::atomic<bool> running{true};
    QString knownHostsFile;
    SftpLimits limits;
    QString loginHost; // host and port of the session, for messages
};
