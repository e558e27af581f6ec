/*
 * Turns the outcome of writing settings into a journal outcome with an error text. Verified and
 * applied writes succeed. A mismatch lists each differing setting with its written and read-back
 * values. Access, write and link failures reuse the link's own translated messages.
 */
#include "writeoutcome.h"

#include "settingdisplay.h"

#include <QCoreApplication>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Provisioning)
};

// The link's own texts, as it emits them in the installed language.
QString linkText(const char* text)
{
    // Looking the text up in the DeviceExchanger context gives the translation the link itself
    // shows, not one under Provisioning.
    return QCoreApplication::translate("DeviceExchanger", text);
}

} // namespace

WriteOutcome WriteOutcome::of(SettingsWriter::Outcome outcome,
                              const QList<SettingDifference>& differences)
{
    switch (outcome) {
    case SettingsWriter::Outcome::Verified:
    case SettingsWriter::Outcome::Applied:
        return {JournalOutcome::Succeeded, QString()};
    case SettingsWriter::Outcome::NotTaken: {
        QStringList told;
        for (const SettingDifference& difference : differences) {
            const SettingDisplay::Difference shown =
                SettingDisplay::difference(*difference.setting, difference.a, difference.b);
            told << Tr::tr("%1: written %2, read back %3")
                        .arg(difference.setting->displayLabel(), shown.a, shown.b);
        }
        return {JournalOutcome::Failed,
                Tr::tr("the device holds other values than were written: %1")
                    .arg(told.join(QLatin1String("; ")))};
    }
    case SettingsWriter::Outcome::AccessDenied:
        return {JournalOutcome::Failed, linkText("Access denied")};
    case SettingsWriter::Outcome::Failed:
        return {JournalOutcome::Failed, linkText("Error save settings")};
    // Breaks out to the return after the switch, which also covers any value the switch does not
    // name.
    case SettingsWriter::Outcome::LinkLost:
        break;
    }
    return {JournalOutcome::Failed, linkText("Connection with device is lost")};
}
