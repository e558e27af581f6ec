#include "registerexport.h"

#include "devicetestrun.h"
#include "devicetypes.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

using RegisterExport::localTime;

// A column of the history, as the table and the spreadsheet export show it.
struct HistoryColumn
{
    const char* title;
    QString (*value)(const JournalRecord& record);
};

// "signal: ok -93.5 dBm; battery: failed 3000 mV", the checks of a test run.
QString testList(const JournalRecord& record)
{
    QStringList tests;
    for (const TestResult& result :
         DeviceTestRun::fromJson(record.details.value(QLatin1String("tests")).toArray()))
        tests << QStringLiteral("%1: %2 %3")
                     .arg(result.name,
                          result.passed ? QStringLiteral("ok") : QStringLiteral("failed"),
                          result.value);
    return tests.join(QLatin1String("; "));
}

// A label print: its template, and the printer or file it went to.
QString labelText(const JournalRecord& record)
{
    if (record.kind != QLatin1String(JournalKind::kLabelPrint))
        return {};
    const QString target = record.details.value(QLatin1String("printer")).toString();
    return QStringLiteral("%1 -> %2")
        .arg(record.details.value(QLatin1String("template")).toString(),
             target.isEmpty() ? record.details.value(QLatin1String("file")).toString() : target);
}

QString stepList(const JournalRecord& record)
{
    QStringList steps;
    for (const JournalStep& step : record.steps)
        steps << QStringLiteral("%1: %2").arg(step.name, outcomeName(step.result));
    return steps.join(QLatin1String("; "));
}

const HistoryColumn kExportColumns[] = {
    {"started", [](const JournalRecord& r) { return localTime(r.startedAt); }},
    {"ended", [](const JournalRecord& r) { return localTime(r.endedAt); }},
    {"kind", [](const JournalRecord& r) { return r.kind; }},
    {"station", [](const JournalRecord& r) { return r.station; }},
    {"operator", [](const JournalRecord& r) { return r.operatorName; }},
    {"model", [](const JournalRecord& r) { return deviceSelectorName(r.model); }},
    {"imei", [](const JournalRecord& r) { return r.imei; }},
    {"iccid", [](const JournalRecord& r) { return r.iccid; }},
    {"deviceId", [](const JournalRecord& r) { return r.deviceId; }},
    {"profile", [](const JournalRecord& r) { return r.profileName; }},
    {"profileSha256", [](const JournalRecord& r) { return r.profileSha256; }},
    {"firmwareBefore", [](const JournalRecord& r) { return r.firmwareBefore; }},
    {"firmwareAfter", [](const JournalRecord& r) { return r.firmwareAfter; }},
    {"result", [](const JournalRecord& r) { return outcomeName(r.result); }},
    {"error", [](const JournalRecord& r) { return r.error; }},
    {"steps", stepList},
    {"tests", testList},
    {"label", labelText},
    {"details",
     [](const JournalRecord& r) {
         return QString::fromUtf8(QJsonDocument(r.details).toJson(QJsonDocument::Compact));
     }},
    {"record", [](const JournalRecord& r) { return r.id; }},
};

// A spreadsheet cell: quoted when it must be, and never read as a formula (a station name or an
// error text is somebody's text, not a calculation to run).
QString csvCell(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.at(0)))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
               QLatin1Char('"');
    return text;
}

// UTF-8 with a byte-order mark, so that LibreOffice and Excel read Cyrillic text as it is;
// comma-separated, CR LF line ends.
} // namespace

QByteArray RegisterExport::csv(const QList<JournalRecord>& records)
{
    QStringList lines;
    QStringList header;
    for (const HistoryColumn& column : kExportColumns)
        header << QLatin1String(column.title);
    lines << header.join(QLatin1Char(','));
    for (const JournalRecord& record : records) {
        QStringList cells;
        for (const HistoryColumn& column : kExportColumns)
            cells << csvCell(column.value(record));
        lines << cells.join(QLatin1Char(','));
    }
    return QByteArray("\xEF\xBB\xBF") + lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QString RegisterExport::localTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}
