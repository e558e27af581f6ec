#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A test server run as a child process: started, asked for its announcement lines, waited for
// until its TCP port accepts, and stopped with the object.
class ServerProcess
{
public:
    ~ServerProcess();

    // Starts the program and reads stdout lines until one begins with each of `keys`; the rest of
    // such a line is kept as the key's value. Returns an error text, empty on success.
    QString start(const QString& program, const QStringList& arguments, const QStringList& keys,
                  int timeoutMs = 20000);
    QString value(const QString& key) const;
    // Waits until 127.0.0.1:port accepts a connection. Returns an error text, empty on success.
    QString waitForPort(quint16 port, int timeoutMs = 10000);
    bool isRunning() const { return process.state() != QProcess::NotRunning; }
    void stop();

private:
    QProcess process;
    QStringList lines;
};
