// The window's journal: one record for each settings write and firmware update done from the
// window, with the station and operator of settings.cfg (edited in the window), against an
// emulated device, in a real SQLite file and on a real PostgreSQL server.
#include "windowfixture.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "deviceidentity.h"
#include "journaldialog.h"
#include "journallocation.h"
#include "journalstore.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "postgresserver.h"
#include "settingregistry.h"
#include "settingsapply.h"
#include "settingsimage.h"
#include "settingssaver.h"
#include "windowjournal.h"
#include "windowtimings.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Each QTRY wait below retries up to this long; the firmware test allows four times as much,
// because its wait also covers the upload, the restart and the reconnect.
constexpr int kWaitMs = 8000;
// The same model code goes to the emulator, the window's model selector and
// DeviceIdentity::fromImage, so the device, the window and the expected identity all agree.
constexpr uint8_t kModel = 33;

// Tests count how often these activity-log texts appear rather than only whether they appear, so
// each further write can be waited for by its own number.
const QString kWriteRecorded = QStringLiteral("Settings write recorded in the journal");
const QString kFirmwareRecorded = QStringLiteral("Firmware update recorded in the journal");

// Opens the journal, reads every record with an empty filter and sorts them by start time,
// earliest first. If the store cannot be opened it warns and returns an empty list, so the
// callers' size checks fail instead of reading a record.
QList<JournalRecord> recordsIn(const JournalLocation& location, const QString& password = {})
{
    QString error;
    const std::unique_ptr<JournalStore> store = JournalStore::open(location, password, &error);
    if (!store) {
        qWarning() << "journal not opened:" << error;
        return {};
    }
    QList<JournalRecord> records = store->records(JournalFilter(), &error);
    // The tests do not rely on the order records() returns, so first() means the earliest record
    // only after this sort.
    std::sort(records.begin(), records.end(), [](const JournalRecord& a, const JournalRecord& b) {
        return a.startedAt < b.startedAt;
    });
    return records;
}

// Each step becomes "name=outcome", so a whole step sequence is compared in one QCOMPARE; a good
// write followed by a failed verify gives write=ok and verify=failed.
QStringList stepNames(const JournalRecord& record)
{
    QStringList names;
    for (const JournalStep& step : record.steps)
        names << step.name + QLatin1Char('=') + outcomeName(step.result);
    return names;
}

} // namespace

// Each test gets a new emulator from init and opens the window itself with openWindow, choosing
// the journal location. Cleanup removes the SQLite file, so every test starts with an empty
// journal.
class TestWindowJournal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsWriteRecorded();
    void settingsTheDeviceDidNotTakeRecordedAsFailed();
    void firmwareUpdateRecorded();
    void stationAndOperatorEditedInTheWindow();
    void sharedJournalOnPostgreSQL();

private:
    void openWindow(const QString& journal);
    void connectAndRead();
    // Apply, and wait until the journal has told about the write.
    void applyAndWaitForTheRecord(int records);
    int logCount(const QString& text) const;
    JournalLocation sqliteJournal() const;

    // Scratch folder for the whole run: the SQLite journal, the firmware file and the data folder
    // all live under it.
    QTemporaryDir dir;
    std::unique_ptr<DeviceEmulator> device;
    // Made by openWindow rather than init, because the journal location is part of the
    // configuration the window starts with.
    std::unique_ptr<WindowFixture> fixture;
};

void TestWindowJournal::initTestCase()
{
    QVERIFY(dir.isValid());
    // A server journal's spool goes to the data folder: a scratch one.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    // Shorter state polls keep the waits after connecting short.
    windowTimings().statePoll = 300;
}

void TestWindowJournal::init()
{
    // A new emulator for each test, so ignored settings or a firmware version set by one test do
    // not reach the next.
    device = std::make_unique<DeviceEmulator>(kModel);
    QVERIFY(device->start());
    // Port discovery offers only the emulator's port. The lambda reads device when it is called,
    // so it follows the emulator that init replaces each time.
    setPortLister([this] { return QList<PortCandidate>{devicePort(device->slavePath())}; });
}

void TestWindowJournal::cleanup()
{
    // The window goes first, then the port lister and the emulator it talks to.
    fixture.reset();
    setPortLister(PortLister());
    device.reset();
    // Deleting the file makes the next test's record count start from zero.
    QFile::remove(sqliteJournal().path);
}

