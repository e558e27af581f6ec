/*
 * Turns a host and port into a connected non-blocking socket. resolve parses a numeric address
 * first, and otherwise runs getaddrinfo in a detached thread that reports through an eventfd.
 * connect then tries each address in turn under one shared deadline. Both waits use waitFor, which
 * polls beside the guard's wake descriptor so that a stop ends them at once. Each failure is
 * recorded by fail, and failure() and detail() read it back.
 */
#include "tcpconnector.h"

#include "sessionguard.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// One name lookup in a thread of its own. getaddrinfo cannot be interrupted, so a caller that
// stops waiting leaves the lookup to finish alone; whichever side is last frees the state.
struct Lookup
{
    std::mutex mutex;
    // Created before the thread starts; a negative value makes resolve give up without starting
    // it.
    int done = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int status = 0;
    addrinfo* result = nullptr;

    ~Lookup()
    {
        if (result)
            freeaddrinfo(result);
        if (done >= 0)
            close(done);
    }
};

addrinfo hints(int flags)
{
    addrinfo h{};
    h.ai_family = AF_UNSPEC;
    h.ai_socktype = SOCK_STREAM;
    h.ai_flags = flags;
    return h;
}

} // namespace

SftpFailure TcpConnector::classify(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return SftpFailure::ConnectionRefused;
    case ETIMEDOUT:
        return SftpFailure::TimedOut;
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
        return SftpFailure::ConnectionDropped;
    default:
        // ENETUNREACH, EHOSTUNREACH, EHOSTDOWN, ENETDOWN, EADDRNOTAVAIL and the rest: no way there.
        return SftpFailure::HostUnreachable;
    }
}

int TcpConnector::fail(SftpFailure failure, const QByteArray& detail)
{
    lastFailure = failure;
    lastDetail = detail;
    return -1;
}

int TcpConnector::waitFor(int fd, short events, int timeoutMs)
{
    pollfd fds[2] = {{fd, events, 0}, {guard.wakeDescriptor(), POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, timeoutMs);
        // A signal restarts poll with the full timeout again.
        if (ready < 0 && errno == EINTR)
            continue;
        // Interruption is checked before readiness, so a stop wins even when fd became ready in
        // the same poll.
        if (guard.interrupted() || fds[1].revents)
            return -1;
        return ready > 0 ? 1 : 0;
    }
}

bool TcpConnector::resolve(const QByteArray& host, quint16 port, addrinfo** result)
{
    const QByteArray service = QByteArray::number(port);
    // A numeric address needs no lookup.
    const addrinfo numeric = hints(AI_NUMERICHOST | AI_NUMERICSERV);
    if (getaddrinfo(host.constData(), service.constData(), &numeric, result) == 0)
        return true;

    // Shared with the thread: if this side stops waiting, the thread keeps the state alive until
    // getaddrinfo returns and it has written.
    auto lookup = std::make_shared<Lookup>();
    if (lookup->done < 0) {
        fail(SftpFailure::HostNotFound, strerror(errno));
        return false;
    }
    std::thread([lookup, host, service] {
        const addrinfo byName = hints(AI_NUMERICSERV | AI_ADDRCONFIG);
        addrinfo* found = nullptr;
        const int status = getaddrinfo(host.constData(), service.constData(), &byName, &found);
        // status and result are set under the lock before the eventfd is written.
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->status = status;
        lookup->result = found;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(lookup->done, &one, sizeof one);
    }).detach();

    SessionGuard::StepScope step(guard);
    const int ready = waitFor(lookup->done, POLLIN, int(guard.silenceLimit().count()));
    // Held while reading, so a thread finishing late cannot set the result between the checks and
    // the hand-over.
    std::lock_guard<std::mutex> lock(lookup->mutex);
    if (ready < 0) {
        fail(SftpFailure::Stopped, "stopped during the name lookup");
        return false;
    }
    if (ready == 0) {
        fail(SftpFailure::TimedOut, "the name lookup did not finish");
        return false;
    }
    if (lookup->status != 0) {
        // EAI_AGAIN is a temporary resolver failure, so it is reported as a time-out rather than
        // an unknown host.
        const bool temporary = lookup->status == EAI_AGAIN;
        fail(temporary ? SftpFailure::TimedOut : SftpFailure::HostNotFound,
             gai_strerror(lookup->status));
        return false;
    }
    *result = lookup->result;
    // Cleared so that ~Lookup does not free the list the caller now owns.
    lookup->result = nullptr;
    return true;
}

int TcpConnector::connect(const QByteArray& host, quint16 port)
{
    lastFailure = SftpFailure::None;
    lastDetail.clear();
    addrinfo* addresses = nullptr;
    if (!resolve(host, port, &addresses))
        return -1;
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(addresses, freeaddrinfo);

    // One limit for all addresses together; each failed one is remembered, the last reported.
    const QDeadlineTimer deadline(guard.silenceLimit().count());
    SessionGuard::StepScope step(guard);
    for (const addrinfo* a = addresses; a; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            fail(classify(errno), strerror(errno));
            continue;
        }
        int error = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            // A non-blocking connect usually returns EINPROGRESS; writability then means it has
            // finished, and SO_ERROR tells whether it succeeded.
            if (error == EINPROGRESS) {
                // The time left is shared: with a 10 s limit and a first address that used 7 s,
                // the second address gets only 3 s.
                const int ready = waitFor(fd, POLLOUT, int(deadline.remainingTime()));
                socklen_t length = sizeof error;
                if (ready < 0) {
                    close(fd);
                    return fail(SftpFailure::Stopped, "stopped while connecting");
                }
                if (ready == 0)
                    error = ETIMEDOUT;
                else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                    error = errno;
            }
        }
        if (error == 0)
            return fd;
        close(fd);
        fail(classify(error), strerror(error));
        // Once the deadline has passed, the remaining addresses are not tried and the last failure
        // stays reported.
        if (deadline.hasExpired())
            break;
    }
    // Reached with nothing recorded only when the lookup returned no address at all.
    if (lastFailure == SftpFailure::None)
        fail(SftpFailure::HostNotFound, "no address");
    return -1;
}
