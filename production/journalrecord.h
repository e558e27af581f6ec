#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>

struct SettingsImage;

// How a record, or one step of it, ended.
enum class JournalOutcome
{
    Succeeded,
    Failed,      // something went wrong; the error says what
    Refused,     // the device was not provisioned on purpose (another model, no row)
    Interrupted, // the run was stopped while the device was under way
    Skipped,     // a step that had nothing to do
};

// "ok", "failed", "refused", "interrupted", "skipped": how outcomes are stored and printed.
QString outcomeName(JournalOutcome outcome);
JournalOutcome outcomeFromName(const QString& name);
// The outcome for people, translated.
QString outcomeText(JournalOutcome outcome);

// What kind of work a record tells of. Kinds are open: the production page adds its own (test
// runs, label prints) without a change to the journal.
namespace JournalKind {
constexpr char kProvision[] = "provision";
constexpr char kSettingsWrite[] = "settings-write";   // from the window
constexpr char kFirmwareUpdate[] = "firmware-update"; // from the window
constexpr char kTestRun[] = "test-run";               // a test profile's checks alone
constexpr char kLabelPrint[] = "label-print";
} // namespace JournalKind

// One step of a record, in the order they ran.
struct JournalStep
{
    QString name; // "identity", "firmware", "read", "apply", "write", "verify", ...
    JournalOutcome result = JournalOutcome::Succeeded;
    QString detail; // what came of it: a version, a count, the error
    QDateTime startedAt;
    QDateTime endedAt;
};

// One record of the journal: what was done to one device, where, by whom, and how it ended.
struct JournalRecord
{
    QString id; // unique across stations (a UUID): a record sent twice is stored once
    QString kind;
    uint8_t model = 0; // 0 when the device never told
    QString imei;
    QString iccid;
    QString deviceId;
    QString station;
    QString operatorName;
    QDateTime startedAt; // UTC
    QDateTime endedAt;
    QString profileName;
    QString profileSha256;
    QString firmwareBefore;
    QString firmwareAfter;
    JournalOutcome result = JournalOutcome::Failed;
    QString error;
    QByteArray settings; // as a settings file holds them, secret settings blanked
    QList<JournalStep> steps;
    QJsonObject details; // what a kind adds: the port, test values, a label's template, ...

    // A record of `kind` with a new ID, started now.
    static JournalRecord begin(const QString& kind);

    // The record as one JSON object (settings in base64), for `tarnctl history --json`.
    QJsonObject toJson() const;
};

// Settings file bytes of the device settings `model` has, with every secret setting blanked.
QByteArray settingsForJournal(const SettingsImage& image, uint8_t model);
