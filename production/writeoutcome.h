#pragma once

#include "journalrecord.h"
#include "settingswriter.h"

// How a settings write ended, as the journal records it: the outcome and, when it failed, why
// (what the device did not take, setting by setting in the display form).
struct WriteOutcome
{
    JournalOutcome result = JournalOutcome::Failed;
    QString error;

    static WriteOutcome of(SettingsWriter::Outcome outcome,
                           const QList<SettingDifference>& differences);
};
