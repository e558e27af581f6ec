#pragma once

#include "journallocation.h"
#include "journalrecord.h"
#include "settingswriter.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class DeviceExchanger;
class Journal;
class SettingsSaver;

// What the window keeps in settings.cfg for its journal: who records, and where to. The station
// and operator keys are the ones the production page uses too.
struct WindowJournalSettings
{
    QString station;      // empty: this computer's name
    QString operatorName; // empty: the login name
    QString address;      // empty: the default SQLite file; else a file or a postgresql:// address

    static WindowJournalSettings read(const SettingsSaver& saver);
    void write(SettingsSaver& saver) const;

    // The names a record gets, the defaults filled in.
    QString stationName() const;
    QString operatorOrDefault() const;
};

// Records in the journal what the window does to a device: one record for each settings write and
// each firmware update, naming the station and operator of its settings. The journal stores them
// on a thread of its own, so the window never waits for the database.
class WindowJournal : public QObject
{
    Q_OBJECT

public:
    explicit WindowJournal(DeviceExchanger* link, QObject* parent = nullptr);
    ~WindowJournal() override;

    // New settings apply to the next record; a new address opens the journal there.
    void setSettings(const WindowJournalSettings& settings);
    const WindowJournalSettings& settings() const { return m_settings; }
    // The configured journal, for another part of the window that records into it: `ready` gets,
    // in `context`'s thread, its place and its server's password once the keyring has answered
    // (at once for a file). Returns why not when the address cannot be used.
    using JournalReady =
        std::function<void(const JournalLocation& location, const QString& password)>;
    QString locate(QObject* context, JournalReady ready) const;
    // A demonstration keeps no journal: its devices are emulated.
    void setEnabled(bool on) { m_enabled = on; }

    // A settings write from the window: the block went out, the read-back began, and its end.
    void writeStarted();
    void verifyStarted();
    void writeFinished(const SettingsWriter& write, SettingsWriter::Outcome outcome);

    // A firmware update from the window was handed to the link; its record is written once the
    // device is back with its new firmware, or the update failed.
    void firmwareRequested(const QString& path);

signals:
    // What became of a record, for the activity log: `stored` false tells a record that was not
    // kept anywhere, or a server that does not answer.
    void told(const QString& text, bool stored);

private:
    enum class Firmware
    {
        None,
        Uploading,
        Restarting,
    };

    void firmwarePercent(int percent);
    void firmwareBack();
    void concludeFirmware(JournalOutcome result, const QString& error);
    void endStep(JournalRecord& record, JournalOutcome result, const QString& detail);
    void fillIdentity(JournalRecord& record) const;
    void add(JournalRecord record);
    void open();
    void startJournal(const QString& password);
    void settle();
    void recordStored(const QString& id, const QString& error);

    DeviceExchanger* m_link;
    WindowJournalSettings m_settings;
    bool m_enabled = true;
    std::unique_ptr<Journal> m_journal;
    JournalLocation m_location;
    bool m_awaitingPassword = false;
    int m_passwordRequests = 0;
    QList<JournalRecord> m_waiting; // until the server's password is known
    QHash<QString, QString> m_told; // record ID -> its kind, until it is stored

    QDateTime m_writeStarted;
    QDateTime m_verifyStarted;

    Firmware m_firmware = Firmware::None;
    JournalRecord m_firmwareRecord;
    QDateTime m_stepStarted;
    QString m_lastFirmwareText; // the link's last word on the upload
    QTimer m_comeBack;          // how long a restarted device may take to answer again
};
