// The journal against real databases: SQLite files and a PostgreSQL server started for the test.
#include "journal.h"
#include "journallocation.h"
#include "journalstore.h"
#include "postgresserver.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <cstring>
#include <memory>

// The fixture owns one temporary folder and one PostgreSQL server for the whole run. Each SQLite
// test uses its own file, and each server test gets a new database.
class TestJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Started once in initTestCase and shared by every test; its password goes to every server
    // open.
    PostgresServer m_server;
    // Counts the databases made so far, giving each postgres() call a new name: journal1,
    // journal2, and so on.
    int m_databases = 0;

    // A location with only a path set; the file sits in the temporary folder, and each test passes
    // its own name.
    JournalLocation sqlite(const QString& name)
    {
        JournalLocation location;
        location.path = m_dir.filePath(name);
        return location;
    }

    // A fresh database on the server.
    JournalLocation postgres()
    {
        const QString name = QStringLiteral("journal%1").arg(++m_databases);
        // A failure only logs the reason; the following open then fails and the test reports it
        // there.
        if (!m_server.createDatabase(name))
            qWarning() << m_server.why();
        QString error;
        const JournalLocation location = JournalLocation::parse(m_server.url(name), &error);
        // Only checked in debug builds; release builds go on with the location as parsed.
        Q_ASSERT(error.isEmpty());
        return location;
    }

    // minutesAgo moves the start back, and the filters and spool tests use it to spread records
    // over time. Cyrillic texts and a settings blob ending in a zero byte check that text and
    // binary survive storage unchanged.
    static JournalRecord sample(const QString& imei, const QString& station, int minutesAgo = 0)
    {
        JournalRecord record = JournalRecord::begin(QLatin1String(JournalKind::kProvision));
        record.startedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        record.endedAt = record.startedAt.addMSecs(1234);
        record.model = 63;
        record.imei = imei;
        record.iccid = QStringLiteral("89701012345678901234");
        record.deviceId = QStringLiteral("3A7F12C4005E219B");
        record.station = station;
        record.operatorName = QStringLiteral("Мария Иванова");
        record.profileName = QStringLiteral("профиль RX-C.tlsf");
        record.profileSha256 = QString(64, QLatin1Char('a'));
        record.firmwareBefore = QStringLiteral("1.8.9");
        record.firmwareAfter = QStringLiteral("2.0.1");
        record.result = JournalOutcome::Failed;
        record.error = QStringLiteral("Connection with device is lost");
        record.settings = QByteArray::fromHex("009ff1793f0000000300010203") + QByteArray(1, '\0');
        // The two steps cover the record from its start to 10 ms and from 10 ms to its end, one
        // succeeded and one failed.
        record.steps = {{QStringLiteral("identity"), JournalOutcome::Succeeded,
                         QStringLiteral("IMEI ") + imei, record.startedAt,
                         record.startedAt.addMSecs(10)},
                        {QStringLiteral("write"), JournalOutcome::Failed,
                         QStringLiteral("Connection with device is lost"),
                         record.startedAt.addMSecs(10), record.endedAt}};
        record.details = QJsonObject{{"port", "/dev/ttyACM3"}, {"test", QJsonArray{1, 2}}};
        return record;
    }

    // Every field is compared, times to the millisecond. insert takes the record as const, so the
    // id read back must be the one the record carried when it was written.
    static void compareRecords(const JournalRecord& read, const JournalRecord& written)
    {
        QCOMPARE(read.id, written.id);
        QCOMPARE(read.kind, written.kind);
        QCOMPARE(read.model, written.model);
        QCOMPARE(read.imei, written.imei);
        QCOMPARE(read.iccid, written.iccid);
        QCOMPARE(read.deviceId, written.deviceId);
        QCOMPARE(read.station, written.station);
        QCOMPARE(read.operatorName, written.operatorName);
        QCOMPARE(read.startedAt, written.startedAt);
        QCOMPARE(read.endedAt, written.endedAt);
        QCOMPARE(read.profileName, written.profileName);
        QCOMPARE(read.profileSha256, written.profileSha256);
        QCOMPARE(read.firmwareBefore, written.firmwareBefore);
        QCOMPARE(read.firmwareAfter, written.firmwareAfter);
        QCOMPARE(read.result, written.result);
        QCOMPARE(read.error, written.error);
        QCOMPARE(read.settings, written.settings);
        QCOMPARE(read.details, written.details);
        QCOMPARE(read.steps.size(), written.steps.size());
        for (int i = 0; i < read.steps.size(); ++i) {
            QCOMPARE(read.steps[i].name, written.steps[i].name);
            QCOMPARE(read.steps[i].result, written.steps[i].result);
            QCOMPARE(read.steps[i].detail, written.steps[i].detail);
            QCOMPARE(read.steps[i].startedAt, written.steps[i].startedAt);
            QCOMPARE(read.steps[i].endedAt, written.steps[i].endedAt);
        }
    }

    // Returns null after logging the reason, so callers can QVERIFY the result and still see why
    // it failed.
    std::unique_ptr<JournalStore> open(const JournalLocation& location)
    {
        QString error;
        auto store = JournalStore::open(location, m_server.password(), &error);
        if (!store)
            qWarning().noquote() << error;
        return store;
    }

    // The stores of both kinds, for the tests that hold for either.
    void bothKinds()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }

    JournalLocation location(bool server, const QString& name)
    {
        return server ? postgres() : sqlite(name);
    }

