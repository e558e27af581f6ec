/*
 * Builds journal records for settings writes and firmware updates and hands them to a Journal
 * opened lazily on the first record. A write is timed by writeStarted(), verifyStarted() and
 * writeFinished(); a firmware update runs None → Uploading → Restarting → None, driven by the
 * link's percent and state signals, with a timer bounding the restart. A server journal waits for
 * its password from the keyring, so records queue in m_waiting until then. Each record's ID is
 * kept until the journal reports it stored, so told() can name its kind.
 */
#include "windowjournal.h"

#include "deviceexchanger.h"
#include "deviceidentity.h"
#include "journal.h"
#include "journalpassword.h"
#include "settingssaver.h"
#include "stationnames.h"
#include "windowtimings.h"
#include "writeoutcome.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Gives the free functions below tr() in the WindowJournal translation context.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(WindowJournal)
};

// settings.cfg keys; the station and operator are shared with the production page.
const QLatin1String kStationKey("productionStation");
const QLatin1String kOperatorKey("productionOperator");
const QLatin1String kAddressKey("journal");

// Translated in the link's context, so the text can be compared with messages the link emits.
QString linkText(const char* text)
{
    return QCoreApplication::translate("DeviceExchanger", text);
}

// Hex SHA-256 of the file's bytes; an empty string when it cannot be opened or read.
QString sha256Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString notRecordedText(const QString& kind, const QString& why)
{
    return kind == QLatin1String(JournalKind::kFirmwareUpdate)
               ? Tr::tr("Firmware update not recorded in the journal: %1").arg(why)
               : Tr::tr("Settings write not recorded in the journal: %1").arg(why);
}

// A server's password is asked of the keyring without waiting; a file needs none.
void passwordOf(const JournalLocation& location, QObject* context,
                std::function<void(const QString&)> done)
{
    // For a file, `done` runs at once, before this returns.
    if (location.isServer())
        JournalPassword::lookupLater(location, context, std::move(done));
    else
        done(QString());
}

} // namespace

// Missing keys leave a field empty, which later means its default; values are trimmed.
WindowJournalSettings WindowJournalSettings::read(const SettingsSaver& saver)
{
    WindowJournalSettings settings;
    QVariant value;
    if (saver.getValue(kStationKey, value))
        settings.station = value.toString().trimmed();
    if (saver.getValue(kOperatorKey, value))
        settings.operatorName = value.toString().trimmed();
    if (saver.getValue(kAddressKey, value))
        settings.address = value.toString().trimmed();
    return settings;
}

void WindowJournalSettings::write(SettingsSaver& saver) const
{
    saver.setValue(kStationKey, station);
    saver.setValue(kOperatorKey, operatorName);
    saver.setValue(kAddressKey, address);
}

QString WindowJournalSettings::stationName() const
{
    return station.isEmpty() ? StationNames::defaultStation() : station;
}

QString WindowJournalSettings::operatorOrDefault() const
{
    return operatorName.isEmpty() ? StationNames::defaultOperator() : operatorName;
}

// The single-shot timer ends a restart that never reports back as failed. The link's last upload
// message is kept as the detail of the step that ends next; exchange errors count only during the
// upload.
WindowJournal::WindowJournal(DeviceExchanger* link, QObject* parent) : QObject(parent), m_link(link)
{
    m_comeBack.setSingleShot(true);
    connect(&m_comeBack, &QTimer::timeout, this, [this] {
        concludeFirmware(
            JournalOutcome::Failed,
            QCoreApplication::translate("Provisioning",
                                        "the device did not come back after the firmware update"));
    });
    connect(link, &DeviceExchanger::FWUpdMessage, this,
            [this](const QString& text) { m_lastFirmwareText = text; });
    connect(link, &DeviceExchanger::ExchangeError, this, [this](const QString& text) {
        if (m_firmware == Firmware::Uploading)
            m_lastFirmwareText = text;
    });
    connect(link, &DeviceExchanger::FWUpdPercent, this, &WindowJournal::firmwarePercent);
    connect(link, &DeviceExchanger::StateLoaded, this, &WindowJournal::firmwareBack);
}

// Signals blocked first, so neither the interrupted update nor the flush tells anyone. An update
// under way is recorded as interrupted, then every record is stored.
WindowJournal::~WindowJournal()
{
    // The window is going away: nobody is left to tell.
    blockSignals(true);
    if (m_firmware != Firmware::None)
        concludeFirmware(JournalOutcome::Interrupted,
                         Tr::tr("the window was closed before the update ended"));
    settle();
}

void WindowJournal::setSettings(const WindowJournalSettings& settings)
{
    // Records made so far go to the old address; the next record opens the new one.
    if (settings.address != m_settings.address)
        settle();
    m_settings = settings;
}

void WindowJournal::settle()
{
    // Clearing the flag makes the keyring's late answer be ignored in open()'s callback. With an
    // empty password the queued records are still handed to a journal.
    if (m_awaitingPassword) {
        // The keyring has not answered: the records go to the server's spool at least, where the
        // next journal sync finds them.
        m_awaitingPassword = false;
        startJournal(QString());
    }
    // Every record added is stored before the journal's thread ends.
    if (m_journal)
        m_journal->flush();
    m_journal.reset();
}

