/*
 * Keeps journal records in a SQL database through one named Qt SQL connection, the same code
 * serving SQLite and PostgreSQL. open() makes the connection, sets up the session and brings the
 * schema up to date; only after that do insert, the selects, remove and count use it, each looking
 * the connection up by its name. A record lives in two tables, its columns in journal_records and
 * its steps in journal_steps keyed by record ID and position. insert writes both in one
 * transaction and skips an ID already there; select reads records first, then their steps in a
 * second query.
 */
#include "journalstore.h"

#include "productionlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

// Gives tr() the Journal context, shared with the other journal files.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

// One step of the schema; a journal is brought from its version to the current one by running
// every later step in order, in one transaction. Steps are never changed once released: a new
// column or table is a new step.
struct Migration
{
    // The version this step brings a journal to; the list must ascend, as currentSchemaVersion
    // reads its last entry.
    int version;
    // Statements for each engine, run in order; both lists build the same tables with each
    // engine's own types.
    QStringList sqlite;
    QStringList postgres;
};

// seq gives the order records were added, record_id is the key a resent record collides on, and
// steps go with their record when it is deleted. The indexes serve the imei, since and station
// filters of records().
const Migration kMigrations[] = {
    {1,
     {
         "CREATE TABLE journal_records ("
         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
         " record_id TEXT NOT NULL UNIQUE,"
         " kind TEXT NOT NULL,"
         " model INTEGER NOT NULL,"
         " imei TEXT NOT NULL, iccid TEXT NOT NULL, device_id TEXT NOT NULL,"
         " station TEXT NOT NULL, operator TEXT NOT NULL,"
         " started_at TEXT NOT NULL, ended_at TEXT,"
         " profile_name TEXT NOT NULL, profile_sha256 TEXT NOT NULL,"
         " firmware_before TEXT NOT NULL, firmware_after TEXT NOT NULL,"
         " result TEXT NOT NULL, error TEXT NOT NULL,"
         " settings BLOB, details TEXT NOT NULL)",
         "CREATE TABLE journal_steps ("
         " record_id TEXT NOT NULL REFERENCES journal_records (record_id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " name TEXT NOT NULL, result TEXT NOT NULL, detail TEXT NOT NULL,"
         " started_at TEXT, ended_at TEXT,"
         " PRIMARY KEY (record_id, position))",
         "CREATE INDEX journal_records_imei ON journal_records (imei)",
         "CREATE INDEX journal_records_started ON journal_records (started_at)",
         "CREATE INDEX journal_records_station ON journal_records (station)",
     },
     {
         "CREATE TABLE journal_records ("
         " seq BIGSERIAL PRIMARY KEY,"
         " record_id TEXT NOT NULL UNIQUE,"
         " kind TEXT NOT NULL,"
         " model INTEGER NOT NULL,"
         " imei TEXT NOT NULL, iccid TEXT NOT NULL, device_id TEXT NOT NULL,"
         " station TEXT NOT NULL, operator TEXT NOT NULL,"
         " started_at TIMESTAMPTZ NOT NULL, ended_at TIMESTAMPTZ,"
         " profile_name TEXT NOT NULL, profile_sha256 TEXT NOT NULL,"
         " firmware_before TEXT NOT NULL, firmware_after TEXT NOT NULL,"
         " result TEXT NOT NULL, error TEXT NOT NULL,"
         " settings BYTEA, details JSONB NOT NULL)",
         "CREATE TABLE journal_steps ("
         " record_id TEXT NOT NULL REFERENCES journal_records (record_id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " name TEXT NOT NULL, result TEXT NOT NULL, detail TEXT NOT NULL,"
         " started_at TIMESTAMPTZ, ended_at TIMESTAMPTZ,"
         " PRIMARY KEY (record_id, position))",
         "CREATE INDEX journal_records_imei ON journal_records (imei)",
         "CREATE INDEX journal_records_started ON journal_records (started_at)",
         "CREATE INDEX journal_records_station ON journal_records (station)",
     }},
};

// Taken by every program that prepares the schema of a server journal, so that two stations
// starting at once on an empty database do not both create it.
constexpr qint64 kSchemaLockKey = 0x7461726e4a524e4cLL; // "tarnJRNL"

// The 18 columns insert binds and select reads, in this order; all three must change together.
constexpr char kRecordColumns[] =
    "record_id, kind, model, imei, iccid, device_id, station, operator, started_at, ended_at, "
    "profile_name, profile_sha256, firmware_before, firmware_after, result, error, settings, "
    "details";

