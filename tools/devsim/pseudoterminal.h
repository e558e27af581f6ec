#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace DevSim {

// One pseudo-terminal pair seen from the device: the emulator reads and writes the master, the
// configurator opens the slave. The slave is kept open here too, so the master never reads EIO
// while the configurator has its port closed, and the slave is in raw mode so that no line
// discipline touches the bytes. Opens and closes of the slave by others are watched (inotify)
// to know whether anybody is listening.
class PseudoTerminal : public QObject
{
    Q_OBJECT

public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    bool open();
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Queues bytes for the master; what the slave cannot take yet is written when it can.
    void write(const QByteArray& bytes);
    // Drops whatever was written to the master but not yet read on the slave side.
    void discardUnread();
    // A paced device reads in small pieces and stops reading while its own buffer is full, so
    // what the configurator writes waits in the port like on a slow serial line.
    void setReadPausable(bool pausable);
    void setReadPaused(bool paused);

    // False only when the slave is known to be closed by everybody else.
    bool peerOpen();
    // True when opens and closes of the slave can be observed.
    bool peerTracked() const { return m_inotify >= 0; }

signals:
    void received(const QByteArray& bytes);
    void peerOpened();
    void peerClosed();

private:
    void readMaster();
    void flushPending();
    void readPeerEvents();
    void watchPeer();

    int m_master = -1;
    int m_slave = -1;
    int m_inotify = -1;
    int m_peerOpens = 0;
    QString m_slavePath;
    QByteArray m_pending;
    bool m_readPausable = false;
    bool m_readPaused = false;
    bool m_hungUp = false;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QSocketNotifier* m_peerNotifier = nullptr;
};

} // namespace DevSim
