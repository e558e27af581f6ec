// The file-server window and worker with long listings.
//
//   tarn-bench-fileserver [--entries N]
//
// window: a listing of N entries (default 50 000, the listing limit) handed to the window as the
// worker hands it; the longest pause of the event loop while the rows go in, the time until all
// are shown, the heap they take, and the pause of a re-sort on each column in both directions.
// worker: the hostile test server (tests/fixtures/sshd/hostile-sftp-server.py) lists N entries,
// and a directory that never ends; the time until the list arrives and the growth of the
// process's peak memory.
#include "figures.h"
#include "sftpdialog.h"
#include "sftpfilesmodel.h"
#include "sftpworker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <algorithm>

namespace {

// Bytes the malloc arena has handed out and not yet freed (glibc's uordblks); benchWindow
// subtracts two readings to get the heap the rows kept.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// The process's peak resident memory so far (VmHWM), in KiB.
qint64 peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The number follows the six-character label, padded and with a unit after it, so the rest
        // is trimmed and cut at the first space: "VmHWM:    123456 kB" yields 123456.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Builds a listing of `count` rows: a ".." directory and count - 1 generated entries, one in fifty
// of them a directory, sorted by name.
QList<FtpFile> listing(int count)
{
    QList<FtpFile> files;
    FtpFile parent;
    parent.name = QStringLiteral("..");
    parent.type = FtpFile::Directory;
    files << parent;
    // count - 1, so that with the parent the listing holds exactly the number of rows benchWindow
    // waits for.
    for (int i = 0; i < count - 1; ++i) {
        FtpFile file;
        // Names, sizes and times in no particular order, as a real folder has them.
        const quint32 mixed = quint32(i) * 2654435761u;
        // The scattered value leads the name so that sorting by name mixes the indices; the index
        // at the end keeps every name distinct.
        file.name = QStringLiteral("tarn_%1_%2.tbf").arg(mixed % 100000).arg(i);
        file.type = i % 50 == 0 ? FtpFile::Directory : FtpFile::Regular;
        file.size = mixed % 5000000;
        file.modified = QDateTime::fromSecsSinceEpoch(1600000000 + mixed % 100000000, Qt::UTC);
        files << file;
    }
    // As the worker sends them.
    std::sort(files.begin(), files.end(),
              [](const FtpFile& a, const FtpFile& b) { return a.name < b.name; });
    return files;
}

// Measures the longest gap between turns of the event loop while it runs.
class PauseProbe : public QObject
{
public:
    // Each timeout stores the time since the previous one, so a turn of the event loop held up by
    // other work shows as one long gap; the 1 ms interval sets the resolution.
    PauseProbe()
    {
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this,
                [this] { longest = std::max(longest, clock.restart()); });
    }
    void start()
    {
        longest = 0;
        clock.start();
        timer.start();
    }
    qint64 stop()
    {
        timer.stop();
        // The time since the last timeout counts too, so a stall that lasts right up to stop() is
        // not lost.
        return std::max(longest, clock.elapsed());
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
};

void benchWindow(int entries)
{
    // Showing the dialog and running its events first puts its construction and first paint
    // outside the timed part.
    SftpDialog dialog;
    dialog.setLogin(QStringLiteral("offline"));
    dialog.show();
    QApplication::processEvents();
    auto* view = dialog.findChild<QTableView*>(QStringLiteral("filesTable"));
    const QAbstractItemModel* rows = view->model();
    const QList<FtpFile> files = listing(entries);

    PauseProbe probe;
    const qint64 heapBefore = heapInUse();
    QElapsedTimer clock;
    clock.start();
    probe.start();
    dialog.updateTable(files);
    // Turns the loop in slices of at most 5 ms until the model holds all rows, giving the probe's
    // timer its turns in between.
    while (rows->rowCount() < entries)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    const qint64 filled = clock.elapsed();
    const qint64 fillPause = probe.stop();
    Figures::print(QStringLiteral("window.fill.longest_pause_ms"), double(fillPause), "ms");
    Figures::print(QStringLiteral("window.fill.all_shown_ms"), double(filled), "ms");
    Figures::print(QStringLiteral("window.rows.heap_kib"),
                   double(heapInUse() - heapBefore) / 1024.0, "KiB");

    qint64 worstSort = 0;
    for (int column :
         {SftpFilesModel::NameColumn, SftpFilesModel::SizeColumn, SftpFilesModel::ModifiedColumn}) {
        for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            probe.start();
            // Posted rather than called, so the sort runs inside a turn of the loop the probe is
            // watching.
            QTimer::singleShot(0, view,
                               [view, column, order] { view->sortByColumn(column, order); });
            QElapsedTimer settle;
            settle.start();
            // Each sort gets a fixed 100 ms; a sort that blocks longer still shows up as one gap
            // seen by the probe.
            while (settle.elapsed() < 100)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            worstSort = std::max(worstSort, probe.stop());
        }
    }
    Figures::print(QStringLiteral("window.sort.longest_pause_ms"), double(worstSort), "ms");
    dialog.close();
}