// Only the path is set. The same location configures the window through its path and is used again
// to read the journal back.
JournalLocation TestWindowJournal::sqliteJournal() const
{
    JournalLocation location;
    location.path = dir.filePath(QStringLiteral("line.sqlite"));
    return location;
}

void TestWindowJournal::openWindow(const QString& journal)
{
    // These values stand in the window's settings.cfg: the station, the operator and the journal
    // location, which is either a file path or a server URL.
    fixture = std::make_unique<WindowFixture>(
        QHash<QString, QVariant>{{QStringLiteral("productionStation"), QStringLiteral("Bench 3")},
                                 {QStringLiteral("productionOperator"), QStringLiteral("Olga")},
                                 {QStringLiteral("journal"), journal}});
    fixture->answerReviews();
    fixture->selectLanguage(QStringLiteral("English"));
}

void TestWindowJournal::connectAndRead()
{
    fixture->selectModel(kModel);
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture->window()->isDeviceConnected(), kWaitMs);
    // A nonzero first IMEI byte shows the identity has reached the image before the settings are
    // downloaded and the identity is taken from it.
    QTRY_VERIFY_WITH_TIMEOUT(settingsImage.imei[0] != 0, kWaitMs);
    // The spy is created before the click, so a quick SettingsLoaded is not missed.
    QSignalSpy loaded(fixture->window()->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
}

int TestWindowJournal::logCount(const QString& text) const
{
    // Counts every occurrence in the whole log text, so n means n records reported.
    return fixture->window()->activityLog()->text().count(text);
}

void TestWindowJournal::applyAndWaitForTheRecord(int records)
{
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // The count must equal records exactly; a second write in the same test would wait for 2.
    QTRY_COMPARE_WITH_TIMEOUT(logCount(kWriteRecorded), records, kWaitMs);
}

// A write from the window: who did it and where from settings.cfg, the device's identity, both
// steps, and the settings as written with the passwords blanked.
void TestWindowJournal::settingsWriteRecorded()
{
    // The emulator starts out holding a broker password, which the window reads in; the stored
    // record must not contain it.
    device->setValue(SettingId::mqttPassword, QByteArrayLiteral("s3cret-broker"));
    openWindow(sqliteJournal().path);
    connectAndRead();
    // Taken after the read and before the write, as the identity the record is expected to carry.
    const DeviceIdentity identity = DeviceIdentity::fromImage(settingsImage, kModel);
    applyAndWaitForTheRecord(1);

    const QList<JournalRecord> records = recordsIn(sqliteJournal());
    QCOMPARE(records.size(), 1);
    const JournalRecord& record = records.first();
    QCOMPARE(record.kind, QStringLiteral("settings-write"));
    QCOMPARE(record.station, QStringLiteral("Bench 3"));
    QCOMPARE(record.operatorName, QStringLiteral("Olga"));
    QCOMPARE(record.model, kModel);
    QVERIFY(!identity.imei.isEmpty());
    QCOMPARE(record.imei, identity.imei);
    QCOMPARE(record.iccid, identity.iccid);
    QCOMPARE(record.deviceId, identity.deviceId);
    QCOMPARE(record.firmwareBefore, QStringLiteral("1.8.9"));
    QCOMPARE(record.firmwareAfter, QStringLiteral("1.8.9"));
    QCOMPARE(record.result, JournalOutcome::Succeeded);
    QVERIFY(record.error.isEmpty());
    QCOMPARE(stepNames(record),
             QStringList({QStringLiteral("write=ok"), QStringLiteral("verify=ok")}));
    // Both steps must fall inside the record's own start and end times.
    QVERIFY(record.startedAt <= record.steps.first().endedAt);
    QVERIFY(record.steps.last().endedAt <= record.endedAt);
    QVERIFY(!record.settings.isEmpty());
    QVERIFY(!record.settings.contains("s3cret-broker"));
    QVERIFY(fixture->logged(ActivityLog::Outcome::Failure).isEmpty());
}

// What the device did not take makes the record a failure that names it.
void TestWindowJournal::settingsTheDeviceDidNotTakeRecordedAsFailed()
{
    // The emulator drops APN writes, so the verify after the write still finds the old value.
    device->setIgnoredSettings({SettingId::apn});
    openWindow(sqliteJournal().path);
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("new.apn"));
    // Clears earlier prompts, so the check after the write sees only the messages the write
    // produced.
    fixture->prompts().forget();
    applyAndWaitForTheRecord(1);
    QVERIFY(!fixture->prompts().messages().isEmpty()); // the window lists what was not taken

    const QList<JournalRecord> records = recordsIn(sqliteJournal());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().result, JournalOutcome::Failed);
    QVERIFY2(records.first().error.contains(QLatin1String("new.apn")),
             qPrintable(records.first().error));
    QCOMPARE(stepNames(records.first()),
             QStringList({QStringLiteral("write=ok"), QStringLiteral("verify=failed")}));
}