void WindowJournal::startJournal(const QString& password)
{
    // Replaces any journal already held.
    m_journal = std::make_unique<Journal>(m_location, password);
    connect(m_journal.get(), &Journal::stored, this, &WindowJournal::recordStored);
    connect(m_journal.get(), &Journal::serverUnavailable, this, [this](const QString& error) {
        emit told(Tr::tr("The journal %1 does not answer (%2); its records wait on this computer "
                         "and are sent when it answers")
                      .arg(m_location.displayName(), error),
                  false);
    });
    // Queued records go in the order they were added.
    for (const JournalRecord& record : qAsConst(m_waiting))
        m_journal->add(record);
    m_waiting.clear();
}

void WindowJournal::writeStarted()
{
    m_writeStarted = QDateTime::currentDateTimeUtc();
    // Cleared so a write that never reaches the read-back gets no verify step.
    m_verifyStarted = QDateTime();
}

void WindowJournal::verifyStarted()
{
    m_verifyStarted = QDateTime::currentDateTimeUtc();
}

void WindowJournal::writeFinished(const SettingsWriter& write, SettingsWriter::Outcome outcome)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    JournalRecord record = JournalRecord::begin(QLatin1String(JournalKind::kSettingsWrite));
    // Without writeStarted() the record keeps the start time begin() gave it.
    if (m_writeStarted.isValid())
        record.startedAt = m_writeStarted;
    fillIdentity(record);
    record.model = write.sentSettings().model();
    // A settings write leaves the firmware as it was.
    record.firmwareAfter = record.firmwareBefore;
    record.settings = settingsForJournal(write.sentImage(), record.model);

    const WriteOutcome written = WriteOutcome::of(outcome, write.differences());
    // Verified, Applied and NotTaken mean the block reached the device; any other outcome fails
    // the write step with the outcome's error.
    const bool applied = outcome == SettingsWriter::Outcome::Verified ||
                         outcome == SettingsWriter::Outcome::Applied ||
                         outcome == SettingsWriter::Outcome::NotTaken;
    // The write step ends where the read-back began, or now when there was none.
    const QDateTime writeEnded = m_verifyStarted.isValid() ? m_verifyStarted : now;
    record.steps.append({QStringLiteral("write"),
                         applied ? JournalOutcome::Succeeded : JournalOutcome::Failed,
                         applied ? linkText("Device settings applied") : written.error,
                         record.startedAt, writeEnded});
    if (m_verifyStarted.isValid()) {
        record.steps.append(
            {QStringLiteral("verify"), written.result,
             written.result == JournalOutcome::Succeeded
                 ? QCoreApplication::translate("Provisioning", "the device holds what was written")
                 : written.error,
             m_verifyStarted, now});
    }
    // The record's result follows the whole outcome, not only the write step.
    record.result = written.result;
    record.error = written.error;
    record.endedAt = now;
    // Reset so the next write starts with no times of its own.
    m_writeStarted = m_verifyStarted = QDateTime();
    add(record);
}

void WindowJournal::firmwareRequested(const QString& path)
{
    // An update still open is recorded as interrupted before the new one replaces its record.
    if (m_firmware != Firmware::None)
        concludeFirmware(JournalOutcome::Interrupted, Tr::tr("another update was started"));
    m_firmwareRecord = JournalRecord::begin(QLatin1String(JournalKind::kFirmwareUpdate));
    // A device in its bootloader may not be connected: its identity stays empty and firmwareBack()
    // fills it in.
    if (m_link->isConnected())
        fillIdentity(m_firmwareRecord);
    m_firmwareRecord.details.insert(QStringLiteral("firmwareFile"), QFileInfo(path).fileName());
    m_firmwareRecord.details.insert(QStringLiteral("firmwareSha256"), sha256Of(path));
    m_firmwareRecord.details.insert(QStringLiteral("port"), m_link->portName());
    // The first step, the upload, starts with the record.
    m_stepStarted = m_firmwareRecord.startedAt;
    m_lastFirmwareText.clear();
    m_firmware = Firmware::Uploading;
}

void WindowJournal::firmwarePercent(int percent)
{
    if (m_firmware != Firmware::Uploading)
        return;
    // 100 ends the upload step and waits for the restart. The timeout allows the restart plus two
    // reconnect retries beyond the configured attempts: with, say, 5000 ms restart, 3 attempts and
    // 2000 ms retry, 5000 + 5 × 2000 = 15000 ms.
    if (percent == 100) {
        endStep(m_firmwareRecord, JournalOutcome::Succeeded, m_lastFirmwareText);
        m_firmware = Firmware::Restarting;
        const WindowTimings& timings = windowTimings();
        m_comeBack.start(timings.firmwareRestart +
                         (timings.firmwareReconnectAttempts + 2) * timings.firmwareReconnectRetry);
    } else if (percent == -2 || (percent == -1 && !m_lastFirmwareText.isEmpty() &&
                                 m_lastFirmwareText != linkText("Device reconnected"))) {
        concludeFirmware(JournalOutcome::Failed, m_lastFirmwareText);
    }
}

