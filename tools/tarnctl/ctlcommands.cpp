/*
 * Implements each tarnctl subcommand as a run function that returns the process exit status.
 * Device-backed runs follow one order: prepare() resets the shared timings, settings image and
 * defaults, a CtlSession gets the port and model, and the work handed to session.run connects
 * slots to the DeviceExchanger before it sends the request, so no signal goes unheard. The run
 * ends when a slot or wait callback calls session.finish with a Ctl status. Input checks, and the
 * file-only paths of diff and json, return before any session exists. State is shared through
 * globals such as currentDeviceType and settingsImage.
 */
#include "ctlcommands.h"

#include "commandnames.h"
#include "ctlsession.h"
#include "firmwarefile.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "settingdisplay.h"
#include "settingsdiff.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingsjson.h"
#include "settingswriter.h"
#include "statelists.h"
#include "statevalues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

void applyOptions(CtlSession& session, const CtlOptions& options)
{
    session.setPort(options.port);
    session.setModel(options.model);
}

void prepare(const CtlOptions& options)
{
    // Only positive timeouts replace the current values; one firmware timeout sets both the
    // bootloader greeting wait and the firmware silence limit.
    if (options.commandTimeout > 0)
        linkTimings().commandTimeout = options.commandTimeout;
    if (options.firmwareTimeout > 0) {
        linkTimings().bootloaderGreeting = options.firmwareTimeout;
        linkTimings().firmwareSilence = options.firmwareTimeout;
    }
    // Each run starts from an empty settings image filled with defaults, so nothing from an
    // earlier run carries over.
    clearSettingsImage();
    applySettingDefaults();
}

// Reads a settings file for write and json; prints why when it cannot be used at all.
std::optional<SettingsFile::Contents> readSettingsFile(const FilePath& file, QTextStream& err)
{
    const SettingsFile::Contents contents = SettingsFile::readFile(file);
    if (contents.status != SettingsFile::Status::Ok) {
        err << SettingsFile::message(contents, file) << Qt::endl;
        return std::nullopt;
    }
    return contents;
}

void listProblems(const QList<SettingsFile::RecordProblem>& problems, uint8_t model,
                  QTextStream& err)
{
    for (const SettingsFile::RecordProblem& problem : problems)
        err << "  " << SettingsFile::describe(problem, model) << Qt::endl;
}

// The settings a file holds; what it holds that cannot be compared is told on standard error.
std::optional<SettingValues> settingsOfFile(const FilePath& file, QTextStream& err)
{
    const std::optional<SettingsFile::Contents> contents = readSettingsFile(file, err);
    if (!contents)
        return std::nullopt;
    // Problem records are only reported; the values are still built from the block for the file's
    // own model.
    const QList<SettingsFile::RecordProblem> problems =
        SettingsFile::inspect(*contents, contents->model);
    if (!problems.isEmpty()) {
        err << "Left out " << problems.size() << " record(s) of " << file.displayName() << ':'
            << Qt::endl;
        listProblems(problems, contents->model, err);
    }
    return SettingValues::fromRecords(contents->model, contents->block);
}

QString labels(const QList<const SettingInfo*>& settings)
{
    QStringList names;
    for (const SettingInfo* setting : settings)
        names.append(setting->displayLabel());
    return names.join(QStringLiteral(", "));
}

// One line per differing setting (ID, label, first value, second value; tab-separated), or a
// JSON array of objects with the keys id, label, a and b. Settings only one side holds are
// named on standard error. Returns the exit status: equal or differ.
int printComparison(const SettingValues& a, const QString& nameA, const SettingValues& b,
                    const QString& nameB, const DiffRequest& request,
                    SettingDisplay::Secrets secrets, QTextStream& out, QTextStream& err)
{
    // Files of different models are still compared, on the settings both hold; the rest is only
    // named on standard error and never appears in the output lines.
    const SettingsComparison comparison = compareSettings(a, b);
    if (a.model() != b.model())
        err << nameA << " holds settings of " << deviceNameOrCode(a.model()) << " (" << a.model()
            << "), " << nameB << " of " << deviceNameOrCode(b.model()) << " (" << b.model()
            << "): only the settings both have are compared." << Qt::endl;
    if (!comparison.onlyInA.isEmpty())
        err << "Only in " << nameA << ", not compared: " << labels(comparison.onlyInA) << Qt::endl;
    if (!comparison.onlyInB.isEmpty())
        err << "Only in " << nameB << ", not compared: " << labels(comparison.onlyInB) << Qt::endl;

    QJsonArray array;
    for (const SettingDifference& difference : comparison.differences) {
        const SettingDisplay::Difference shown =
            SettingDisplay::difference(*difference.setting, difference.a, difference.b, secrets);
        // In JSON mode the array is printed once at the end, even when empty; in text mode each
        // line is written as it is found.
        if (request.json)
            array.append(QJsonObject{{"id", difference.setting->id},
                                     {"label", difference.setting->displayLabel()},
                                     {"a", shown.a},
                                     {"b", shown.b}});
        else
            out << difference.setting->id << '\t' << difference.setting->displayLabel() << '\t'
                << shown.a << '\t' << shown.b << Qt::endl;
    }
    if (request.json)
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    out.flush();
    return comparison.equal() ? CtlOk : CtlDiffer;
}