private slots:
    // The data folder is redirected before any journal is made, so spool paths built later resolve
    // inside the temporary folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A server journal's spool goes to the data folder: a scratch one, not the user's.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        QVERIFY2(m_server.setUp(), qPrintable(m_server.why()));
    }

    void roundTrip_data() { bothKinds(); }
    void roundTrip()
    {
        QFETCH(bool, server);
        // For the server row the file name is ignored and a new database is used.
        auto store = open(location(server, "roundtrip.sqlite"));
        QVERIFY(store);
        const JournalRecord written = sample(QStringLiteral("861234051234568"), "Линия 1");
        QString error;
        QCOMPARE(store->insert(written, &error), JournalStore::Stored::Added);
        // An empty filter returns every record.
        const QList<JournalRecord> read = store->records({}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read.size(), 1);
        compareRecords(read.first(), written);
    }

    // A record that arrives twice (sent again after a lost answer) is stored once.
    void sameRecordOnce_data() { bothKinds(); }
    void sameRecordOnce()
    {
        QFETCH(bool, server);
        auto store = open(location(server, "once.sqlite"));
        QVERIFY(store);
        const JournalRecord record = sample(QStringLiteral("861234051234568"), "A");
        QString error;
        // Inserting the same record again reports AlreadyThere, keeps one row and does not
        // duplicate its steps.
        QCOMPARE(store->insert(record, &error), JournalStore::Stored::Added);
        QCOMPARE(store->insert(record, &error), JournalStore::Stored::AlreadyThere);
        QCOMPARE(store->count(&error), 1);
        QCOMPARE(store->records({}, &error).first().steps.size(), 2);
    }

    void filters_data() { bothKinds(); }
    void filters()
    {
        QFETCH(bool, server);
        auto store = open(location(server, "filters.sqlite"));
        QVERIFY(store);
        QString error;
        const QString a = QStringLiteral("861234051234568");
        const QString b = QStringLiteral("861234051234576");
        // Records are inserted as a@A three days ago, b@A one hour ago and a@B ten minutes ago;
        // the expected lists below are in that order.
        for (const JournalRecord& record :
             {sample(a, "A", 3 * 24 * 60), sample(b, "A", 60), sample(a, "B", 10)})
            QCOMPARE(store->insert(record, &error), JournalStore::Stored::Added);

        auto imeis = [&](const JournalFilter& filter) {
            QStringList list;
            for (const JournalRecord& record : store->records(filter, &error))
                list << record.imei + '@' + record.station;
            return list;
        };
        QCOMPARE(imeis({}), (QStringList{a + "@A", b + "@A", a + "@B"}));
        // The filter fields are, in order, IMEI, earliest start and station; an empty field does
        // not filter.
        QCOMPARE(imeis({a, {}, {}}), (QStringList{a + "@A", a + "@B"}));
        QCOMPARE(imeis({{}, {}, "A"}), (QStringList{a + "@A", b + "@A"}));
        // A cutoff one day back drops only the three-day-old record.
        QCOMPARE(imeis({{}, QDateTime::currentDateTimeUtc().addDays(-1), {}}),
                 (QStringList{b + "@A", a + "@B"}));
        QCOMPARE(imeis({a, QDateTime::currentDateTimeUtc().addDays(-1), "B"}),
                 QStringList{a + "@B"});
        // Text that looks like SQL is only ever a value.
        QCOMPARE(imeis({"' OR '1'='1", {}, {}}), QStringList{});
        // The SQL-looking filter matched nothing and all three rows are still there.
        QCOMPARE(store->count(&error), 3);
    }

    // The schema is created and versioned; opening again changes nothing; a journal of a newer
    // program is refused instead of being written in a form it does not know.
    void schemaVersion_data() { bothKinds(); }
    void schemaVersion()
    {
        QFETCH(bool, server);
        const JournalLocation where = location(server, "schema.sqlite");
        {
            // The store is scoped so its connection closes before the probe opens another one.
            auto store = open(where);
            QVERIFY(store);
            QString error;
            QCOMPARE(store->insert(sample("861234051234568", "A"), &error),
                     JournalStore::Stored::Added);
        }
        // Reads schema_version over a separate connection, after an optional statement, and gives
        // -1 when it cannot read it.
        auto version = [&](const QString& statement) {
            const QString name = QStringLiteral("probe");
            int value = -1;
            {
                // Every query made on the connection lives inside this block, so none is left open
                // when removeDatabase drops the named connection.
                QSqlDatabase db = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", name);
                if (server) {
                    db.setHostName(where.host);
                    db.setPort(where.port);
                    db.setUserName(where.user);
                    db.setPassword(m_server.password());
                    db.setDatabaseName(where.database);
                } else {
                    db.setDatabaseName(where.path);
                }
                if (db.open()) {
                    QSqlQuery query(db);
                    if (!statement.isEmpty())
                        query.exec(statement);
                    if (query.exec("SELECT version FROM schema_version") && query.next())
                        value = query.value(0).toInt();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return value;
        };
        QCOMPARE(version({}), JournalStore::currentSchemaVersion());
        // Opening an existing journal keeps its one record and its version.
        auto again = open(where);
        QVERIFY(again);
        QString error;
        QCOMPARE(again->count(&error), 1);
        again.reset();

        // The probe writes version 99, which this program does not know, so the next open must
        // fail and name that version.
        QCOMPARE(version("UPDATE schema_version SET version = 99"), 99);
        QVERIFY(!JournalStore::open(where, m_server.password(), &error));
        QVERIFY2(error.contains("schema version 99"), qPrintable(error));
    }

    // Two stations writing at once lose nothing.
    void concurrentWriters_data() { bothKinds(); }
    void concurrentWriters()
    {
        QFETCH(bool, server);
        const JournalLocation where = location(server, "concurrent.sqlite");
        // The schema is made first, so the writers only add records.
        QVERIFY(open(where)); // the schema is there before the writers start
        constexpr int kWriters = 4;
        constexpr int kRecords = 50;
        QList<QFuture<int>> writers;
        for (int w = 0; w < kWriters; ++w) {
            // Each writer opens its own store in its own thread. The IMEI ends in five digits from
            // w*1000+i, e.g. writer 2, record 7 gives 02007, so every record differs.
            writers << QtConcurrent::run([this, where, w] {
                QString error;
                auto store = JournalStore::open(where, m_server.password(), &error);
                int added = 0;
                for (int i = 0; store && i < kRecords; ++i) {
                    const JournalRecord record =
                        sample(QStringLiteral("8612340512%1").arg(w * 1000 + i, 5, 10, QChar('0')),
                               QStringLiteral("station %1").arg(w));
                    if (store->insert(record, &error) == JournalStore::Stored::Added)
                        ++added;
                    else
                        qWarning().noquote() << error;
                }
                return added;
            });
        }
        int added = 0;
        for (QFuture<int>& writer : writers)
            added += writer.result();
        QCOMPARE(added, kWriters * kRecords);
        auto store = open(where);
        QString error;
        QCOMPARE(store->count(&error), kWriters * kRecords);
    }

    // What the journal keeps of the settings: the settings file format, secrets blanked.
    void settingsWithoutSecrets()
    {
        // Zero-filled before the defaults, so bytes the defaults do not set are zero in both
        // images.
        SettingsImage image{};
        applySettingDefaults(image);
        qstrcpy(image.apn, "iot.tarn");
        qstrcpy(image.apnPassword, "apn-secret");
        qstrcpy(image.mqttPassword, "mqtt-secret");
        qstrcpy(image.settingsMqttPassword, "settings-secret");
        // The journal copy must not carry any password, but ordinary settings such as the APN
        // stay.
        const QByteArray bytes = settingsForJournal(image, 63);
        QVERIFY(!bytes.contains("secret"));
        QVERIFY(bytes.contains("iot.tarn"));
        const SettingsFile::Contents contents = SettingsFile::decode(bytes);
        QCOMPARE(contents.status, SettingsFile::Status::Ok);
        QCOMPARE(contents.model, uint8_t(63));
        QVERIFY(SettingsFile::inspect(contents, 63).isEmpty());
        // The stored block must equal the packed image with only the three password fields zeroed,
        // so nothing else is dropped or changed.
        QCOMPARE(contents.block, packDeviceSettings(
                                     [&] {
                                         SettingsImage blanked = image;
                                         std::memset(blanked.apnPassword, 0, 30);
                                         std::memset(blanked.mqttPassword, 0, 51);
                                         std::memset(blanked.settingsMqttPassword, 0, 51);
                                         return blanked;
                                     }(),
                                     63));
    }

    // The station keeps working while the server is away: records wait in the spool and arrive,
    // each once and in order, when the server is back.
    void spoolWhileTheServerIsAway()
    {
        const JournalLocation where = postgres();
        QVERIFY(open(where)); // schema made while the server is there
        QVERIFY(!QFile::exists(where.spoolPath()));
        // Spies on the three signals count what the journal reports while the server goes away and
        // comes back.
        Journal journal(where, m_server.password());
        QSignalSpy stored(&journal, &Journal::stored);
        QSignalSpy unavailable(&journal, &Journal::serverUnavailable);
        QSignalSpy sent(&journal, &Journal::sent);

        QList<JournalRecord> records;
        // Start times rise with i (10 - i minutes ago), matching the order in which the records
        // are expected to arrive.
        for (int i = 0; i < 6; ++i)
            records << sample(QStringLiteral("86123405123%1").arg(4000 + i), "A", 10 - i);
        journal.add(records[0]);
        QTRY_COMPARE(stored.size(), 1);
        QCOMPARE(journal.finish().pending, 0);

        QVERIFY(m_server.stop());
        for (int i = 1; i < 5; ++i)
            journal.add(records[i]);
        // Records made while the server is stopped are still reported as stored, each with an
        // empty second argument.
        QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 5, 20000);
        for (const QList<QVariant>& signal : stored)
            QVERIFY2(signal.at(1).toString().isEmpty(), qPrintable(signal.at(1).toString()));
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 20000);

        QVERIFY2(m_server.start(), qPrintable(m_server.why()));
        // Sent again on the retry timer, without anybody asking.
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty(), 3 * kJournalRetryInterval);
        journal.add(records[5]);
        // finish reports zero pending, so the spool was emptied, and the outage was reported only
        // once.
        const SpoolResult left = journal.finish();
        QCOMPARE(left.pending, 0);
        QCOMPARE(unavailable.size(), 1); // told once per outage

        auto store = open(where);
        QString error;
        const QList<JournalRecord> arrived = store->records({}, &error);
        QCOMPARE(arrived.size(), records.size());
        // All six records arrive once each, in the order they were added, with every field intact.
        for (int i = 0; i < records.size(); ++i)
            compareRecords(arrived[i], records[i]);
    }

    void locations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        // Either the expected display form, or "error:" followed by the start of the expected
        // error.
        QTest::addColumn<QString>("shown"); // or the error's start
        QTest::newRow("file") << "/srv/line.sqlite" << false << "/srv/line.sqlite";
        QTest::newRow("server") << "postgresql://line@db.example:5433/journal" << true
                                << "postgresql://line@db.example:5433/journal";
        QTest::newRow("default port")
            << "postgres://line@db/journal" << true << "postgresql://line@db:5432/journal";
        QTest::newRow("socket folder") << "postgresql://line@%2Frun%2Fpostgresql/journal" << true
                                       << "postgresql://line@%2Frun%2Fpostgresql:5432/journal";
        QTest::newRow("password") << "postgresql://line:secret@db/journal" << true
                                  << "error:the journal's address carries a password";
        QTest::newRow("no user") << "postgresql://db/journal" << true << "error:";
        QTest::newRow("no database") << "postgresql://line@db" << true << "error:";
        QTest::newRow("bad port") << "postgresql://line@db:99999/journal" << true
                                  << "error:the journal's port";
    }
    void locations()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(QString, shown);
        QString error;
        const JournalLocation location = JournalLocation::parse(text, &error);
        // Whether a text is a server address is decided even when it is refused.
        QCOMPARE(location.isServer(), server);
        if (shown.startsWith("error:")) {
            QVERIFY(error.startsWith(shown.mid(6)));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(location.displayName(), shown);
        QVERIFY(!location.displayName().contains("secret"));
        // The default is the configurator's data folder.
        QVERIFY(JournalLocation::parse({}, &error).path.endsWith("/journal.sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
