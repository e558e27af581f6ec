/*
 * Turns the command line into a StartOptions value. parse() stops at the first argument it cannot
 * use and reports it in error, which the caller checks before using any other field.
 * answerWithoutWindow() scans the raw argv for --help and --version and returns the texts of
 * usage() and versionText(), so they are answered before any application object exists.
 */
#include "startoptions.h"

#include "appconfig.h"
#include "devicetypes.h"

#include <QCoreApplication>

StartOptions StartOptions::parse(const QStringList& arguments)
{
    StartOptions options;
    // Index 0 is the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const bool hasNext = i + 1 < arguments.size();
        const QString next = hasNext ? arguments.at(i + 1) : QString();
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
            bool isNumber = false;
            const int model = next.toInt(&isNumber);
            // A following word that is not a number is read in the next round as an option of its
            // own, so "--demo --verbose" keeps the default model.
            if (hasNext && isNumber) {
                // The range is checked before the cast, which would otherwise wrap "--demo 300" to
                // 44.
                if (model < 0 || model > 255 || !isKnownDeviceType(uint8_t(model))) {
                    options.error = QStringLiteral("unknown device model %1").arg(next);
                    return options;
                }
                options.model = uint8_t(model);
                ++i;
            }
        } else if (arg == QLatin1String("--port") && hasNext) {
            options.port = next;
            ++i;
        } else if (arg == QLatin1String("--verbose") || arg == QLatin1String("-v")) {
            options.verbose = true;
        } else if (arg == QLatin1String("--production")) {
            options.production = true;
        } else if (arg == QLatin1String("--screenshots") && hasNext) {
            options.screenshotDir = next;
            ++i;
        } else {
            options.error = QStringLiteral("unknown option %1").arg(arg);
            return options;
        }
    }
    // Checked only after all arguments, so the order of --demo and --port does not matter.
    if (options.demo && !options.port.isEmpty())
        options.error = QStringLiteral("--demo and --port exclude each other");
    return options;
}

QString StartOptions::usage()
{
    return QStringLiteral(
        "usage: tarn-configurator [--demo [MODEL] | --port PATH] [--screenshots DIR] "
        "[--production]\n"
        "                         [--verbose]\n"
        "  --demo [MODEL]     emulated device of MODEL (29, 32-36, 56, 61-63; default 33)\n"
        "  --port PATH        offer PATH as the device port\n"
        "  --screenshots DIR  render every page of every model into DIR and quit\n"
        "  --production       show the production page (test runs, labels, the register)\n"
        "  -v, --verbose      print debug lines on the terminal too (they always go to the\n"
        "                     run log in ~/.local/state/tarn-configurator)\n"
        "  --version          print the version and quit\n"
        "  -h, --help         print this text and quit\n");
}

QString StartOptions::versionText()
{
    return QStringLiteral("tarn-configurator %1\n").arg(QLatin1String(appVersion));
}

std::optional<QString> StartOptions::answerWithoutWindow(int argc, char* argv[])
{
    // Any position counts, and the first of --version or --help wins; other arguments, even
    // unknown ones, are ignored here.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version")
            return versionText();
        if (arg == "--help" || arg == "-h")
            return usage();
    }
    return std::nullopt;
}