// An invalid time binds as a typed NULL: accepted by ended_at and the steps' times, refused by the
// NOT NULL started_at.
QVariant timeValue(const QDateTime& time)
{
    // The same text for both: ISO 8601 in UTC sorts as time in SQLite, and PostgreSQL reads it.
    return time.isValid() ? QVariant(time.toUTC().toString(Qt::ISODateWithMs))
                          : QVariant(QVariant::String);
}

// Texts are never NULL in the journal: a value nobody knew is an empty text.
QVariant textValue(const QString& text)
{
    // QString() is a null string, which the driver may bind as SQL NULL; an empty but non-null
    // text satisfies the NOT NULL columns.
    return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
}

// PostgreSQL returns TIMESTAMPTZ as a date-time and SQLite the stored ISO text; both come back in
// UTC, and NULL as an invalid time.
QDateTime timeFrom(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.type() == QVariant::DateTime)
        return value.toDateTime().toUTC();
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC();
}

// Ends a failed transaction; a connection the server has cut has nothing to end.
void rollBack(QSqlDatabase& db)
{
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

// The server's own text when it gives one, otherwise Qt's.
QString describe(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.simplified(); // the server's texts come in several lines
}

} // namespace

// m_server is read once so each statement can pick its engine's SQL.
JournalStore::JournalStore(const JournalLocation& location, const QString& connectionName)
    : m_location(location), m_connection(connectionName), m_server(location.isServer())
{
}

