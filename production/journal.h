#pragma once

#include "journallocation.h"
#include "journalrecord.h"
#include "journalstore.h"

#include <QObject>
#include <QThread>

class JournalWorker;

// How a spool fared when it was sent.
struct SpoolResult
{
    int sent = 0;    // records the server took (or already had)
    int pending = 0; // records still waiting
    QString error;   // why sending stopped; empty when the spool is empty
};

// Sends the spool's records to the server in the order they were added, each removed from the
// spool once the server has it. A record the server already holds (sent before a crash, or by
// an earlier attempt whose answer was lost) is not stored twice.
SpoolResult sendSpool(JournalStore& spool, JournalStore& server);

// The journal a station writes to, without ever holding up the line: records are stored by a
// thread of its own. An SQLite journal takes them directly. A PostgreSQL journal takes them
// through a local SQLite spool: each record is in the spool first, then sent in order as soon as
// the server answers, again every few seconds while it does not.
class Journal : public QObject
{
    Q_OBJECT

public:
    Journal(const JournalLocation& location, const QString& password, QObject* parent = nullptr);
    ~Journal() override;

    const JournalLocation& location() const { return m_location; }

    // Stores a record; stored() tells when it is safe (in the journal, or in the spool).
    void add(const JournalRecord& record);
    // Sends the spool now.
    void sync();
    // Waits for every record added so far to be stored and, for a server, for one attempt to send
    // the spool; returns what the attempt left.
    SpoolResult finish();
    // Waits for every record added so far to be stored (in the journal, or in the spool).
    void flush();

signals:
    // `error` is empty once the record is stored; otherwise it was not stored anywhere.
    void stored(const QString& id, const QString& error);
    // The server took records from the spool; `pending` are still waiting.
    void sent(int count, int pending);
    // The server cannot take records now (told once per outage); they wait in the spool.
    void serverUnavailable(const QString& error);

private:
    JournalLocation m_location;
    QThread m_thread;
    JournalWorker* m_worker;
};

// Retry interval of a server journal that did not answer, in milliseconds.
constexpr int kJournalRetryInterval = 5000;
