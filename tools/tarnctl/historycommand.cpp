/*
 * Implements the `history` and `journal` commands over a production journal that is either a local
 * file or a server. runHistory turns its options into a JournalFilter, opens the store with the
 * stored password, and prints the matching records as a table, as JSON lines, or as a CSV export,
 * warning about records still waiting in the local spool. runJournal either checks a typed
 * password against the server and keeps it in the keyring (`login`), or sends the spooled records
 * to the server (`sync`). Every path returns a CtlExit status.
 */
#include "ctlsession.h"
#include "devicetypes.h"
#include "journal.h"
#include "journalpassword.h"
#include "journalstore.h"
#include "productionarguments.h"
#include "provisioncommand.h"
#include "registerexport.h"
#include "regularfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QString localTime(const QDateTime& time)
{
    return RegisterExport::localTime(time);
}

void printTable(const QList<JournalRecord>& records, QTextStream& out)
{
    // A negative width in arg() pads on the right, so columns are left-aligned; longer values are
    // not cut and push the later columns along.
    out << QStringLiteral("%1  %2  %3  %4  %5  %6")
               .arg(QStringLiteral("STARTED"), -19)
               .arg(QStringLiteral("STATION"), -12)
               .arg(QStringLiteral("OPERATOR"), -10)
               .arg(QStringLiteral("IMEI"), -15)
               .arg(QStringLiteral("MODEL"), -16)
               .arg(QStringLiteral("RESULT"))
        << Qt::endl;
    for (const JournalRecord& record : records) {
        // A failed record of another kind with error "timeout" reads "<kind> <outcome>: timeout";
        // provision records carry no kind prefix.
        QString result = outcomeName(record.result);
        if (!record.error.isEmpty())
            result += QStringLiteral(": ") + record.error;
        if (record.kind != QLatin1String(JournalKind::kProvision))
            result = record.kind + QStringLiteral(" ") + result;
        out << QStringLiteral("%1  %2  %3  %4  %5  %6")
                   .arg(localTime(record.startedAt), -19)
                   .arg(record.station, -12)
                   .arg(record.operatorName, -10)
                   .arg(record.imei.isEmpty() ? QStringLiteral("-") : record.imei, -15)
                   .arg(deviceSelectorName(record.model), -16)
                   .arg(result)
            << Qt::endl;
    }
}

// --since: a day (from its start, local time) or a moment in ISO 8601.
QDateTime sinceValue(const QString& text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The size check sends only a bare day such as "2024-05-31" to the midnight path, giving
    // 2024-05-31 00:00 local time; longer text is parsed as a moment.
    if (day.isValid() && text.size() == 10)
        return QDateTime(day, QTime(0, 0));
    // Unparsable text gives an invalid QDateTime, which runHistory reports as a usage error.
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Reads a password without showing it when standard input is a terminal.
QString readPassword(QTextStream& err)
{
    // Echo is turned off only for a terminal; piped input is read as it comes, with no prompt.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved = {};
    if (terminal) {
        err << "Password: " << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Only ECHO is cleared; line mode stays on, so fgets returns when Enter is pressed.
        quiet.c_lflag &= tcflag_t(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    char buffer[1024] = {};
    // fgets takes at most 1023 bytes plus the terminator; anything longer stays unread in stdin.
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << Qt::endl;
    }
    QString password = got ? QString::fromLocal8Bit(buffer) : QString();
    // Trailing line ends are stripped: "secret\r\n" becomes "secret".
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    // The raw bytes are wiped once they have been copied into the QString.
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    return password;
}

} // namespace

// Exit statuses: usage, argument or file errors give CtlUsageError; an unreachable server journal
// gives CtlNoDevice.
int runHistory(QList<QByteArray> rawArgs, QTextStream& out, QTextStream& err)
{
    ProductionArguments args(std::move(rawArgs));
    QString problem;
    JournalFilter filter;
    const QString since = args.text("--since", &problem);
    filter.station = args.text("--station", &problem);
    const QString journalText = args.text("--journal", &problem);
    const FilePath exportFile = FilePath::fromNative(args.value("--export", &problem));
    const bool json = args.flag("--json");
    // A single positional argument that does not start with '-' filters by IMEI; any other
    // leftover is reported only if no earlier problem was found.
    if (args.rest().size() == 1 && !args.rest().first().startsWith('-'))
        filter.imei = QString::fromLocal8Bit(args.rest().first());
    else if (!args.rest().isEmpty() && problem.isEmpty())
        problem = QStringLiteral("Unknown arguments: %1").arg(args.restText());
    if (!since.isEmpty()) {
        filter.since = sinceValue(since);
        if (!filter.since.isValid() && problem.isEmpty())
            problem = QStringLiteral("--since takes a date (2024-05-31) or a moment "
                                     "(2024-05-31T14:00:00)");
    }
    // The two output choices are exclusive; this is checked only after the parse errors, so the
    // first problem found is the one shown.
    if (json && !exportFile.isEmpty() && problem.isEmpty())
        problem = QStringLiteral("--json and --export: choose one");
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return CtlUsageError;
    }
    JournalLocation location;
    if (!readJournalLocation(journalText, &location, err))
        return CtlUsageError;

    QString error;
    const std::unique_ptr<JournalStore> store =
        JournalStore::open(location, journalPassword(location), &error);
    if (!store) {
        err << error << Qt::endl;
        // A server that cannot be opened counts as a lost link; a local file that cannot be opened
        // counts as a file error.
        return location.isServer() ? CtlNoDevice : CtlUsageError;
    }
    const QList<JournalRecord> records = store->records(filter, &error);
    if (!error.isEmpty()) {
        err << "Cannot read the journal: " << error << Qt::endl;
        return CtlUsageError;
    }
    // The spool is looked at only for a server journal whose spool file exists; if it cannot be
    // opened or counted, nothing is printed.
    if (location.isServer() && QFileInfo::exists(location.spoolPath())) {
        JournalLocation spool;
        spool.path = location.spoolPath();
        if (const auto local = JournalStore::open(spool, QString(), &error)) {
            if (const int pending = local->count(&error); pending > 0)
                err << pending << " record(s) of this station wait in the spool and are not "
                    << "listed; `tarnctl journal sync` sends them" << Qt::endl;
        }
    }

    // Output precedence: export file, then JSON lines, then the table.
    if (!exportFile.isEmpty()) {
        const RegularFile::Outcome written =
            RegularFile::write(exportFile, RegisterExport::csv(records));
        if (!written.ok()) {
            err << RegularFile::describe(written, exportFile) << Qt::endl;
            return CtlUsageError;
        }
        out << records.size() << " record(s) written to " << exportFile.displayName() << Qt::endl;
    } else if (json) {
        // One compact JSON object per line, so each record can be read on its own.
        for (const JournalRecord& record : records)
            out << QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact) << Qt::endl;
    } else {
        printTable(records, out);
    }
    return CtlOk;
}

