/*
 * Runs the device end of a pseudo-terminal pair for the simulator. open() creates the pair, puts
 * the slave in raw mode, makes both ends non-blocking and starts three notifiers: one reads the
 * master, one flushes queued writes when the master can take them, and one reads inotify events on
 * the slave path. Bytes from the configurator leave through received(), in 64-byte pieces while
 * pacing is on; bytes for it go through write() into m_pending and drain as the master accepts
 * them. Opens and closes of the slave are counted in m_peerOpens, which drives peerOpened(),
 * peerClosed() and peerOpen().
 */
#include "pseudoterminal.h"

#include "devsimlog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace DevSim {

namespace {
constexpr int kReadChunk = 4096;
// Read size while pacing is on; each piece is emitted on its own, so a pause can take effect after
// any 64 bytes.
constexpr size_t kPacedReadChunk = 64;
// A peer that never reads must not make the emulator grow without bound.
constexpr int kMaxPending = 1 << 20;

// Adds the given status flags to those already set and marks fd close-on-exec; F_SETFD writes
// FD_CLOEXEC as the whole descriptor-flag word. Failures are ignored.
void setFlags(int fd, int flags)
{
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0)
        ::fcntl(fd, F_SETFL, current | flags);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}
} // namespace

PseudoTerminal::PseudoTerminal(QObject* parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open()
{
    // Releases any pair from an earlier open(), so a second call starts fresh instead of keeping
    // the old descriptors and notifiers.
    close();
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        qCWarning(lcDevsim) << "Cannot open a pseudo-terminal:" << std::strerror(errno);
        return false;
    }
    // The slave's path is what the configurator must open and what inotify watches; without it the
    // pair is of no use, so both ends are closed.
    char name[PATH_MAX] = {};
    if (::ttyname_r(slave, name, sizeof(name)) != 0) {
        qCWarning(lcDevsim) << "Cannot name the pseudo-terminal:" << std::strerror(errno);
        ::close(master);
        ::close(slave);
        return false;
    }
    // cfmakeraw turns off echo, canonical line handling and character translation, so frame bytes
    // pass unchanged; if the attributes cannot be read, the slave is left as it is.
    termios raw = {};
    if (::tcgetattr(slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    // Non-blocking ends let the read and flush loops stop on EAGAIN instead of stalling the event
    // loop.
    setFlags(master, O_NONBLOCK);
    setFlags(slave, O_NONBLOCK);
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);

    // The write notifier starts off and is on only while m_pending holds bytes; a master that can
    // take data would otherwise fire it without end.
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    m_readPaused = false;
    m_hungUp = false;
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::flushPending);
    watchPeer();
    return true;
}

void PseudoTerminal::watchPeer()
{
    // Counting starts at zero; the slave descriptor this object holds was opened before the watch
    // existed and is never counted.
    m_peerOpens = 0;
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return;
    // When the path cannot be watched, m_inotify stays -1, which peerOpen() reads as somebody
    // listening.
    if (::inotify_add_watch(m_inotify, m_slavePath.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE) <
        0) {
        qCWarning(lcDevsim) << "Cannot watch" << m_slavePath << "for opens; assuming a listener";
        ::close(m_inotify);
        m_inotify = -1;
        return;
    }
    m_peerNotifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_peerNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::readPeerEvents);
}

