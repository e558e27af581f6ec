// tarn-devsim: emulated devices on pseudo-terminals, for working with the configurator without
// hardware: one, or a production line of several from one process.

#include "appconfig.h"
#include "deviceemulator.h"
#include "devicetypes.h"
#include "settingregistry.h"
#include "settingsimage.h"
#include "settingtext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The upper bound checked for --count.
constexpr int kMaxDevices = 64;

// Both ends of a socket pair: the signal handler writes to [1], the notifier on [0] wakes the
// event loop.
int signalPipe[2] = {-1, -1};

// Only write() runs here, as a signal handler must not touch Qt; the byte's value is never looked
// at.
void onSignal(int)
{
    const char byte = 1;
    const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
    (void)ignored;
}

// SIGINT and SIGTERM end the event loop, so the emulator is stopped and its link removed.
bool quitOnSignals(QCoreApplication& app)
{
    // Close-on-exec keeps the pair out of any child process.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        const ssize_t ignored = ::read(signalPipe[0], &byte, 1);
        (void)ignored;
        app.quit();
    });
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Returns 2, which main() hands back as the exit status for every argument or start-up failure.
int fail(const QString& message)
{
    std::fprintf(stderr, "tarn-devsim: %s\n", qPrintable(message));
    return 2;
}

QString knownModels()
{
    QStringList codes;
    for (EDeviceType type : allDeviceTypes())
        codes << QString::number(type);
    return codes.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarn-devsim"));
    QCoreApplication::setApplicationVersion(QLatin1String(appVersion));
    // A pattern set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Emulated Tarn device on a pseudo-terminal."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption modelOption(
        QStringLiteral("model"), QStringLiteral("Device model code (%1).").arg(knownModels()),
        QStringLiteral("CODE"));
    const QCommandLineOption linkOption(
        QStringLiteral("link"),
        QStringLiteral("Make PATH a symbolic link to the port; with --count, PATH0, PATH1, ... to "
                       "the ports of the devices."),
        QStringLiteral("PATH"));
    const QCommandLineOption countOption(
        QStringLiteral("count"),
        QStringLiteral("Run N devices (1 to %1), each with its own IMEI, ICCID and device ID.")
            .arg(kMaxDevices),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption paceOption(
        QStringLiteral("pace"), QStringLiteral("Pace the line at this baud rate (0: unpaced)."),
        QStringLiteral("BAUD"), QStringLiteral("0"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"), QStringLiteral("Access password, hexadecimal (default 00FF)."),
        QStringLiteral("HEX"));
    const QCommandLineOption chattyOption(QStringLiteral("debug-text"),
                                          QStringLiteral("Print a debug line every few seconds."));
    const QCommandLineOption floodOption(
        QStringLiteral("flood"),
        QStringLiteral("Print debug text without line breaks at RATE bytes a second."),
        QStringLiteral("RATE"));
    const QCommandLineOption bootloaderOption(
        QStringLiteral("bootloader"),
        QStringLiteral("Start in the bootloader, as an interrupted upload leaves the device."));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Report VALUE in the state field FIELD (repeatable), e.g. rsrp=-1200, "
                       "batteryVoltage=3100, firmwareVersion=2.0.0; connectionState=3 also keeps "
                       "the modem searching after the registration command."),
        QStringLiteral("FIELD=VALUE"));
    parser.addOptions({modelOption, linkOption, countOption, paceOption, passwordOption,
                       chattyOption, floodOption, bootloaderOption, stateOption});
    parser.process(app);

    // A code above 255 would wrap in the uint8_t cast and could match a known model, hence the
    // separate range check.
    bool ok = false;
    const uint model = parser.value(modelOption).toUInt(&ok);
    if (!parser.isSet(modelOption) || !ok || !isKnownDeviceType(uint8_t(model)) || model > 255)
        return fail(QStringLiteral("--model must be one of %1").arg(knownModels()));
    const int baud = parser.value(paceOption).toInt(&ok);
    if (!ok || baud < 0)
        return fail(QStringLiteral("--pace needs a baud rate"));

    const int count = parser.value(countOption).toInt(&ok);
    if (!ok || count < 1 || count > kMaxDevices)
        return fail(QStringLiteral("--count must be 1 to %1").arg(kMaxDevices));
    // -1 means the option was not given and each device keeps its own default password.
    int password = -1;
    if (parser.isSet(passwordOption)) {
        const uint value = parser.value(passwordOption).toUInt(&ok, 16);
        if (!ok || value > 0xFFFF)
            return fail(QStringLiteral("--password needs up to four hexadecimal digits"));
        password = int(value);
    }
    // -1 means not given; 0 is accepted and passed on, switching the output off.
    int floodRate = -1;
    if (parser.isSet(floodOption)) {
        floodRate = parser.value(floodOption).toInt(&ok);
        if (!ok || floodRate < 0 || floodRate > 1000000)
            return fail(QStringLiteral("--flood needs a rate of 0 to 1000000 bytes a second"));
    }
    QList<QPair<const SettingInfo*, QByteArray>> states;
    for (const QString& assignment : parser.values(stateOption)) {
        // The name must be non-empty and name a field of the state group; a bare name or "=5" is
        // rejected. The text after '=' is parsed by the field's own rules into its stored bytes,
        // e.g. rsrp=-1200.
        const int equals = assignment.indexOf(QLatin1Char('='));
        const SettingInfo* field =
            equals > 0 ? findSettingByName(assignment.left(equals)) : nullptr;
        if (!field || field->group != StateGroup)
            return fail(QStringLiteral("--state %1: no state field of that name").arg(assignment));
        const SettingText::Value value = SettingText::parse(*field, assignment.mid(equals + 1));
        if (!value.ok())
            return fail(QStringLiteral("--state %1: %2").arg(assignment, value.error));
        states.append({field, value.bytes});
    }
    if (!quitOnSignals(app))
        return fail(QStringLiteral("cannot install the signal handlers"));

    // With --count the link is a prefix, numbered per device.
    const bool line = parser.isSet(countOption);
    std::vector<std::unique_ptr<DeviceEmulator>> devices;
    for (int index = 0; index < count; ++index) {
        auto device = std::make_unique<DeviceEmulator>(uint8_t(model));
        // Index 0 keeps the emulator's own identity; every later index gets its own IMEI, ICCID
        // and device ID.
        device->setLineIndex(index);
        if (password >= 0)
            device->setAccessPassword(uint16_t(password));
        device->setPaceBaud(baud);
        device->setPeriodicDebugText(parser.isSet(chattyOption));
        for (const auto& state : qAsConst(states)) {
            device->setValue(state.first->id, state.second);
            // The first byte of the parsed value is used as the state the modem reaches on the
            // registration command, so 3 keeps it searching.
            if (state.first->id == SettingId::connectionState)
                device->setNetworkAfterRegistration(uint8_t(state.second.at(0)));
        }
        if (floodRate >= 0)
            device->setChattyOutput(floodRate);
        // On a failure part way, the devices already started are destroyed with the vector as
        // main() returns.
        if (!device->start())
            return fail(QStringLiteral("cannot open a pseudo-terminal"));
        // enterBootloader() must come after start().
        if (parser.isSet(bootloaderOption))
            device->enterBootloader();
        devices.push_back(std::move(device));
    }

    std::printf("Emulated device%s: %s (model %u)\n", count > 1 ? "s" : "",
                qPrintable(deviceInfoName(uint8_t(model))), model);
    // The port, or link, of device 0 is what the connect hint names.
    QString connectPort;
    for (int index = 0; index < count; ++index) {
        DeviceEmulator& device = *devices[size_t(index)];
        QString port = device.slavePath();
        if (parser.isSet(linkOption)) {
            const QString link =
                parser.value(linkOption) + (line ? QString::number(index) : QString());
            if (!device.createLink(link))
                return fail(QStringLiteral("cannot create the link %1").arg(link));
            port = link;
        }
        if (count > 1)
            std::printf("Device %d: IMEI %s\n", index, device.value(SettingId::imei).constData());
        std::printf("Port: %s\n", qPrintable(device.slavePath()));
        if (parser.isSet(linkOption))
            std::printf("Link: %s -> %s\n", qPrintable(port), qPrintable(device.slavePath()));
        if (index == 0)
            connectPort = port;
    }
    // Every device got the same password, so the first one's stands for all.
    std::printf("Access password: %s\n", qPrintable(devices.front()->accessPassword()));
    std::printf("Connect with: tarnctl --port %s identify\n", qPrintable(connectPort));
    std::printf("Stop with Ctrl+C.\n");
    std::fflush(stdout);

    // Runs until quitOnSignals() quits the loop on SIGINT or SIGTERM.
    const int result = app.exec();
    for (const auto& device : devices)
        device->stop();
    std::printf("Stopped.\n");
    return result;
}