// Starts the hostile test server; returns its port, 0 when it does not run.
quint16 startServer(QProcess& server)
{
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-W"), QStringLiteral("ignore"),
                  QStringLiteral(TARN_HOSTILE_SFTP_SERVER), QStringLiteral("--password"),
                  QStringLiteral("bench")});
    QElapsedTimer clock;
    clock.start();
    // Looks for a line of exactly two words, "port" and the number; a second with no output, or 20
    // s in all, ends the search with 0.
    while (clock.elapsed() < 20000 && server.waitForReadyRead(1000)) {
        while (server.canReadLine()) {
            const QList<QByteArray> words = server.readLine().trimmed().split(' ');
            if (words.size() == 2 && words.first() == "port")
                return quint16(words.last().toUInt());
        }
    }
    return 0;
}

// Two logins whose user names choose the listing, "many-" with entries - 1 files and then
// "endless"; each gets a new worker on its own thread, limited to `entries`.
void benchWorker(int entries)
{
    QProcess server;
    const quint16 port = startServer(server);
    if (!port) {
        Figures::note(
            QStringLiteral("worker: the hostile test server does not run (python3-asyncssh)"));
        return;
    }
    QTemporaryFile hosts;
    hosts.open();
    for (const QString& user :
         {QStringLiteral("many-%1").arg(entries - 1), QStringLiteral("endless")}) {
        QThread thread;
        SftpWorker worker;
        worker.moveToThread(&thread);
        thread.start();
        SftpLimits limits;
        limits.maxEntries = entries;
        // The worker lives on another thread, so these calls by name are queued and run there in
        // the order made: limits, known hosts, then login.
        QMetaObject::invokeMethod(&worker, "setLimits", Q_ARG(SftpLimits, limits));
        QMetaObject::invokeMethod(&worker, "setKnownHostsFile", Q_ARG(QString, hosts.fileName()));
        QEventLoop loop;
        int listed = 0;
        // Runs on the main thread, where the loop lives, and queues the answer back to the worker
        // with the same attempt number.
        QObject::connect(&worker, &SftpWorker::hostKeyUnknown, &loop,
                         [&worker](int attempt, const HostKeyInfo&) {
                             QMetaObject::invokeMethod(
                                 &worker, "answerHostKey", Q_ARG(int, attempt),
                                 Q_ARG(HostKeyDecision, HostKeyDecision::Once));
                         });
        QObject::connect(&worker, &SftpWorker::filesListReceived, &loop,
                         [&listed](const QList<FtpFile>& files) { listed = files.size(); });
        // Time and count are read once loginFinished arrives; `listed` holds what
        // filesListReceived reported by then, or 0.
        QObject::connect(&worker, &SftpWorker::loginFinished, &loop, &QEventLoop::quit);
        // VmHWM is a high-water mark, so growth shows only memory beyond the highest peak so far,
        // the window benchmark's included.
        const qint64 peakBefore = peakResidentKib();
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(
            &worker, "login", Q_ARG(int, 1),
            Q_ARG(QString, QStringLiteral("%1@127.0.0.1:%2").arg(user).arg(port)),
            Q_ARG(QString, QStringLiteral("bench")));
        loop.exec();
        const QString name = user == QLatin1String("endless") ? QStringLiteral("endless")
                                                              : QStringLiteral("listing");
        Figures::print(QStringLiteral("worker.%1.ms").arg(name), double(clock.elapsed()), "ms");
        Figures::print(QStringLiteral("worker.%1.entries").arg(name), listed, "entries");
        Figures::print(QStringLiteral("worker.%1.peak_growth_kib").arg(name),
                       double(peakResidentKib() - peakBefore), "KiB");
        worker.closeSession();
        // An empty call that blocks until the worker's thread has run everything queued before it,
        // so the thread is quit only after that.
        QMetaObject::invokeMethod(
            &worker, [] {}, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    server.terminate();
    server.waitForFinished();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Figures::takeStandardOutput();
    // The worker's listing limit by default; --entries N overrides it, kept at least 2 for the
    // ".." row and one entry, so text that is no number (0) becomes 2.
    int entries = SftpLimits().maxEntries;
    const QStringList args = QApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--entries"));
    if (at > 0 && at + 1 < args.size())
        entries = std::max(2, args.at(at + 1).toInt());
    Figures::print(QStringLiteral("fileserver.entries"), entries, "entries");
    benchWindow(entries);
    benchWorker(entries);
    return 0;
}