void PseudoTerminal::close()
{
    // Notifiers go before the descriptors they watch are closed; each descriptor is then set to
    // -1, so a second close() does nothing.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    delete m_peerNotifier;
    m_peerNotifier = nullptr;
    for (int* fd : {&m_inotify, &m_slave, &m_master}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_pending.clear();
    m_peerOpens = 0;
}

void PseudoTerminal::write(const QByteArray& bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    // The limit is checked per call, so a chunk that would cross it is dropped whole: with
    // 1,048,000 bytes queued, a 1,000-byte write makes 1,049,000 > 1,048,576 and none of it is
    // kept.
    if (m_pending.size() + bytes.size() > kMaxPending) {
        qCWarning(lcDevsim) << "Nobody reads the port; dropped" << bytes.size() << "bytes";
        return;
    }
    m_pending.append(bytes);
    flushPending();
}

void PseudoTerminal::flushPending()
{
    // A partial write removes only what went out and tries again; EAGAIN, EWOULDBLOCK or a
    // zero-byte write leave the rest queued; any other error drops the whole queue.
    while (m_master >= 0 && !m_pending.isEmpty()) {
        const ssize_t written = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (written > 0) {
            m_pending.remove(0, int(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            qCWarning(lcDevsim) << "Write to the port failed:" << std::strerror(errno);
            m_pending.clear();
        }
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

void PseudoTerminal::discardUnread()
{
    // Clears this side's queue and, through TCIFLUSH on the slave, the bytes already in the
    // terminal that the slave side has not read.
    m_pending.clear();
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    if (m_slave >= 0)
        ::tcflush(m_slave, TCIFLUSH);
}

void PseudoTerminal::setReadPausable(bool pausable)
{
    // Turning pacing off also lifts any pause, so reading cannot stay stopped.
    m_readPausable = pausable;
    if (!pausable)
        setReadPaused(false);
}

void PseudoTerminal::setReadPaused(bool paused)
{
    // After a hang-up the notifier stays off whatever the pause state; otherwise unpausing
    // re-enables it and input still waiting fires it again.
    if (paused == m_readPaused)
        return;
    m_readPaused = paused;
    if (m_readNotifier && !m_hungUp)
        m_readNotifier->setEnabled(!paused);
}

void PseudoTerminal::readMaster()
{
    // Opens are noted before the bytes that follow them, so the listener state is current.
    readPeerEvents();
    // A slot reached through readPeerEvents may have closed the terminal.
    if (m_master < 0)
        return;
    QByteArray bytes;
    char buffer[kReadChunk];
    for (;;) {
        // While paced, a listener may pause reading after any piece: read in small pieces.
        const size_t wanted = m_readPausable ? kPacedReadChunk : sizeof(buffer);
        const ssize_t count = ::read(m_master, buffer, wanted);
        if (count > 0) {
            bytes.append(buffer, int(count));
            // A slot may call setReadPaused(true) or close() during the emit; the loop stops right
            // there and the rest stays in the terminal for a later activation.
            if (m_readPausable) {
                emit received(bytes);
                bytes.clear();
                if (m_readPaused || m_master < 0)
                    return;
            }
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // A read of zero, or any error other than EINTR, EAGAIN or EWOULDBLOCK, marks the port
        // hung up; setReadPaused cannot re-enable reading until the next open().
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // EIO: the slave side has gone; stop listening instead of spinning on it.
            qCWarning(lcDevsim) << "The port reports a hang-up; no longer reading it";
            m_hungUp = true;
            if (m_readNotifier)
                m_readNotifier->setEnabled(false);
        }
        break;
    }
    // Unpaced, everything read in one activation leaves as one signal, which may join several
    // 4096-byte chunks.
    if (!bytes.isEmpty())
        emit received(bytes);
}

void PseudoTerminal::readPeerEvents()
{
    if (m_inotify < 0)
        return;
    // Events have variable size and arrive in batches; the alignment lets each header be read in
    // place.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_inotify, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Each event takes its fixed header plus len bytes of name; an event with len 0
            // advances by exactly sizeof(inotify_event).
            offset += ssize_t(sizeof(inotify_event) + event->len);
            // After an overflow the count cannot be trusted, so tracking stops: peerTracked()
            // becomes false and peerOpen() answers true from then on.
            if (event->mask & IN_Q_OVERFLOW) {
                qCWarning(lcDevsim) << "Lost track of port opens; assuming a listener";
                delete m_peerNotifier;
                m_peerNotifier = nullptr;
                ::close(m_inotify);
                m_inotify = -1;
                return;
            }
            if (event->mask & IN_OPEN) {
                // Only the first of overlapping opens signals peerOpened, and only the close that
                // brings the count to 0 signals peerClosed: two opens, then one close, leave 1 and
                // no signal. A close seen at 0 is ignored.
                if (m_peerOpens++ == 0)
                    emit peerOpened();
            } else if (event->mask & IN_CLOSE) {
                if (m_peerOpens > 0 && --m_peerOpens == 0) {
                    // A port that sets exclusive mode and dies without clearing it would
                    // otherwise stay busy, since this side keeps the terminal alive.
                    ::ioctl(m_slave, TIOCNXCL);
                    emit peerClosed();
                }
            }
            // A slot connected to these signals may have called close(), which also closes the
            // inotify descriptor.
            if (m_inotify < 0)
                return;
        }
    }
}

bool PseudoTerminal::peerOpen()
{
    if (m_master < 0)
        return false;
    // Drains events that have happened but not yet fired the notifier, so the answer is current.
    readPeerEvents();
    return m_inotify < 0 || m_peerOpens > 0;
}

} // namespace DevSim
