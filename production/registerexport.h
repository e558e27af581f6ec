#pragma once

#include "journalrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The journal as a register of devices for a spreadsheet: one row per record with its test
// results and label prints.
namespace RegisterExport {

// CSV in UTF-8 with a byte-order mark, so that LibreOffice and Excel read Cyrillic text as it
// is; comma-separated, CR LF line ends; no cell is ever read as a formula.
QByteArray csv(const QList<JournalRecord>& records);

// "2026-12-13 08:15:02" in local time; empty for no time.
QString localTime(const QDateTime& time);

} // namespace RegisterExport
