#pragma once

#include "journallocation.h"
#include "journalrecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// Which records to list, oldest first.
struct JournalFilter
{
    QString imei;    // empty: every device
    QDateTime since; // invalid: from the start
    QString station; // empty: every station
};

// One connection to a journal database through Qt SQL: SQLite or PostgreSQL, with the schema
// created and brought up to date when it is opened. Every record is written in one transaction
// with bound parameters only; a record whose ID is already there is not written again. Used from
// one thread, the one that opened it.
class JournalStore
{
public:
    ~JournalStore();
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Opens the journal and prepares its schema; nullptr and the reason when that fails.
    static std::unique_ptr<JournalStore> open(const JournalLocation& location,
                                              const QString& password, QString* error);

    // The schema version this program writes.
    static int currentSchemaVersion();

    enum class Stored
    {
        Added,
        AlreadyThere,
        Failed
    };
    Stored insert(const JournalRecord& record, QString* error);

    // Records matching the filter, oldest first, each with its steps.
    QList<JournalRecord> records(const JournalFilter& filter, QString* error);
    // The first `count` records in the order they were added (a spool sends them in this order).
    QList<JournalRecord> firstAdded(int count, QString* error);
    bool remove(const QString& id, QString* error);
    int count(QString* error);

private:
    JournalStore(const JournalLocation& location, const QString& connectionName);
    bool prepareSchema(QString* error);
    QList<JournalRecord> select(const QString& where, const QVariantList& values,
                                const QString& order, int limit, QString* error);

    JournalLocation m_location;
    QString m_connection;
    bool m_server;
};