// Prints what a settings write came to and returns its exit status.
int writeOutcome(const SettingsWriter& writer, SettingsWriter::Outcome outcome, QTextStream& out,
                 QTextStream& err)
{
    // Applied prints nothing here, since runWrite prints its line from the applied signal;
    // LinkLost and any unlisted value end as CtlNoDevice.
    switch (outcome) {
    case SettingsWriter::Outcome::Verified:
        out << "Settings written and verified" << Qt::endl;
        return CtlOk;
    case SettingsWriter::Outcome::Applied:
        return CtlOk;
    case SettingsWriter::Outcome::NotTaken:
        err << "The device did not take " << writer.differences().size()
            << " setting(s) (ID, setting, sent, read back):" << Qt::endl;
        for (const SettingDifference& difference : writer.differences()) {
            const SettingDisplay::Difference shown =
                SettingDisplay::difference(*difference.setting, difference.a, difference.b);
            err << "  " << difference.setting->id << '\t' << difference.setting->displayLabel()
                << '\t' << shown.a << '\t' << shown.b << Qt::endl;
        }
        return CtlDeviceFailure;
    case SettingsWriter::Outcome::AccessDenied:
        out << DeviceExchanger::tr("Access denied") << Qt::endl;
        return CtlRefused;
    case SettingsWriter::Outcome::Failed:
        out << DeviceExchanger::tr("Error save settings") << Qt::endl;
        return CtlDeviceFailure;
    case SettingsWriter::Outcome::LinkLost:
        break;
    }
    return CtlNoDevice;
}

// A linear scan of the exchanger's queue for any request of this kind.
bool hasPending(DeviceExchanger& link, ERequestKind kind)
{
    for (const ExchangeRequest& request : link.pendingRequests()) {
        if (request.kind == kind)
            return true;
    }
    return false;
}

} // namespace

int runPorts(QTextStream& out)
{
    // A port with USB ids 0x1a and 0x2b that is recognised as the device prints its location, then
    // " 001a:002b device"; a port without USB ids shows " -". No ports at all still gives CtlOk.
    for (const PortCandidate& port : listSerialPorts()) {
        const bool device = isDevicePort(port);
        out << port.systemLocation;
        if (port.hasUsbIdentity)
            out << QStringLiteral(" %1:%2")
                       .arg(port.vendorId, 4, 16, QChar('0'))
                       .arg(port.productId, 4, 16, QChar('0'));
        else
            out << " -";
        if (device)
            out << " device";
        out << Qt::endl;
    }
    return CtlOk;
}

int runIdentify(const CtlOptions& options, QTextStream& out, QTextStream& err)
{
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        out << currentDeviceType << ' ' << deviceSelectorName(currentDeviceType) << Qt::endl;
        session.finish(CtlOk);
    });
}

int runState(const CtlOptions& options, bool json, QTextStream& out, QTextStream& err)
{
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    QMetaObject::Connection printer;
    return session.run([&] {
        // The first poll starts with the connection; print what it brought.
        printer = QObject::connect(&session.link(), &DeviceExchanger::StateLoaded, &session, [&] {
            QObject::disconnect(printer);
            QList<uint16_t> ids;
            // Repeated IDs keep their first place: 5, 9, 5 prints 5, then 9.
            for (uint16_t id : stateIdsFor(currentDeviceType)) {
                if (!ids.contains(id))
                    ids.append(id);
            }
            if (json) {
                // QJsonObject orders its keys by name, so JSON output does not follow the ID order
                // of the text output; IDs without a known setting are left out of both.
                QJsonObject object;
                for (uint16_t id : ids) {
                    if (const SettingInfo* setting = findSetting(id))
                        object.insert(QLatin1String(setting->name), stateValueJson(*setting));
                }
                out << QJsonDocument(object).toJson(QJsonDocument::Indented);
            } else {
                for (uint16_t id : ids) {
                    if (const SettingInfo* setting = findSetting(id))
                        out << id << ' ' << setting->name << ' ' << stateValueText(*setting)
                            << Qt::endl;
                }
            }
            out.flush();
            session.finish(CtlOk);
        });
    });
}

