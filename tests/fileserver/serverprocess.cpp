/*
 * Starts a helper server as a child process and reads its stdout lines into a list until every
 * requested key has been announced; value looks up an announced value by key. Child stderr goes to
 * the test's own. waitForPort then confirms that the server accepts TCP connections, and stop,
 * also run by the destructor, terminates the child and kills it only after a long grace period.
 */
#include "serverprocess.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

ServerProcess::~ServerProcess()
{
    stop();
}

QString ServerProcess::start(const QString& program, const QStringList& arguments,
                             const QStringList& keys, int timeoutMs)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return QStringLiteral("%1 did not start: %2").arg(program, process.errorString());

    // A single deadline covers all the keys together, not each key separately.
    const QDeadlineTimer deadline(timeoutMs);
    for (const QString& key : keys) {
        // Lines may announce keys in any order; reading continues until this key has appeared, and
        // every line read is kept for later lookups.
        while (value(key).isNull()) {
            while (!process.canReadLine()) {
                if (process.state() == QProcess::NotRunning)
                    return QStringLiteral("%1 exited with code %2")
                        .arg(program)
                        .arg(process.exitCode());
                if (deadline.hasExpired())
                    return QStringLiteral("%1 announced no \"%2\"").arg(program, key);
                process.waitForReadyRead(50);
            }
            // Lines are trimmed, so for key "port" the line "port 40123" gives "40123" without a
            // trailing newline.
            lines.append(QString::fromUtf8(process.readLine()).trimmed());
        }
    }
    return QString();
}

QString ServerProcess::value(const QString& key) const
{
    // The trailing space keeps key "port" from matching a line such as "port-x 5".
    const QString prefix = key + QLatin1Char(' ');
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    // A missing key gives a null string, which is what start loops on.
    return QString();
}

QString ServerProcess::waitForPort(quint16 port, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (process.state() == QProcess::NotRunning)
            return QStringLiteral("the server exited with code %1").arg(process.exitCode());
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (probe.waitForConnected(200)) {
            // An SSH server logs a peer that leaves before naming itself; name the probe.
            if (probe.waitForReadyRead(2000) && probe.peek(4) == "SSH-") {
                probe.write("SSH-2.0-TarnPortProbe\r\n");
                probe.waitForBytesWritten(1000);
            }
            return QString();
        }
        QThread::msleep(20);
    }
    return QStringLiteral("port %1 did not accept connections").arg(port);
}

void ServerProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // The fixture script removes its test user on the way out, which takes a few seconds on a
    // busy machine; killing it sooner leaves the user behind.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}