// A firmware update: the versions before and after (read once the device is back), the file and
// its SHA-256.
void TestWindowJournal::firmwareUpdateRecorded()
{
    // Link timings are global; this copy is put back at the end so later tests get their own
    // values.
    const LinkTimings saved = linkTimings();
    linkTimings().reconnectDelay = 100;
    linkTimings().deviceTypeDelayFirmware = 40;
    windowTimings().firmwareRestart = 100;
    windowTimings().firmwareReconnectRetry = 100;
    // The emulator reports the new version only after an upload, so a matching after-version in
    // the record shows it was read once the device came back.
    device->setFirmwareVersionAfterUpload(QByteArrayLiteral("1.9.0"));
    openWindow(sqliteJournal().path);
    fixture->selectModel(kModel);
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    // This test only connects and waits for the identity; no settings download is needed before
    // the update.
    QTRY_VERIFY_WITH_TIMEOUT(settingsImage.imei[0] != 0, kWaitMs);
    const QString imei = DeviceIdentity::fromImage(settingsImage, kModel).imei;

    // A 2000-byte image of one repeated byte; the recorded SHA-256 is compared with a hash
    // computed from these same bytes.
    const QByteArray image(2000, '\x5a');
    const QString path = dir.filePath(QStringLiteral("new.tbf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    // The file dialog is answered with this path, and the test checks that exactly one dialog was
    // shown.
    fixture->prompts().fileName = path;
    fixture->click(QStringLiteral("UpdateFirmwareBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(logCount(kFirmwareRecorded), 1, 4 * kWaitMs);
    QCOMPARE(fixture->prompts().fileDialogs().size(), 1);

    const QList<JournalRecord> records = recordsIn(sqliteJournal());
    QCOMPARE(records.size(), 1);
    const JournalRecord& record = records.first();
    QCOMPARE(record.kind, QStringLiteral("firmware-update"));
    QCOMPARE(record.result, JournalOutcome::Succeeded);
    QCOMPARE(record.imei, imei);
    QCOMPARE(record.station, QStringLiteral("Bench 3"));
    QCOMPARE(record.operatorName, QStringLiteral("Olga"));
    QCOMPARE(record.firmwareBefore, QStringLiteral("1.8.9"));
    QCOMPARE(record.firmwareAfter, QStringLiteral("1.9.0"));
    QCOMPARE(stepNames(record),
             QStringList({QStringLiteral("firmware=ok"), QStringLiteral("restart=ok")}));
    // Only the file name is recorded, not the scratch folder path.
    QCOMPARE(record.details.value(QStringLiteral("firmwareFile")).toString(),
             QStringLiteral("new.tbf"));
    QCOMPARE(
        record.details.value(QStringLiteral("firmwareSha256")).toString(),
        QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()));
    linkTimings() = saved;
}

// The status bar names the station and operator; its dialog changes them (a journal address that
// cannot be used keeps it open), settings.cfg keeps them, and the next record names them.
void TestWindowJournal::stationAndOperatorEditedInTheWindow()
{
    openWindow(sqliteJournal().path);
    auto* button = fixture->find<QToolButton>(QStringLiteral("journalButton"));
    QVERIFY(button);
    QVERIFY2(button->text().contains(QLatin1String("Bench 3")), qPrintable(button->text()));
    QVERIFY(button->isVisibleTo(fixture->window()));
    QVERIFY(!button->accessibleName().isEmpty());

    bool refused = false;
    // Runs for every dialog and rejects any that is not the journal dialog. It also rejects the
    // journal dialog if an edit lacks an accessible name or does not show the current station and
    // operator, which leaves the button text unchanged and makes the checks below fail.
    fixture->prompts().dialogHandler = [&](QDialog* dialog) {
        auto* journal = qobject_cast<JournalDialog*>(dialog);
        if (!journal)
            return int(QDialog::Rejected);
        auto* station = journal->findChild<QLineEdit*>(QStringLiteral("journalStationEdit"));
        auto* operatorName = journal->findChild<QLineEdit*>(QStringLiteral("journalOperatorEdit"));
        auto* address = journal->findChild<QLineEdit*>(QStringLiteral("journalAddressEdit"));
        for (QLineEdit* edit : {station, operatorName, address}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
            if (!accessible || accessible->text(QAccessible::Name).isEmpty())
                return int(QDialog::Rejected);
        }
        if (station->text() != QLatin1String("Bench 3") ||
            operatorName->text() != QLatin1String("Olga"))
            return int(QDialog::Rejected);
        station->setText(QStringLiteral("Bench 7"));
        operatorName->setText(QString::fromUtf8("Ирина"));
        // A password in the address is refused where it is typed.
        address->setText(QStringLiteral("postgresql://line:pw@db.example/journal"));
        // This first accept, with a password in the address, must leave the dialog unaccepted with
        // its problem label visible and filled; only the second accept, after the address becomes
        // the SQLite path, returns the dialog's result.
        journal->accept();
        auto* problem = journal->findChild<QLabel*>(QStringLiteral("journalAddressProblem"));
        refused = journal->result() != QDialog::Accepted && problem->isVisibleTo(journal) &&
                  !problem->text().isEmpty();
        address->setText(sqliteJournal().path);
        journal->accept();
        return journal->result();
    };
    fixture->click(QStringLiteral("journalButton"));
    fixture->answerReviews(); // the review before the write is answered again
    QVERIFY(refused);
    QVERIFY(button->text().contains(QLatin1String("Bench 7")));
    // Reading settings.cfg back from disk shows the edits were saved, not only held in the window.
    SettingsSaver saved(fixture->configPath());
    QVERIFY(saved.load());
    QVariant value;
    QVERIFY(saved.getValue(QStringLiteral("productionStation"), value));
    QCOMPARE(value.toString(), QStringLiteral("Bench 7"));
    QVERIFY(saved.getValue(QStringLiteral("productionOperator"), value));
    QCOMPARE(value.toString(), QString::fromUtf8("Ирина"));

    connectAndRead();
    applyAndWaitForTheRecord(1);
    const QList<JournalRecord> records = recordsIn(sqliteJournal());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().station, QStringLiteral("Bench 7"));
    QCOMPARE(records.first().operatorName, QString::fromUtf8("Ирина"));

    // After the language switch the button text is translated, while the station value stays as
    // edited.
    fixture->selectLanguage(QStringLiteral("Russian"));
    QVERIFY2(button->text().startsWith(QString::fromUtf8("Станция Bench 7")),
             qPrintable(button->text()));
    QVERIFY(button->accessibleName().contains(QString::fromUtf8("оператор")));
}

// A journal shared by stations: the record reaches the server (its password from the
// environment here, as the keyring is not running), and the window never waited for it.
void TestWindowJournal::sharedJournalOnPostgreSQL()
{
    PostgresServer server;
    QVERIFY2(server.setUp(), qPrintable(server.why()));
    // Each failure reports the server's own reason for it.
    QVERIFY2(server.createDatabase(QStringLiteral("line")), qPrintable(server.why()));
    // Set before openWindow, so the window can find the password when it first reaches the server.
    qputenv("PGPASSWORD", server.password().toUtf8());
    openWindow(server.url(QStringLiteral("line")));
    connectAndRead();
    applyAndWaitForTheRecord(1);
    QString error;
    // Parses the same URL the window was given, so the test reads the database the window writes
    // to.
    const JournalLocation location =
        JournalLocation::parse(server.url(QStringLiteral("line")), &error);
    QVERIFY(error.isEmpty());
    // applyAndWaitForTheRecord returns on the log message, and the row may reach the server later,
    // so the read is retried until one record is there.
    QTRY_COMPARE_WITH_TIMEOUT(recordsIn(location, server.password()).size(), 1, kWaitMs);
    const JournalRecord record = recordsIn(location, server.password()).first();
    QCOMPARE(record.kind, QStringLiteral("settings-write"));
    QCOMPARE(record.station, QStringLiteral("Bench 3"));
    QCOMPARE(record.result, JournalOutcome::Succeeded);
    // The window is destroyed while the server, a local object, still runs; the server is
    // destroyed only when the function ends.
    fixture.reset();
    // Removed so no later test finds this server's password in the environment.
    qunsetenv("PGPASSWORD");
}

QTEST_MAIN(TestWindowJournal)
#include "tst_window_journal.moc"