int runJournal(QList<QByteArray> rawArgs, QTextStream& out, QTextStream& err)
{
    // The first raw argument is the action; it is taken off before options are parsed, so the
    // parser does not see it as a leftover.
    const QByteArray action = rawArgs.isEmpty() ? QByteArray() : rawArgs.takeFirst();
    ProductionArguments args(std::move(rawArgs));
    QString problem;
    const QString journalText = args.text("--journal", &problem);
    // A wrong or missing action replaces any option error with the usage line.
    if (action != "sync" && action != "login")
        problem = QStringLiteral("tarnctl journal sync|login [--journal URL]");
    else if (problem.isEmpty() && !args.rest().isEmpty())
        problem = QStringLiteral("Unknown arguments: %1").arg(args.restText());
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return CtlUsageError;
    }
    JournalLocation location;
    if (!readJournalLocation(journalText, &location, err))
        return CtlUsageError;
    // With a local file, `sync` has nothing to do and succeeds, while `login` is a usage error.
    if (!location.isServer()) {
        if (action == "login") {
            err << "The journal " << location.displayName()
                << " is a local file; it has no password" << Qt::endl;
            return CtlUsageError;
        }
        out << "The journal " << location.displayName() << " is a local file; nothing to send"
            << Qt::endl;
        return CtlOk;
    }

    if (action == "login") {
        const QString password = readPassword(err);
        if (password.isEmpty()) {
            err << "No password given" << Qt::endl;
            return CtlUsageError;
        }
        QString error;
        // Opening the server with the typed password checks it before anything is kept; a rejected
        // password gives CtlRefused and the keyring is left unchanged.
        if (!JournalStore::open(location, password, &error)) {
            err << error << Qt::endl;
            return CtlRefused;
        }
        error = JournalPassword::store(location, password);
        if (!error.isEmpty()) {
            err << "The keyring cannot keep the password: " << error << Qt::endl;
            return CtlUsageError;
        }
        out << "The password of " << location.displayName() << " is kept in the keyring"
            << Qt::endl;
        return CtlOk;
    }

    // No spool file means nothing was ever held back for this server.
    if (!QFileInfo::exists(location.spoolPath())) {
        out << "Nothing waits for " << location.displayName() << Qt::endl;
        return CtlOk;
    }
    JournalLocation spoolLocation;
    spoolLocation.path = location.spoolPath();
    QString error;
    const std::unique_ptr<JournalStore> spool =
        JournalStore::open(spoolLocation, QString(), &error);
    if (!spool) {
        err << error << Qt::endl;
        return CtlUsageError;
    }
    const std::unique_ptr<JournalStore> server =
        JournalStore::open(location, journalPassword(location), &error);
    // When the server cannot be reached, the message also tells how many records still wait, so
    // nothing is lost without notice.
    if (!server) {
        err << error << Qt::endl
            << spool->count(&error) << " record(s) wait in the spool" << Qt::endl;
        return CtlNoDevice;
    }
    const SpoolResult result = sendSpool(*spool, *server);
    out << "Sent " << result.sent << " record(s) to " << location.displayName();
    if (result.pending > 0)
        out << "; " << result.pending << " wait";
    out << Qt::endl;
    if (!result.error.isEmpty())
        err << result.error << Qt::endl;
    // If some records are still pending after a partial send, the status is CtlNoDevice, so a
    // later `sync` can retry them.
    return result.pending == 0 ? CtlOk : CtlNoDevice;
}
