/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and reads the master without blocking
 * whenever a socket notifier fires, appending the bytes to a buffer and emitting each chunk. send
 * writes to the master until every byte is out, and hangUp closes both ends and drops the
 * notifier.
 */
#include "ptypeer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct BaudCode
{
    speed_t code;
    int baud;
};
// Maps termios speed codes back to baud numbers for slaveBaudRate; a speed outside this table
// yields -1.
const BaudCode kBaudCodes[] = {{B9600, 9600},   {B19200, 19200},   {B38400, 38400},
                               {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};

} // namespace

PtyPeer::PtyPeer(QObject* parent) : QObject(parent)
{
    char name[256] = {};
    if (::openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
        // On failure both descriptors are -1, so isOpen is false and send does nothing.
        masterFd = slaveFd = -1;
        return;
    }
    path = QString::fromLocal8Bit(name);
    // Raw mode keeps the terminal line discipline from echoing or altering binary packets.
    termios raw{};
    ::tcgetattr(slaveFd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slaveFd, TCSANOW, &raw);
    ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(masterFd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &PtyPeer::readMaster);
}

PtyPeer::~PtyPeer()
{
    hangUp();
}

int PtyPeer::slaveBaudRate() const
{
    termios settings{};
    if (slaveFd < 0 || ::tcgetattr(slaveFd, &settings) != 0)
        return 0;
    const speed_t speed = ::cfgetispeed(&settings);
    for (const BaudCode& code : kBaudCodes) {
        if (code.code == speed)
            return code.baud;
    }
    return -1;
}

void PtyPeer::send(const QByteArray& data)
{
    if (masterFd < 0)
        return;
    qint64 written = 0;
    while (written < data.size()) {
        const ssize_t n =
            ::write(masterFd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A full pty buffer gives EAGAIN; the loop waits 1 ms and retries until the reading side
        // makes room.
        if (n < 0 && errno == EAGAIN) {
            ::usleep(1000);
            continue;
        }
        // Any other error, or a write of zero bytes, drops the rest of the data.
        if (n <= 0)
            return;
        written += n;
    }
}

QByteArray PtyPeer::takeReceived()
{
    QByteArray taken;
    // Swapping leaves the buffer empty, so each byte is returned by one takeReceived only.
    taken.swap(bytes);
    return taken;
}

void PtyPeer::hangUp()
{
    delete notifier;
    notifier = nullptr;
    if (masterFd >= 0)
        ::close(masterFd);
    if (slaveFd >= 0)
        ::close(slaveFd);
    masterFd = slaveFd = -1;
}

void PtyPeer::readMaster()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(masterFd, chunk, sizeof chunk);
        if (n > 0) {
            const QByteArray data(chunk, int(n));
            bytes.append(data);
            emit dataReceived(data);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // No slave left: stop listening instead of waking up for ever.
        notifier->setEnabled(false);
        return;
    }
}
