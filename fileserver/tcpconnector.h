#pragma once

#include "sftpfailure.h"

#include <QByteArray>

class SessionGuard;

// Opens the TCP connection for an SSH session: looks the name up and connects, each bounded by
// the guard's silence limit and ended at once when the guard is stopped. Done here rather than
// inside libssh so that neither step can outlast a Stop, and so that "refused", "unreachable",
// "not found" and "timed out" are told apart.
class TcpConnector
{
public:
    explicit TcpConnector(SessionGuard& guard) : guard(guard) {}

    // Returns a connected non-blocking socket, or -1 with the reason in failure().
    int connect(const QByteArray& host, quint16 port);
    SftpFailure failure() const { return lastFailure; }
    // The system's words for the failure, for the log.
    QByteArray detail() const { return lastDetail; }

    // What a connect() error number means to the user.
    static SftpFailure classify(int error);

private:
    // Waits until `fd` is ready for `events`, the guard interrupts or the limit passes.
    // Returns 1 when ready, 0 on time-out, -1 when interrupted.
    int waitFor(int fd, short events, int timeoutMs);
    bool resolve(const QByteArray& host, quint16 port, struct addrinfo** result);
    int fail(SftpFailure failure, const QByteArray& detail);

    SessionGuard& guard;
    SftpFailure lastFailure = SftpFailure::None;
    QByteArray lastDetail;
};
