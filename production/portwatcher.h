#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

// Tells which device ports appear and vanish: the serial ports with the device's USB identity,
// or the entries of a folder (emulated devices' links, a udev rule's symlinks). Looked at once a
// second, the way the window refreshes its port list.
class PortWatcher : public QObject
{
    Q_OBJECT

public:
    // An empty folder watches the USB identity.
    explicit PortWatcher(const QString& folder = QString(), QObject* parent = nullptr);

    void start();
    void stop();
    // The device ports there are now.
    QStringList currentPorts() const;

    static constexpr int kInterval = 1000;

signals:
    void portAppeared(const QString& port);
    void portVanished(const QString& port);

private:
    void look();

    QString m_folder;
    QTimer m_timer;
    QSet<QString> m_known;
};