// The restarted device answered with its state: the update is done, with the version it reports.
void WindowJournal::firmwareBack()
{
    // State loads outside a restart belong to ordinary polling.
    if (m_firmware != Firmware::Restarting)
        return;
    const DeviceIdentity identity =
        DeviceIdentity::fromImage(m_link->linkImage(), m_link->linkModel());
    JournalRecord& record = m_firmwareRecord;
    if (record.imei.isEmpty()) {
        // Updated from its bootloader: who it was is known only now.
        fillIdentity(record);
        // fillIdentity() now reads the new firmware as the version before, which is not known.
        record.firmwareBefore.clear();
    }
    record.firmwareAfter = identity.firmwareVersion;
    // The second step is named "restart", since the upload step is already in the record.
    endStep(
        record, JournalOutcome::Succeeded,
        QCoreApplication::translate("Provisioning", "firmware %1").arg(identity.firmwareVersion));
    // Succeeded adds no further step: the restart step above closed it.
    concludeFirmware(JournalOutcome::Succeeded, QString());
}

void WindowJournal::concludeFirmware(JournalOutcome result, const QString& error)
{
    m_comeBack.stop();
    // Named "firmware" when the upload failed, "restart" when the device did not come back.
    if (result != JournalOutcome::Succeeded)
        endStep(m_firmwareRecord, result, error); // the step under way ends with the update
    m_firmware = Firmware::None;
    m_firmwareRecord.result = result;
    m_firmwareRecord.error = error;
    m_firmwareRecord.endedAt = QDateTime::currentDateTimeUtc();
    // Added as a copy; the stored record stays until the next request overwrites it.
    add(m_firmwareRecord);
}

void WindowJournal::endStep(JournalRecord& record, JournalOutcome result, const QString& detail)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString name =
        record.steps.isEmpty() ? QStringLiteral("firmware") : QStringLiteral("restart");
    // Each step runs from where the last one ended, so the steps cover the update without gaps.
    record.steps.append({name, result, detail, m_stepStarted, now});
    m_stepStarted = now;
}

void WindowJournal::fillIdentity(JournalRecord& record) const
{
    const DeviceIdentity identity =
        DeviceIdentity::fromImage(m_link->linkImage(), m_link->linkModel());
    record.model = identity.model;
    record.imei = identity.imei;
    record.iccid = identity.iccid;
    record.deviceId = identity.deviceId;
    // Called before the update, this is the version the device ran then.
    record.firmwareBefore = identity.firmwareVersion;
}

void WindowJournal::add(JournalRecord record)
{
    // Dropped silently, and not told as unrecorded.
    if (!m_enabled)
        return;
    // Station and operator are those in force when the record is added, not when its operation
    // began.
    record.station = m_settings.stationName();
    record.operatorName = m_settings.operatorOrDefault();
    // For a file, open() starts the journal before returning, because the password callback runs
    // at once.
    if (!m_journal && !m_awaitingPassword)
        open();
    // Still neither a journal nor a pending password: the address did not parse.
    if (!m_journal && !m_awaitingPassword) {
        emit told(notRecordedText(record.kind, Tr::tr("the journal address is not valid")), false);
        return;
    }
    // Remembered so recordStored() can tell which kind of record was kept.
    m_told.insert(record.id, record.kind);
    if (m_awaitingPassword)
        m_waiting.append(record);
    else
        m_journal->add(record);
}

void WindowJournal::open()
{
    QString problem;
    // On a parse problem the flag stays false and add() reports the address as not valid.
    m_location = JournalLocation::parse(m_settings.address, &problem);
    if (!problem.isEmpty())
        return;
    // Records wait here until the keyring has answered.
    m_awaitingPassword = true;
    // Each request is numbered; an answer to an older one, or one arriving after settle(), is
    // ignored.
    const int asked = ++m_passwordRequests;
    passwordOf(m_location, this, [this, asked](const QString& password) {
        if (!m_awaitingPassword || asked != m_passwordRequests)
            return; // the journal moved, or was settled without it, meanwhile
        m_awaitingPassword = false;
        startJournal(password);
    });
}

// Parses its own location, independent of the journal this class writes to. `ready` is called only
// when the address parses; the returned problem is empty then.
QString WindowJournal::locate(QObject* context, JournalReady ready) const
{
    QString problem;
    const JournalLocation location = JournalLocation::parse(m_settings.address, &problem);
    if (problem.isEmpty())
        passwordOf(location, context,
                   [location, ready](const QString& password) { ready(location, password); });
    return problem;
}

void WindowJournal::recordStored(const QString& id, const QString& error)
{
    // The ID is removed at once; an unknown ID gives no message.
    const QString kind = m_told.take(id);
    if (kind.isEmpty())
        return;
    if (error.isEmpty())
        emit told(kind == QLatin1String(JournalKind::kFirmwareUpdate)
                      ? Tr::tr("Firmware update recorded in the journal")
                      : Tr::tr("Settings write recorded in the journal"),
                  true);
    else
        emit told(notRecordedText(kind, error), false);
}
