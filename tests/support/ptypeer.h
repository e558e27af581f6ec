#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The far end of a real pseudo-terminal: the link opens slavePath(), the test reads and writes the
// master. A slave descriptor is held open too, so the master never sees a hang-up while the link
// closes and reopens its port.
class PtyPeer : public QObject
{
    Q_OBJECT

public:
    explicit PtyPeer(QObject* parent = nullptr);
    ~PtyPeer() override;

    bool isOpen() const { return masterFd >= 0; }
    QString slavePath() const { return path; }
    // Input speed the slave is configured for (what the link set when it opened the port).
    int slaveBaudRate() const;

    void send(const QByteArray& bytes);
    QByteArray received() const { return bytes; }
    QByteArray takeReceived();

    // Closes the master: the link's port loses its peer.
    void hangUp();

signals:
    void dataReceived(const QByteArray& chunk);

private:
    void readMaster();

    int masterFd = -1;
    int slaveFd = -1;
    QString path;
    QByteArray bytes;
    QSocketNotifier* notifier = nullptr;
};