int runRead(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err)
{
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        // A file that cannot be written ends the run with CtlUsageError.
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            const SettingsFile::WriteResult result = SettingsFile::saveCurrentSettings(file);
            if (result.status != SettingsFile::Status::Ok) {
                err << SettingsFile::message(result, file) << Qt::endl;
                session.finish(CtlUsageError);
                return;
            }
            out << "Settings of " << deviceNameOrCode(currentDeviceType) << " saved to "
                << file.displayName() << Qt::endl;
            session.finish(CtlOk);
        });
        session.link().LoadSettings();
    });
}

int runWrite(const CtlOptions& options, const FilePath& file, bool force, bool verify,
             QTextStream& out, QTextStream& err)
{
    prepare(options);
    // The file is read and checked before any session exists, so a bad file fails without touching
    // the device.
    const std::optional<SettingsFile::Contents> contents = readSettingsFile(file, err);
    if (!contents)
        return CtlUsageError;
    // A damaged file is refused before anything is sent; what it holds is judged for the model
    // it was saved from, and again for the device's model once that is known.
    const QList<SettingsFile::RecordProblem> damage =
        SettingsFile::inspect(*contents, contents->model);
    if (!damage.isEmpty() && !force) {
        err << "Not written: " << damage.size() << " record(s) of " << file.displayName()
            << " do not apply cleanly to " << deviceNameOrCode(contents->model) << ':' << Qt::endl;
        listProblems(damage, contents->model, err);
        err << "Use --force to write the records that apply." << Qt::endl;
        return CtlUsageError;
    }
    CtlSession session(out, err);
    applyOptions(session, options);
    SettingsWriter writer(session.link());
    return session.run([&] {
        // The model check has to wait for the device's type; --force skips this check and the
        // damage check alike.
        if (contents->model != currentDeviceType && !force) {
            err << "The settings from the file belong to another device (file: "
                << deviceNameOrCode(contents->model) << " (" << contents->model
                << "), device: " << deviceNameOrCode(currentDeviceType) << " (" << currentDeviceType
                << ")); use --force to write them anyway" << Qt::endl;
            session.finish(CtlUsageError);
            return;
        }
        // Read the device first, so settings the file does not hold keep the device's values.
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            // SettingsLoaded arrives twice when verifying: first for the initial read, then for
            // the writer's read-back, which is handed to the writer.
            if (writer.isReadingBack()) {
                writer.settingsRead();
                return;
            }
            const QList<SettingsFile::RecordProblem> dropped =
                SettingsFile::inspect(*contents, currentDeviceType);
            if (!dropped.isEmpty()) {
                err << "Dropped " << dropped.size() << " record(s) that do not apply to "
                    << deviceNameOrCode(currentDeviceType) << ':' << Qt::endl;
                listProblems(dropped, currentDeviceType, err);
            }
            // The records are laid over the settings just loaded from the device, and the writer
            // sends the result.
            SettingsFile::applySettingsRecords(contents->block);
            writer.start(verify);
        });
        QObject::connect(&writer, &SettingsWriter::applied, &session, [&] {
            out << DeviceExchanger::tr("Device settings applied") << Qt::endl;
        });
        QObject::connect(&writer, &SettingsWriter::finished, &session,
                         [&](SettingsWriter::Outcome outcome) {
                             session.finish(writeOutcome(writer, outcome, out, err));
                         });
        session.link().LoadSettings();
    });
}

int runDiff(const CtlOptions& options, const DiffRequest& request, QTextStream& out,
            QTextStream& err)
{
    prepare(options);
    const std::optional<SettingValues> first = settingsOfFile(request.first, err);
    if (!first)
        return CtlUsageError;
    const auto secrets =
        request.showSecrets ? SettingDisplay::Secrets::Shown : SettingDisplay::Secrets::Masked;
    // With two files the comparison needs no device and no session.
    if (!request.second.isEmpty()) {
        const std::optional<SettingValues> second = settingsOfFile(request.second, err);
        if (!second)
            return CtlUsageError;
        return printComparison(*first, request.first.displayName(), *second,
                               request.second.displayName(), request, secrets, out, err);
    }
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            // The device is side a and the file side b, so the first value column is the device's.
            const SettingValues device = SettingValues::fromImage(settingsImage, currentDeviceType);
            session.finish(printComparison(device, QStringLiteral("the device"), *first,
                                           request.first.displayName(), request, secrets, out,
                                           err));
        });
        session.link().LoadSettings();
    });
}

int runJson(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err)
{
    prepare(options);
    if (!file.isEmpty()) {
        const std::optional<SettingsFile::Contents> contents = readSettingsFile(file, err);
        if (!contents)
            return CtlUsageError;
        const QList<SettingsFile::RecordProblem> dropped =
            SettingsFile::inspect(*contents, contents->model);
        if (!dropped.isEmpty()) {
            err << "Left out " << dropped.size() << " record(s):" << Qt::endl;
            listProblems(dropped, contents->model, err);
        }
        // The file's model becomes currentDeviceType before its records are laid over the defaults
        // that prepare() loaded.
        currentDeviceType = contents->model;
        SettingsFile::applySettingsRecords(contents->block);
        out << getCurrentSettingsJson() << Qt::endl;
        return CtlOk;
    }
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            out << getCurrentSettingsJson() << Qt::endl;
            session.finish(CtlOk);
        });
        session.link().LoadSettings();
    });
}

