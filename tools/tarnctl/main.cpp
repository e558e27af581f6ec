#include "commandnames.h"
#include "ctlcommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

#include <unistd.h>

namespace {

const char kUsage[] =
    R"(Usage: tarnctl [--port PATH] [--model CODE] [--timeout MS] [--verbose] COMMAND [ARGS]

Talks to a Tarn telemetry device over its serial link, the same way the configurator does.

Options:
  --port PATH     open this serial port instead of searching by USB identity (0483:5740)
  --model CODE    model code assumed before identification; 36 needs --port (9600 baud)
  --timeout MS    answer time-out per request (default 10000); a request is sent three times
  -v, --verbose   print the link's debug lines on standard error
  -h, --help      show this text

Commands:
  ports                  list serial ports with USB vendor:product, marking device matches
  identify               connect; print "<code> <model name>"
  state [--json]         connect, poll the state once, print every state value of the model
  read -o FILE           connect, read all settings of the model, save them as a settings file
  write FILE [--force]   connect, read the device's settings, apply FILE's records over them
                         (another model's file only with --force), write the settings block,
                         print the device's answer
  json [FILE]            print the settings JSON of FILE's model with FILE's records applied over
                         the start-up defaults (no device needed), or of the device's settings
  command CODE|NAME      send a device command (names below)
  password HEX           send the access password (16-bit hexadecimal), print the device's answer
  firmware FILE          upload firmware, showing progress, until the bootloader's final state

Exit status:
  0  success
  1  usage, file or format error
  2  no device, port busy or link lost
  3  refused by the device (access denied, wrong password, too many attempts)
  4  the device reported a failure (settings not saved, firmware failed, flash corrupted,
     function not supported)

Command names:
)";

void printUsage(QTextStream& out)
{
    out << kUsage;
    for (const CommandName& command : commandNames())
        out << QStringLiteral("  %1 %2  %3")
                   .arg(command.code, 3)
                   .arg(QLatin1String(command.name), -20)
                   .arg(QLatin1String(command.description))
            << '\n';
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    // Standard output carries only this program's results; whatever else writes to it (the link
    // prints two progress texts there) goes to standard error instead.
    QFile results;
    results.open(dup(STDOUT_FILENO), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTextStream out(&results);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    CtlOptions options;
    bool verbose = false;
    while (!args.isEmpty() && args.first().startsWith("-")) {
        const QString option = args.takeFirst();
        if (option == "-h" || option == "--help") {
            printUsage(out);
            return 0;
        }
        if (option == "-v" || option == "--verbose") {
            verbose = true;
            continue;
        }
        if (args.isEmpty()) {
            err << "Missing value for " << option << Qt::endl;
            return 1;
        }
        const QString value = args.takeFirst();
        bool ok = true;
        if (option == "--port")
            options.port = value;
        else if (option == "--model")
            options.model = value.toInt(&ok);
        else if (option == "--timeout")
            options.commandTimeout = value.toInt(&ok);
        else
            ok = false;
        if (!ok || options.model > 255 || options.commandTimeout < 0) {
            err << "Bad option " << option << ' ' << value << "\n\n";
            printUsage(err);
            return 1;
        }
    }
    if (!verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("tarn.*.debug=false"));
    if (args.isEmpty()) {
        printUsage(err);
        return 1;
    }

    const QString command = args.takeFirst();
    auto flag = [&args](const QString& name) { return args.removeAll(name) > 0; };
    if (command == "ports" && args.isEmpty())
        return runPorts(out);
    if (command == "identify" && args.isEmpty())
        return runIdentify(options, out, err);
    if (command == "state") {
        const bool json = flag("--json");
        if (args.isEmpty())
            return runState(options, json, out, err);
    }
    if (command == "read" && args.size() == 2 && args.first() == "-o")
        return runRead(options, args.at(1), out, err);
    if (command == "write") {
        const bool force = flag("--force");
        if (args.size() == 1)
            return runWrite(options, args.first(), force, out, err);
    }
    if (command == "json" && args.size() <= 1)
        return runJson(options, args.value(0), out, err);
    if (command == "command" && args.size() == 1)
        return runCommand(options, args.first(), out, err);
    if (command == "password" && args.size() == 1)
        return runPassword(options, args.first(), out, err);
    if (command == "firmware" && args.size() == 1)
        return runFirmware(options, args.first(), out, err);

    err << "Unknown command or wrong arguments: " << command << ' ' << args.join(' ') << "\n\n";
    printUsage(err);
    return 1;
}
