/*
 * Entry point of tarnctl. It makes a GUI application when the command draws labels and a console
 * one otherwise, then moves standard output aside so that only results reach it. Next it takes the
 * global options off the front of the arguments into CtlOptions. The first word left picks a run*
 * function, which gets the options, the remaining arguments and the two streams, and whose return
 * value becomes the exit status. A command whose arguments do not have the expected shape falls
 * through to the usage text and status 1.
 */
#include "appconfig.h"
#include "commandnames.h"
#include "ctlcommands.h"
#include "devicetypes.h"
#include "labelcommand.h"
#include "linklog.h"
#include "provisioncommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The text ends on the heading of the command-name table with nothing after it: printUsage appends
// the table's rows right below, so a new section has to go before that heading.
const char kUsage[] =
    R"(Usage: tarnctl [--port PATH] [--model CODE] [--timeout MS] [--verbose] COMMAND [ARGS]

Talks to a Tarn telemetry device over its serial link, the same way the configurator does.

Options:
  --port PATH     open this serial port instead of searching by USB identity (0483:5740)
  --model CODE    model code assumed before identification; 36 needs --port (9600 baud)
  --timeout MS    answer time-out per request (default 10000); a request is sent three times
  --fw-timeout MS how long a firmware upload waits for the bootloader's greeting and for each
                  of its reports (default 15000 for the greeting, 5000 between reports)
  -v, --verbose   print the link's debug lines on standard error
  -h, --help      show this text
  --version       show the program's version

Commands:
  ports                  list serial ports with USB vendor:product, marking device matches
  identify               connect; print "<code> <model name>"
  state [--json]         connect, poll the state once, print every state value of the model
  read -o FILE           connect, read all settings of the model, save them as a settings file
  write FILE [--force] [--verify]
                         connect, read the device's settings, apply FILE's records over them,
                         write the settings block, print the device's answer; a file of
                         another model, or with records that do not apply cleanly (cut short,
                         wrong width, unknown ID, bytes after the block), is refused unless
                         --force is given, which writes what applies and lists what it dropped;
                         --verify reads the settings back after the device applied them and
                         fails (status 4) listing every setting it did not take
  diff [--json] [--show-secrets] FILE [FILE_B]
                         compare the connected device's settings with FILE, or FILE with
                         FILE_B (no device needed); one line per differing setting: ID, label,
                         first value, second value, tab-separated, in the form the window shows;
                         --json prints an array of objects with the keys id, label, a, b;
                         passwords show as *** unless --show-secrets; a file of another model
                         is compared in the settings both models have (told on stderr)
  json [FILE]            print the settings JSON of FILE's model with FILE's records applied over
                         the start-up defaults (no device needed), or of the device's settings
  command CODE|NAME      send a device command (names below)
  password HEX           send the access password (16-bit hexadecimal), print the device's answer
  firmware FILE          upload firmware, showing progress, until the bootloader's final state;
                         a device waiting in its bootloader (an interrupted upload) is flashed
                         as soon as it greets

