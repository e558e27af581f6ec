/*
 * Stores journal records on a worker thread: Journal forwards add, sync, flush and finish to a
 * JournalWorker moved to its own thread, and relays the worker's signals back. The worker opens
 * its local store on first use; that store is the journal itself or, for a server journal, a
 * spool. It inserts each record locally and then tries to move the spool to the server with
 * sendSpool. A failing server marks an outage and is retried on a timer until a send succeeds.
 */
#include "journal.h"

#include "productionlog.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

// Records read from the spool at a time.
constexpr int kSpoolBatch = 100;

} // namespace

// Moves records in the order they were added, in batches of 100. Each record is deleted from the
// spool only after the server has taken it, so a failure leaves it for the next try. The first
// error stops both loops; pending is the spool's count afterwards, and a negative count is
// reported as 0.
SpoolResult sendSpool(JournalStore& spool, JournalStore& server)
{
    SpoolResult result;
    for (;;) {
        const QList<JournalRecord> batch = spool.firstAdded(kSpoolBatch, &result.error);
        if (!result.error.isEmpty() || batch.isEmpty())
            break;
        for (const JournalRecord& record : batch) {
            if (server.insert(record, &result.error) == JournalStore::Stored::Failed)
                break;
            if (!spool.remove(record.id, &result.error))
                break;
            ++result.sent;
        }
        if (!result.error.isEmpty())
            break;
    }
    QString countError;
    result.pending = qMax(0, spool.count(&countError));
    return result;
}

// The journal's thread: owns the database connections, which Qt SQL ties to the thread that
// opened them.
class JournalWorker : public QObject
{
    Q_OBJECT

public:
    JournalWorker(const JournalLocation& location, const QString& password)
        : m_location(location), m_password(password)
    {
    }

    void add(const JournalRecord& record)
    {
        QString error;
        // Any insert result other than Failed counts as stored. stored is emitted for every
        // record, and only a stored record triggers a send.
        if (open(&error) && m_local->insert(record, &error) != JournalStore::Stored::Failed)
            error.clear();
        else if (error.isEmpty())
            error = Tr::tr("the record could not be stored");
        if (!error.isEmpty())
            qCWarning(lcJournal).noquote() << "Record" << record.id << "not stored:" << error;
        emit stored(record.id, error);
        if (error.isEmpty() && m_location.isServer())
            send();
    }

    SpoolResult send()
    {
        if (!m_location.isServer())
            return {};
        QString error;
        if (!open(&error))
            return {0, 0, error};
        // The server connection is kept between sends and dropped after any error, so the next
        // attempt connects anew.
        if (!m_server) {
            m_server = JournalStore::open(m_location, m_password, &error);
            if (!m_server)
                return unavailable({0, m_local->count(&error), error});
        }
        const SpoolResult result = sendSpool(*m_local, *m_server);
        if (!result.error.isEmpty()) {
            m_server.reset(); // a new connection next time
            return unavailable(result);
        }
        // The recovery is logged once per outage, and the retry timer is stopped.
        if (m_outage)
            qCInfo(lcJournal).noquote() << "Journal" << m_location.displayName() << "answers again";
        m_outage = false;
        m_retry->stop();
        if (result.sent > 0)
            emit sent(result.sent, result.pending);
        return result;
    }

signals:
    void stored(const QString& id, const QString& error);
    void sent(int count, int pending);
    void serverUnavailable(const QString& error);

private:
    bool open(QString* error)
    {
        // The retry timer is made on first use, and each timeout calls send.
        if (!m_retry) {
            m_retry = new QTimer(this);
            m_retry->setInterval(kJournalRetryInterval);
            connect(m_retry, &QTimer::timeout, this, &JournalWorker::send);
        }
        if (m_local)
            return true;
        JournalLocation local = m_location;
        // A server journal first keeps records in a local spool at spoolPath; the local store is
        // opened without a password.
        if (m_location.isServer()) {
            local = JournalLocation();
            local.path = m_location.spoolPath();
        }
        m_local = JournalStore::open(local, QString(), error);
        return bool(m_local);
    }

    // Warns and emits serverUnavailable only on the first failure of an outage; every failure
    // restarts the retry timer.
    SpoolResult unavailable(const SpoolResult& result)
    {
        if (!m_outage) {
            qCWarning(lcJournal).noquote()
                << "Journal" << m_location.displayName() << "not reachable:" << result.error;
            emit serverUnavailable(result.error);
        }
        m_outage = true;
        m_retry->start();
        return result;
    }

    JournalLocation m_location;
    QString m_password;
    std::unique_ptr<JournalStore> m_local; // the journal itself, or a server's spool
    std::unique_ptr<JournalStore> m_server;
    QTimer* m_retry = nullptr;
    bool m_outage = false;
};

Journal::Journal(const JournalLocation& location, const QString& password, QObject* parent)
    : QObject(parent), m_location(location), m_worker(new JournalWorker(location, password))
{
    m_thread.setObjectName(QStringLiteral("journal"));
    m_worker->moveToThread(&m_thread);
    // The worker is deleted via deleteLater when its thread finishes.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &JournalWorker::stored, this, &Journal::stored);
    connect(m_worker, &JournalWorker::sent, this, &Journal::sent);
    connect(m_worker, &JournalWorker::serverUnavailable, this, &Journal::serverUnavailable);
    m_thread.start();
}

Journal::~Journal()
{
    // Stops the worker's event loop and blocks until the thread has ended.
    m_thread.quit();
    m_thread.wait();
}

void Journal::add(const JournalRecord& record)
{
    // The record is captured by value, so the worker gets its own copy across the threads.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, record] { worker->add(record); });
}

void Journal::sync()
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->send(); });
}

// Blocks the caller until the worker has run everything queued before. Like any blocking queued
// call, it must not be made from the worker's own thread.
void Journal::flush()
{
    // Queued behind every record added before.
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
}

// Blocks until the worker has stored the earlier records and tried the server. The result is
// written through the captured reference, which stays valid because the call blocks.
// sendPostedEvents then delivers the worker's queued stored and sent signals to this object before
// returning.
SpoolResult Journal::finish()
{
    SpoolResult result;
    // Queued behind every record added before, so those are stored by the time it runs.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, &result] { result = worker->send(); },
        Qt::BlockingQueuedConnection);
    // Deliver what the worker told on its way.
    QCoreApplication::sendPostedEvents(this);
    return result;
}

#include "journal.moc"