int runCommand(const CtlOptions& options, const QString& command, QTextStream& out,
               QTextStream& err)
{
    // Parsed before prepare(), so an unknown command fails without opening a session.
    const int code = parseCommand(command);
    if (code < 0) {
        err << "Unknown command: " << command << Qt::endl;
        return CtlUsageError;
    }
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        // Any code from 0 to 255 is cast as it is, including numbers the table does not name.
        session.link().SendCommand(si_cmd_e(code));
        // The device's answer carries nothing; the command is done once its reply removed it.
        session.waitUntil([&] { return !hasPending(session.link(), KindCommand); },
                          [&] {
                              out << "Command " << code << " done" << Qt::endl;
                              session.finish(CtlOk);
                          });
    });
}

int runPassword(const CtlOptions& options, const QString& password, QTextStream& out,
                QTextStream& err)
{
    bool ok = false;
    // Read as hex: "1A2B" gives 6699, while "10000" gives 65536, which is above 0xFFFF and
    // refused.
    const uint value = password.toUInt(&ok, 16);
    if (!ok || value > 0xFFFF) {
        err << "Wrong input" << Qt::endl;
        return CtlUsageError;
    }
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        QObject::connect(&session.link(), &DeviceExchanger::InfoMessage, &session,
                         [&](const QString& text) { out << text << Qt::endl; });
        // correctPin ends the run with CtlOk; ErrorMessage prints its text and ends it with
        // CtlRefused.
        QObject::connect(&session.link(), &DeviceExchanger::correctPin, &session,
                         [&] { session.finish(CtlOk); });
        QObject::connect(&session.link(), &DeviceExchanger::ErrorMessage, &session,
                         [&](const QString& text) {
                             out << text << Qt::endl;
                             session.finish(CtlRefused);
                         });
        session.link().sendPassword(uint16_t(value));
        // An answer that neither grants nor refuses (function not supported) only removes the
        // request from the queue.
        session.waitUntil([&] { return !hasPending(session.link(), KindPassword); },
                          [&] {
                              // correctPin or ErrorMessage may already have finished the session;
                              // only a request that left the queue without either is reported as
                              // unsupported.
                              if (session.finished())
                                  return;
                              out << "Function not supported" << Qt::endl;
                              session.finish(CtlDeviceFailure);
                          });
    });
}

int runFirmware(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err)
{
    const RegularFile::Outcome checked = FirmwareFile::check(file);
    if (!checked.ok()) {
        err << RegularFile::describe(checked, file) << Qt::endl;
        return CtlUsageError;
    }
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    DeviceExchanger& link = session.link();
    QString lastMessage;
    // Starts below any real percent, so the first report is always printed, while repeats of the
    // same value are not.
    int lastPercent = -100;
    // The device drops the link to enter its bootloader and comes back, so disconnects must not
    // end the session.
    session.setExpectDisconnects(true);
    QObject::connect(&link, &DeviceExchanger::FWUpdMessage, &session, [&](const QString& text) {
        lastMessage = text;
        out << text << Qt::endl;
    });
    QObject::connect(&link, &DeviceExchanger::ExchangeError, &session,
                     [&](const QString&) { session.finish(CtlNoDevice); });
    // The end states are found by comparing lastMessage with translated texts, which must match
    // the FWUpdMessage text exactly: -2 always fails, and -1 fails unless the last message was the
    // reconnect notice.
    QObject::connect(&link, &DeviceExchanger::FWUpdPercent, &session, [&](int percent) {
        if (percent >= 0 && percent != lastPercent)
            out << percent << '%' << Qt::endl;
        lastPercent = percent;
        // A progress report can reach 100 before the bootloader's final word; only the
        // final state (which closes the link) ends the upload.
        if (percent == 100 &&
            lastMessage == DeviceExchanger::tr("Frimware uploading done, device disconnected"))
            session.finish(CtlOk);
        else if (percent == -2)
            session.finish(CtlDeviceFailure);
        else if (percent == -1 && lastMessage != DeviceExchanger::tr("Device reconnected"))
            session.finish(CtlDeviceFailure);
    });
    // Set before the search: a device already waiting in its bootloader greets instead of
    // identifying itself, and the upload starts right away.
    link.setFirmwarePath(file);
    // The update command starts the switch to the bootloader; from there the percent slot decides
    // the outcome.
    return session.run([&] { link.SendCommand(SI_CMD_FW_UPDATE); });
}