Production line:
  provision --profile FILE [--firmware FILE --firmware-version X.Y.Z] [--set FIELD=VALUE ...]
            [--per-device CSV [--require-row]] [--test FILE] [--port PATH ...]
            [--watch [--again]] [--port-dir DIR] [--no-verify] [--journal PATH|URL]
            [--station NAME] [--operator NAME] [--json]
                         provision every device at once (every port with the device's USB
                         identity, the --port list, or the links in --port-dir): identify,
                         refuse another model than the profile's, read IMEI, ICCID, device ID
                         and firmware version, upload the firmware when the version differs,
                         read the settings, put the profile, the --set values and the device's
                         CSV row over them, write, read back and compare (unless --no-verify),
                         and journal the attempt. --set and CSV columns name settings by field
                         name (apn, mqttClientName, ...); values take the setting's form (numbers,
                         comma-separated number lists, texts, hexadecimal records); texts may use
                         {imei}, {iccid} and {deviceId}. The CSV is keyed by an imei or deviceId
                         column; a device without a row gets the profile alone, or is refused
                         with --require-row. Anything wrong in the files or values is refused
                         before a device is touched. A terminal shows a live table, other output
                         one line per event, --json one object per finished device.
                         --watch is station mode: devices are provisioned as they are plugged
                         in, an IMEI once per run unless --again; Ctrl+C lets the devices under
                         way finish, a second Ctrl+C stops them at once. --test FILE runs the
                         checks of a test profile after the settings are written.
  test --profile FILE [--port PATH ...] [--watch [--again]] [--port-dir DIR]
       [--journal PATH|URL] [--station NAME] [--operator NAME] [--json]
                         run the checks of a test profile (docs/production.md) on every device
                         at once: network registration, signal, battery, temperature, firmware
                         version, IMEI and ICCID, 1-Wire sensors, Modbus answers; print each
                         check's result and value and journal the run (kind test-run)
  label --template FILE (--port PATH | --imei IMEI) [--printer NAME | -o FILE.pdf|FILE.png]
        [--dpi N] [--copies N] [--journal PATH|URL] [--station NAME] [--operator NAME]
                         draw the device's label from a label template (docs/production.md):
                         the device on --port is read, or the journal's latest record of --imei
                         is used; printed on the printer (the default one without --printer) or
                         written to a PDF or PNG file at --dpi (300), and journalled (label-print)
  history [IMEI] [--since DATE] [--station NAME] [--journal PATH|URL] [--json | --export FILE]
                         list the journal's records, oldest first; --json one object per record,
                         --export a CSV file for a spreadsheet (UTF-8 with a byte-order mark)
  journal sync [--journal URL]
                         send the records waiting in the local spool to the PostgreSQL journal
  journal login [--journal URL]
                         keep the PostgreSQL journal's password in the system keyring (read from
                         the terminal without echo)

Journal: the SQLite file journal.sqlite in the user's data folder, the SQLite file --journal PATH,
or a PostgreSQL database shared by the stations, --journal postgresql://USER@HOST[:PORT]/DB (HOST
may be a percent-encoded socket folder). Its password comes from the keyring or PGPASSWORD (or
~/.pgpass), never from the command line. Records go to a local spool first and are sent in order
when the server answers; a record is never stored twice.

Exit status:
  0  success
  1  usage, file or format error
  2  no device, port busy or link lost; the journal's server cannot be reached
  3  refused by the device (access denied, wrong password, too many attempts)
  4  the device reported a failure (settings not saved, firmware failed, flash corrupted,
     function not supported), did not take every setting written with --verify, or a
     firmware upload step timed out; provision: a device was not provisioned (failed, refused
     or interrupted); test: a device did not pass every check
  5  diff: the settings differ

Command names:
)";

// Writes the usage text and then one row per entry of commandNames(): two spaces, the code
// right-aligned in three characters, the name left-aligned in twenty, two spaces and the
// description. For example, code 7 starts the row as "    7 " followed by the padded name.
void printUsage(QTextStream& out)
{
    out << kUsage;
    for (const CommandName& command : commandNames())
        out << QStringLiteral("  %1 %2  %3")
                   .arg(command.code, 3)
                   .arg(QLatin1String(command.name), -20)
                   .arg(QLatin1String(command.description))
            << '\n';
    // Flushed so the whole text is out before the caller returns its exit status.
    out.flush();
}

// A whole number in [minimum, maximum], or nothing.
std::optional<int> numberIn(const QString& text, int minimum, int maximum)
{
    // Parsed as a 64-bit number, so a value beyond the int range is refused by the bounds check
    // instead of wrapping on the cast below. For example, "300" for 0..255 gives nothing, "36"
    // gives 36, and text that is no decimal number ("", "1.5") fails to parse.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return int(value);
}