JournalStore::~JournalStore()
{
    {
        // This handle goes out of scope at the brace before removeDatabase, which otherwise warns
        // that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

int JournalStore::currentSchemaVersion()
{
    // The last migration's version; with only version 1 listed, this is 1.
    return std::end(kMigrations)[-1].version;
}

std::unique_ptr<JournalStore> JournalStore::open(const JournalLocation& location,
                                                 const QString& password, QString* error)
{
    // A UUID name per store, so two stores in one process, such as a server journal and its spool,
    // never share a connection.
    const QString name =
        QStringLiteral("journal-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The store exists before the connection is added, so every early return below frees it and
    // its destructor removes the connection again.
    std::unique_ptr<JournalStore> store(new JournalStore(location, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(
        location.isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    // An invalid handle means Qt has no driver of that name.
    if (!db.isValid()) {
        *error =
            Tr::tr("the Qt SQL driver for %1 is not installed")
                .arg(location.isServer() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        return nullptr;
    }
    if (location.isServer()) {
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
        // With no password set, the PostgreSQL client library looks for one itself.
        if (!password.isEmpty())
            db.setPassword(password);
        // An unreachable server fails after five seconds instead of holding up the calling thread.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        const QFileInfo file(location.path);
        // The folder is created first, as the default file lives in a data folder that may not
        // exist yet.
        if (!QDir().mkpath(file.absolutePath())) {
            *error = Tr::tr("cannot create the folder %1").arg(file.absolutePath());
            return nullptr;
        }
        db.setDatabaseName(location.path);
        // Another station program on the same file waits its turn instead of failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        *error = Tr::tr("cannot open the journal %1: %2")
                     .arg(location.displayName(), describe(db.lastError()));
        return nullptr;
    }
    QSqlQuery setup(db);
    // The server session is put in UTC, so times it returns are UTC. SQLite gets write-ahead
    // logging, so readers need not wait for a writer, and foreign keys, which the cascade from
    // journal_records to journal_steps needs.
    const QStringList statements =
        location.isServer()
            // Notices (a table that is there already) would go to standard error unasked.
            ? QStringList{QStringLiteral("SET TIME ZONE 'UTC'"),
                          QStringLiteral("SET client_min_messages TO WARNING")}
            : QStringList{QStringLiteral("PRAGMA journal_mode=WAL"),
                          QStringLiteral("PRAGMA foreign_keys=ON")};
    for (const QString& statement : statements) {
        if (!setup.exec(statement)) {
            *error = Tr::tr("cannot open the journal %1: %2")
                         .arg(location.displayName(), describe(setup.lastError()));
            return nullptr;
        }
    }
    // prepareSchema writes its own error.
    if (!store->prepareSchema(error))
        return nullptr;
    return store;
}

bool JournalStore::prepareSchema(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Every failure writes the reason and rolls back, which also releases the lock taken below.
    auto fail = [&](const QSqlQuery& failed) {
        *error = Tr::tr("cannot prepare the journal %1: %2")
                     .arg(m_location.displayName(), describe(failed.lastError()));
        rollBack(db);
        return false;
    };
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so two programs cannot both read an old
    // version and both migrate; on the server the advisory lock does the same and is released at
    // commit or rollback.
    if (!query.exec(m_server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return fail(query);
    if (m_server) {
        query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        query.addBindValue(kSchemaLockKey);
        if (!query.exec())
            return fail(query);
    }
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version "
                                   "(version INTEGER NOT NULL)")))
        return fail(query);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")))
        return fail(query);
    // MAX over an empty table is NULL, read as 0. Example: a new journal gives 0, migration 1
    // runs, and 1 is written.
    const int version = query.next() ? query.value(0).toInt() : 0;
    // A journal at a later version is left untouched: the transaction is rolled back before
    // anything runs.
    if (version > currentSchemaVersion()) {
        rollBack(db);
        *error = Tr::tr("the journal %1 has schema version %2, newer than this program knows "
                        "(%3); use a newer version of the program")
                     .arg(m_location.displayName())
                     .arg(version)
                     .arg(currentSchemaVersion());
        return false;
    }
    for (const Migration& migration : kMigrations) {
        if (migration.version <= version)
            continue;
        // Only steps above the stored version run, in table order and inside the same transaction,
        // so a failure leaves the old version whole.
        for (const QString& statement : m_server ? migration.postgres : migration.sqlite) {
            if (!query.exec(statement))
                return fail(query);
        }
        qCInfo(lcJournal).noquote() << "Journal" << m_location.displayName()
                                    << "brought to schema version" << migration.version;
    }
    // The table keeps a single row, replaced only when a migration ran.
    if (version != currentSchemaVersion()) {
        query.prepare(QStringLiteral("DELETE FROM schema_version"));
        if (!query.exec())
            return fail(query);
        query.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        query.addBindValue(currentSchemaVersion());
        if (!query.exec())
            return fail(query);
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(query);
    return true;
}

// Writes a record and its steps in one transaction; an ID already present gives AlreadyThere and
// its stored steps stay as they are.
JournalStore::Stored JournalStore::insert(const JournalRecord& record, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    auto fail = [&](const QSqlQuery& failed) {
        *error = describe(failed.lastError());
        rollBack(db);
        return Stored::Failed;
    };
    if (!query.exec(m_server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return fail(query);
    // ON CONFLICT DO NOTHING, understood by both engines, turns a resent record into zero affected
    // rows instead of an error.
    query.prepare(QStringLiteral("INSERT INTO journal_records (%1) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "ON CONFLICT (record_id) DO NOTHING")
                      .arg(QLatin1String(kRecordColumns)));
    // Values bind in kRecordColumns order; a null settings array binds NULL, and details go in as
    // compact JSON text.
    for (const QVariant& value :
         {textValue(record.id), textValue(record.kind), QVariant(int(record.model)),
          textValue(record.imei), textValue(record.iccid), textValue(record.deviceId),
          textValue(record.station), textValue(record.operatorName), timeValue(record.startedAt),
          timeValue(record.endedAt), textValue(record.profileName), textValue(record.profileSha256),
          textValue(record.firmwareBefore), textValue(record.firmwareAfter),
          textValue(outcomeName(record.result)), textValue(record.error),
          record.settings.isNull() ? QVariant(QVariant::ByteArray) : QVariant(record.settings),
          QVariant(
              QString::fromUtf8(QJsonDocument(record.details).toJson(QJsonDocument::Compact)))})
        query.addBindValue(value);
    if (!query.exec())
        return fail(query);
    // Zero rows means the ID was stored before, so the steps are not written again and the still
    // empty transaction is closed.
    if (query.numRowsAffected() == 0) {
        query.exec(QStringLiteral("COMMIT"));
        return Stored::AlreadyThere;
    }
    query.prepare(QStringLiteral("INSERT INTO journal_steps "
                                 "(record_id, position, name, result, detail, started_at, ended_at)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // One prepared statement is rerun per step with fresh values; positions start at 1, so a
    // record's first step is stored at position 1 and the order survives the round trip.
    for (int i = 0; i < record.steps.size(); ++i) {
        const JournalStep& step = record.steps.at(i);
        query.addBindValue(textValue(record.id));
        query.addBindValue(i + 1);
        query.addBindValue(textValue(step.name));
        query.addBindValue(textValue(outcomeName(step.result)));
        query.addBindValue(textValue(step.detail));
        query.addBindValue(timeValue(step.startedAt));
        query.addBindValue(timeValue(step.endedAt));
        if (!query.exec())
            return fail(query);
    }
    // Nothing is visible before COMMIT; a failing step rolls the whole record back with it.
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(query);
    return Stored::Added;
}

// Each set field of the filter adds one bound condition, joined by AND, and an empty filter reads
// the whole journal. Example: imei and since set give WHERE imei = ? AND started_at >= ? with two
// values.
QList<JournalRecord> JournalStore::records(const JournalFilter& filter, QString* error)
{
    QStringList conditions;
    QVariantList values;
    if (!filter.imei.isEmpty()) {
        conditions << QStringLiteral("imei = ?");
        values << filter.imei;
    }
    if (filter.since.isValid()) {
        conditions << QStringLiteral("started_at >= ?");
        // since binds as the same UTC ISO text the store writes, which in SQLite compares in time
        // order.
        values << timeValue(filter.since);
    }
    if (!filter.station.isEmpty()) {
        conditions << QStringLiteral("station = ?");
        values << filter.station;
    }
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral("WHERE ") + conditions.join(QLatin1String(" AND "));
    // seq breaks ties between records started at the same moment, keeping add order; a limit of 0
    // reads all.
    return select(where, values, QStringLiteral("started_at, seq"), 0, error);
}

QList<JournalRecord> JournalStore::firstAdded(int count, QString* error)
{
    // Oldest first by seq, at most count of them; a count of 0 or less reads every record, as
    // select adds LIMIT only above 0.
    return select(QString(), {}, QStringLiteral("seq"), count, error);
}

// where and order go into the SQL text as given, and values are bound to its placeholders in
// order.
QList<JournalRecord> JournalStore::select(const QString& where, const QVariantList& values,
                                          const QString& order, int limit, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString limitClause = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
    query.prepare(QStringLiteral("SELECT %1 FROM journal_records r %2 ORDER BY %3%4")
                      .arg(QLatin1String(kRecordColumns), where, order, limitClause));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = describe(query.lastError());
        return {};
    }
    QList<JournalRecord> records;
    // Maps a record ID to its place in records, so steps can be attached to it.
    QHash<QString, int> indexOf;
    while (query.next()) {
        JournalRecord record;
        int column = 0;
        // Reads columns left to right, following kRecordColumns.
        auto next = [&query, &column] { return query.value(column++); };
        record.id = next().toString();
        record.kind = next().toString();
        record.model = uint8_t(next().toInt());
        record.imei = next().toString();
        record.iccid = next().toString();
        record.deviceId = next().toString();
        record.station = next().toString();
        record.operatorName = next().toString();
        record.startedAt = timeFrom(next());
        record.endedAt = timeFrom(next());
        record.profileName = next().toString();
        record.profileSha256 = next().toString();
        record.firmwareBefore = next().toString();
        record.firmwareAfter = next().toString();
        record.result = outcomeFromName(next().toString());
        record.error = next().toString();
        record.settings = next().toByteArray();
        // details are stored as JSON text; text that is not a JSON object yields an empty object.
        record.details = QJsonDocument::fromJson(next().toString().toUtf8()).object();
        indexOf.insert(record.id, records.size());
        records.append(record);
    }
    // With no records there are no steps to look for, so the second query is skipped.
    if (records.isEmpty())
        return records;

    // The steps of the same records in one query.
    QSqlQuery steps(db);
    steps.setForwardOnly(true);
    // The same where, order and limit in a subquery pick exactly the records read above, so the
    // values are bound a second time. Steps come sorted by record and position and are appended in
    // that order.
    steps.prepare(QStringLiteral("SELECT s.record_id, s.name, s.result, s.detail, s.started_at, "
                                 "s.ended_at FROM journal_steps s JOIN (SELECT record_id FROM "
                                 "journal_records r %1 ORDER BY %2%3) chosen ON chosen.record_id "
                                 "= s.record_id ORDER BY s.record_id, s.position")
                      .arg(where, order, limitClause));
    for (const QVariant& value : values)
        steps.addBindValue(value);
    // A failure here discards the records read already: callers see an empty list with error set.
    if (!steps.exec()) {
        *error = describe(steps.lastError());
        return {};
    }
    while (steps.next()) {
        const auto index = indexOf.constFind(steps.value(0).toString());
        // A step whose record is not in the list is passed over.
        if (index == indexOf.constEnd())
            continue;
        records[*index].steps.append(
            {steps.value(1).toString(), outcomeFromName(steps.value(2).toString()),
             steps.value(3).toString(), timeFrom(steps.value(4)), timeFrom(steps.value(5))});
    }
    return records;
}

// Deletes one record, its steps going with it by ON DELETE CASCADE. An ID that is not there
// deletes nothing and still returns true.
bool JournalStore::remove(const QString& id, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM journal_records WHERE record_id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        *error = describe(query.lastError());
        return false;
    }
    return true;
}

int JournalStore::count(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM journal_records")) || !query.next()) {
        *error = describe(query.lastError());
        // -1 tells a failure apart from an empty journal's 0.
        return -1;
    }
    return query.value(0).toInt();
}
