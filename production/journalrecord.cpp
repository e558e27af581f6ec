/*
 * Maps outcomes to stored names and translated texts through one table, creates records, turns a
 * record into JSON and prepares settings for storage. outcomeName writes what the store keeps and
 * outcomeFromName reads it back, so the names in the table must stay as they are.
 */
#include "journalrecord.h"

#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUuid>

#include <cstring>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

struct OutcomeRow
{
    JournalOutcome outcome;
    const char* name;
    const char* text;
};

// One row per outcome; QT_TRANSLATE_NOOP only marks the text for translation, and outcomeText
// translates it when asked.
const OutcomeRow kOutcomes[] = {
    {JournalOutcome::Succeeded, "ok", QT_TRANSLATE_NOOP("Journal", "succeeded")},
    {JournalOutcome::Failed, "failed", QT_TRANSLATE_NOOP("Journal", "failed")},
    {JournalOutcome::Refused, "refused", QT_TRANSLATE_NOOP("Journal", "refused")},
    {JournalOutcome::Interrupted, "interrupted", QT_TRANSLATE_NOOP("Journal", "interrupted")},
    {JournalOutcome::Skipped, "skipped", QT_TRANSLATE_NOOP("Journal", "skipped")},
};

// An invalid time becomes an empty text, a valid one UTC with milliseconds.
QString isoTime(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

} // namespace

QString outcomeName(JournalOutcome outcome)
{
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome == outcome)
            return QLatin1String(row.name);
    }
    return {};
}

JournalOutcome outcomeFromName(const QString& name)
{
    for (const OutcomeRow& row : kOutcomes) {
        if (name == QLatin1String(row.name))
            return row.outcome;
    }
    // An unknown name, empty text included, reads as Failed.
    return JournalOutcome::Failed;
}

QString outcomeText(JournalOutcome outcome)
{
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome == outcome)
            return Tr::tr(row.text);
    }
    return {};
}

JournalRecord JournalRecord::begin(const QString& kind)
{
    JournalRecord record;
    // A random UUID without braces, so records made on different stations do not collide.
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.kind = kind;
    record.startedAt = QDateTime::currentDateTimeUtc();
    return record;
}

QJsonObject JournalRecord::toJson() const
{
    QJsonArray stepList;
    for (const JournalStep& step : steps)
        stepList.append(QJsonObject{{"name", step.name},
                                    {"result", outcomeName(step.result)},
                                    {"detail", step.detail},
                                    {"startedAt", isoTime(step.startedAt)},
                                    {"endedAt", isoTime(step.endedAt)}});
    // model goes out as a number and settings as base64 text, which JSON can carry.
    return QJsonObject{
        {"id", id},
        {"kind", kind},
        {"model", int(model)},
        {"imei", imei},
        {"iccid", iccid},
        {"deviceId", deviceId},
        {"station", station},
        {"operator", operatorName},
        {"startedAt", isoTime(startedAt)},
        {"endedAt", isoTime(endedAt)},
        {"profile", profileName},
        {"profileSha256", profileSha256},
        {"firmwareBefore", firmwareBefore},
        {"firmwareAfter", firmwareAfter},
        {"result", outcomeName(result)},
        {"error", error},
        {"steps", stepList},
        {"details", details},
        {"settings", QString::fromLatin1(settings.toBase64())},
    };
}

QByteArray settingsForJournal(const SettingsImage& image, uint8_t model)
{
    // The caller's image stays as it is: secrets are zeroed in a copy, width bytes at each secret
    // field, before the copy is packed for model and encoded.
    SettingsImage blanked = image;
    for (const SettingInfo& setting : settingTable()) {
        if (setting.secret)
            std::memset(setting.field(blanked), 0, setting.width);
    }
    return SettingsFile::encode(model, packDeviceSettings(blanked, model));
}