// What is written to standard output behind this program's back goes nowhere.
void quietStandardOutput()
{
    // Descriptor 1 is pointed at /dev/null and the temporary descriptor is closed. O_CLOEXEC keeps
    // it out of child processes. If the open fails, standard output stays where main put it.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
}

// The decimal codes of every device type joined by ", ", shown when --model gets a code that is
// not known.
QString knownModels()
{
    QStringList codes;
    for (EDeviceType type : allDeviceTypes())
        codes << QString::number(type);
    return codes.join(QStringLiteral(", "));
}

// The command, found before the application is made: labels are drawn with fonts, which need a
// GUI application (without a display: the offscreen platform).
bool drawsLabels(int argc, char* argv[])
{
    // The global options are skipped the same way main's loop takes them: every option except the
    // valueless ones eats the next word. The first word that is no option decides. For example,
    // "--port /dev/ttyACM0 label" skips the path and finds "label", while "--verbose state" gives
    // false.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith('-'))
            return arg == "label";
        if (arg != "-h" && arg != "--help" && arg != "-v" && arg != "--verbose" &&
            arg != "--version")
            ++i; // the option's value
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Holds either kind of application; it must exist before the streams and Qt objects below are
    // used.
    std::unique_ptr<QCoreApplication> application;
    if (drawsLabels(argc, argv)) {
        // A platform chosen in the environment is kept; only an unset or empty one is replaced, so
        // that fonts can be drawn without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The window's name: both keep the journal in the same data folder.
    QCoreApplication::setApplicationName(QStringLiteral("tarn-configurator"));

    // Standard output carries only this program's results; whatever else writes to it (the link
    // prints two progress texts there) goes to standard error instead.
    QFile results;
    // The duplicate of the real standard output is taken before fd 1 is redirected. In the other
    // order, results would write to standard error. AutoCloseHandle closes the duplicate when
    // results is destroyed.
    results.open(dup(STDOUT_FILENO), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTextStream out(&results);
    QTextStream err(stderr);

    // File names are kept as the bytes the system gave: decoding them as text would lose a
    // name that is not valid in the locale's encoding.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args.append(QByteArray(argv[i]));
    // Arguments are decoded only where text is needed: option names, values kept as strings and
    // messages.
    auto text = [](const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); };

    CtlOptions options;
    bool verbose = false;
    // Global options count only before the command name. Options after it stay in args for the
    // command, for example "diff --json FILE".
    while (!args.isEmpty() && args.first().startsWith('-')) {
        const QString option = text(args.takeFirst());
        if (option == "-h" || option == "--help") {
            printUsage(out);
            return 0;
        }
        if (option == "--version") {
            out << "tarnctl " << appVersion << Qt::endl;
            return 0;
        }
        if (option == "-v" || option == "--verbose") {
            verbose = true;
            continue;
        }
        // Checked only after the valueless options, so every option that reaches this point needs
        // a following word.
        if (args.isEmpty()) {
            err << "Missing value for " << option << Qt::endl;
            return 1;
        }
        const QString value = text(args.takeFirst());
        QString problem;
        // A repeated --port overwrites the earlier one.
        if (option == "--port") {
            options.port = value;
        } else if (option == "--model") {
            // The range check comes before the cast, so 256 is refused instead of wrapping to
            // model 0.
            const std::optional<int> model = numberIn(value, 0, 255);
            if (model && isKnownDeviceType(uint8_t(*model)))
                options.model = *model;
            else
                problem = QStringLiteral("--model must be one of %1").arg(knownModels());
        } else if (option == "--timeout" || option == "--fw-timeout") {
            // Up to ten minutes; the link's timers take milliseconds as an int.
            const std::optional<int> ms = numberIn(value, 1, 600000);
            // Both time-outs share one range; the option's name picks the field.
            if (!ms)
                problem = option + QStringLiteral(" must be 1 to 600000 milliseconds");
            else if (option == "--timeout")
                options.commandTimeout = *ms;
            else
                options.firmwareTimeout = *ms;
        } else {
            // The value was already taken, so the message shows both words, e.g. "Bad option --foo
            // bar: Unknown option".
            problem = QStringLiteral("Unknown option");
        }
        if (!problem.isEmpty()) {
            err << "Bad option " << option << ' ' << value << ": " << problem << "\n\n";
            printUsage(err);
            return 1;
        }
    }
    // Without --verbose only this program's results and messages are shown: the journal's
    // trouble is told by the production commands themselves.
    if (!verbose)
        QLoggingCategory::setFilterRules(
            QStringLiteral("tarn.*.debug=false\ntarn.*.info=false\ntarn.journal.warning=false"));
    // The link's two progress texts are debug lines here too: shown with --verbose only.
    setLinkConsole([](const char* text) { qCDebug(lcLink).noquote() << text; });
    // Only options and no command: usage on standard error, status 1.
    if (args.isEmpty()) {
        printUsage(err);
        return 1;
    }

    // flag removes every copy of a word anywhere in the rest, so "write --force a.cfg" and "write
    // a.cfg --force" both leave one argument. file(index) gives an empty path past the end,
    // because QList::value returns a default-constructed QByteArray.
    const QString command = text(args.takeFirst());
    auto flag = [&args](const char* name) { return args.removeAll(QByteArray(name)) > 0; };
    auto file = [&args](int index) { return FilePath::fromNative(args.value(index)); };
    // Each branch returns only when its arguments have the right shape. "identify extra", for
    // example, matches nothing and ends in the unknown-command message.
    if (command == "ports" && args.isEmpty())
        return runPorts(out);
    if (command == "identify" && args.isEmpty())
        return runIdentify(options, out, err);
    // --json is removed first; the command runs only when nothing else is left.
    if (command == "state") {
        const bool json = flag("--json");
        if (args.isEmpty())
            return runState(options, json, out, err);
    }
    // Exactly "-o FILE" in that order; "read FILE -o" is refused.
    if (command == "read" && args.size() == 2 && args.first() == "-o")
        return runRead(options, file(1), out, err);
    if (command == "write") {
        const bool force = flag("--force");
        const bool verify = flag("--verify");
        if (args.size() == 1)
            return runWrite(options, file(0), force, verify, out, err);
    }
    // The request is filled before the count is checked. With one file, second is the empty path
    // from file(1).
    if (command == "diff") {
        DiffRequest request;
        request.json = flag("--json");
        request.showSecrets = flag("--show-secrets");
        request.first = file(0);
        request.second = file(1);
        if (args.size() == 1 || args.size() == 2)
            return runDiff(options, request, out, err);
    }
    // With no argument, file(0) is the empty path.
    if (command == "json" && args.size() <= 1)
        return runJson(options, file(0), out, err);
    if (command == "command" && args.size() == 1)
        return runCommand(options, text(args.first()), out, err);
    if (command == "password" && args.size() == 1)
        return runPassword(options, text(args.first()), out, err);
    if (command == "firmware" && args.size() == 1)
        return runFirmware(options, file(0), out, err);
    // The production commands parse their own options from args; results.handle() passes the real
    // standard output's descriptor so the view can test it for a terminal and ask its width.
    if (command == "provision" || command == "test") {
        // The link's two progress texts would break into the live table.
        if (!verbose)
            quietStandardOutput();
        return runProvision(options, args, out, err, results.handle(),
                            command == "test" ? LineWork::Test : LineWork::Provision);
    }
    // label, history and journal parse all their words themselves; history and journal are not
    // given the global options.
    if (command == "label")
        return runLabel(options, args, out, err);
    if (command == "history")
        return runHistory(args, out, err);
    if (command == "journal")
        return runJournal(args, out, err);

    // The words removed by flag() are gone from the echo: "write --force" with no file reports
    // only "write".
    QStringList rest;
    for (const QByteArray& arg : args)
        rest << text(arg);
    err << "Unknown command or wrong arguments: " << command << ' ' << rest.join(' ') << "\n\n";
    printUsage(err);
    return 1;
}
