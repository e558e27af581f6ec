// tarn-bench-link: the link's benchmarks. Prints "figure NAME VALUE UNIT" lines (scripts/bench
// runs it several times and prints medians).

#include "figures.h"
#include "firmwarebench.h"
#include "idlebench.h"
#include "overheadbench.h"
#include "readbench.h"

#include "devicetypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace {

// Prints the accepted benchmark names to standard error; main returns this 2 for a wrong command
// line, apart from the 1 of a run that failed.
int usage()
{
    std::fprintf(stderr,
                 "usage: tarn-bench-link read|overhead|firmware-whole|firmware-chunked|idle "
                 "[options]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Figures::takeStandardOutput();
    // The emulated device's packet log would cost its thread more than the device itself.
    QLoggingCategory::setFilterRules(QStringLiteral("tarn.devsim.debug=false"));

    QCommandLineParser parser;
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Samples per run."), QStringLiteral("N"),
                                          QStringLiteral("3"));
    const QCommandLineOption requestsOption(QStringLiteral("requests"),
                                            QStringLiteral("Round trips of the overhead run."),
                                            QStringLiteral("N"), QStringLiteral("20000"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Firmware size in bytes."), QStringLiteral("BYTES"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Length of the idle run."),
                                           QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption modelOption(QStringLiteral("model"),
                                         QStringLiteral("Only this model (read benchmark)."),
                                         QStringLiteral("CODE"));
    parser.addOptions({repeatOption, requestsOption, sizeOption, secondsOption, modelOption});
    parser.addPositionalArgument(QStringLiteral("benchmark"), QStringLiteral("What to measure."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    // Exactly one positional argument names the benchmark; none or several is a usage error.
    if (arguments.size() != 1)
        return usage();
    const QString benchmark = arguments.first();

    bool ok = false;
    if (benchmark == QLatin1String("read")) {
        QList<uint8_t> models;
        // One model when --model gives its numeric code (text that is no number becomes 0),
        // otherwise every type allDeviceTypes lists.
        if (parser.isSet(modelOption))
            models << uint8_t(parser.value(modelOption).toUInt());
        else
            for (EDeviceType type : allDeviceTypes())
                models << type;
        ok = ReadBench(parser.value(repeatOption).toInt()).run(models);
    } else if (benchmark == QLatin1String("overhead")) {
        // The overhead, whole-firmware and idle runs use RXC; only the chunked upload uses WQ,
        // paced at 9600 baud.
        ok = OverheadBench(RXC, parser.value(requestsOption).toInt()).run();
    } else if (benchmark == QLatin1String("firmware-whole")) {
        // 1 << 20 bytes by default; baud 0 leaves the line unpaced, so FirmwareBench prints no
        // wire-floor figures for this run.
        const int size = parser.isSet(sizeOption) ? parser.value(sizeOption).toInt() : 1 << 20;
        ok = FirmwareBench(RXC, 0, size).run();
    } else if (benchmark == QLatin1String("firmware-chunked")) {
        // 64 << 10 is 65 536 bytes by default.
        const int size = parser.isSet(sizeOption) ? parser.value(sizeOption).toInt() : 64 << 10;
        ok = FirmwareBench(WQ, 9600, size).run();
    } else if (benchmark == QLatin1String("idle")) {
        ok = IdleBench(RXC, parser.value(secondsOption).toInt()).run();
    } else {
        return usage();
    }
    // Any benchmark that returns false gets a note naming it and exit code 1.
    if (!ok)
        Figures::note(QStringLiteral("%1: the benchmark did not complete").arg(benchmark));
    return ok ? 0 : 1;
}
