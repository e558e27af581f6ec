/*
 * Implements the `label` command. It checks the options, reads and parses a JSON label template,
 * and takes the device identity either from one state read on a port or from the journal's latest
 * usable record of an IMEI. It then renders the label to a PNG or PDF file or sends it to a
 * printer, records the attempt in the journal (spooled locally if the server is not reached), and
 * returns a CtlExit status: CtlDeviceFailure when rendering or printing failed.
 */
#include "labelcommand.h"

#include "ctlsession.h"
#include "devicetypes.h"
#include "journal.h"
#include "journalstore.h"
#include "labelprinter.h"
#include "labelrenderer.h"
#include "linktimings.h"
#include "productionarguments.h"
#include "settingsimage.h"

#include <QFileInfo>
#include <QSysInfo>

namespace {

// A label template is a page of JSON.
constexpr qint64 kMaximumTemplateSize = 1024 * 1024;

// The identity of the device on the port, from one state read.
int readDevice(const CtlOptions& options, const QString& port, DeviceIdentity* identity,
               QTextStream& out, QTextStream& err)
{
    // A timeout given on the command line is written into the shared link timings before the
    // session starts.
    if (options.commandTimeout > 0)
        linkTimings().commandTimeout = options.commandTimeout;
    // The global settings image is cleared and reset to defaults, so the identity comes from this
    // read and not from values left over from earlier.
    clearSettingsImage();
    applySettingDefaults();
    CtlSession session(out, err);
    session.setPort(port);
    session.setModel(options.model);
    // The handle lives outside the lambda so the handler can disconnect itself; capturing by
    // reference holds because run() does not return until the session has finished.
    QMetaObject::Connection reader;
    return session.run([&] {
        // The first poll starts with the connection.
        reader = QObject::connect(&session.link(), &DeviceExchanger::StateLoaded, &session, [&] {
            // Disconnecting first means a later poll, before the loop stops, cannot overwrite the
            // identity.
            QObject::disconnect(reader);
            *identity = DeviceIdentity::fromImage(settingsImage, currentDeviceType);
            session.finish(CtlOk);
        });
    });
}

// The identity the journal's latest record of the IMEI tells.
bool journalledDevice(const JournalLocation& location, const QString& imei,
                      DeviceIdentity* identity, QTextStream& err)
{
    QString error;
    const auto store = JournalStore::open(location, journalPassword(location), &error);
    if (!store) {
        err << "Journal " << location.displayName() << ": " << error << Qt::endl;
        return false;
    }
    JournalFilter filter;
    filter.imei = imei;
    const QList<JournalRecord> records = store->records(filter, &error);
    // Scans from the end of the list and takes the first record with a nonzero model: for [A
    // (model 3), B (model 0)] the result is A.
    for (int i = records.size() - 1; i >= 0; --i) {
        const JournalRecord& record = records.at(i);
        if (record.model == 0)
            continue;
        identity->model = record.model;
        identity->imei = record.imei;
        identity->iccid = record.iccid;
        identity->deviceId = record.deviceId;
        // The firmware recorded after that operation is the one the device should now run.
        identity->firmwareVersion = record.firmwareAfter;
        return true;
    }
    // A read error, if there was one, is added in parentheses to the message.
    err << "The journal " << location.displayName() << " has no record of IMEI " << imei
        << (error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error)) << Qt::endl;
    return false;
}

} // namespace

int runLabel(const CtlOptions& options, QList<QByteArray> rawArgs, QTextStream& out,
             QTextStream& err)
{
    ProductionArguments args(std::move(rawArgs));
    QString problem;
    const FilePath templatePath = FilePath::fromNative(args.value("--template", &problem));
    QString port = args.text("--port", &problem);
    // --port given after the command wins over the global option.
    if (port.isEmpty())
        port = options.port;
    const QString imei = args.text("--imei", &problem);
    LabelPrinterSettings settings;
    settings.printer = args.text("--printer", &problem);
    const QString output = args.text("-o", &problem);
    const QString dpiText = args.text("--dpi", &problem);
    const QString copiesText = args.text("--copies", &problem);
    const QString journalText = args.text("--journal", &problem);
    QString station = args.text("--station", &problem);
    const QString operatorName = args.text("--operator", &problem);
    if (problem.isEmpty() && !args.rest().isEmpty())
        problem = QStringLiteral("Unknown arguments: %1").arg(args.restText());
    if (problem.isEmpty() && templatePath.isEmpty())
        problem = QStringLiteral("--template FILE is needed");
    // Exactly one source must be named: equal emptiness means both or neither were given.
    if (problem.isEmpty() && port.isEmpty() == imei.isEmpty())
        problem = QStringLiteral("Name the device with --port PATH or --imei IMEI");
    if (problem.isEmpty() && !settings.printer.isEmpty() && !output.isEmpty())
        problem = QStringLiteral("--printer prints, -o writes a file; not both");
    // The suffix is lower-cased, so "tag.PNG" counts as png.
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (problem.isEmpty() && !output.isEmpty() && suffix != "pdf" && suffix != "png")
        problem = QStringLiteral("-o takes a .pdf or .png file");
    // One ok flag serves both numbers; with no --dpi it stays true and the default dpi is
    // range-checked, and a bad dpi has already set the problem before copies can reset ok.
    bool ok = true;
    if (!dpiText.isEmpty())
        settings.dpi = dpiText.toInt(&ok);
    if (problem.isEmpty() && (!ok || settings.dpi < 72 || settings.dpi > 2400))
        problem = QStringLiteral("--dpi must be 72 to 2400");
    if (!copiesText.isEmpty())
        settings.copies = copiesText.toInt(&ok);
    if (problem.isEmpty() && (!ok || settings.copies < 1 || settings.copies > 100))
        problem = QStringLiteral("--copies must be 1 to 100");
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return CtlUsageError;
    }

    // Templates larger than 1 MiB are refused when the file is read.
    const RegularFile::ReadResult file = RegularFile::read(templatePath, kMaximumTemplateSize);
    if (!file.ok()) {
        err << RegularFile::describe(file, templatePath) << Qt::endl;
        return CtlUsageError;
    }
    QStringList problems;
    const LabelTemplate label = LabelTemplate::parse(file.bytes, &problems);
    // Only the file name is used in messages and in the journal record, not the full path.
    const QString templateName = QFileInfo(templatePath.displayName()).fileName();
    if (!problems.isEmpty()) {
        for (const QString& line : qAsConst(problems))
            err << templateName << ": " << line << Qt::endl;
        return CtlUsageError;
    }
    JournalLocation location;
    if (!readJournalLocation(journalText, &location, err))
        return CtlUsageError;

    LabelData data;
    if (!imei.isEmpty()) {
        if (!journalledDevice(location, imei, &data.identity, err))
            return CtlUsageError;
    } else {
        // A failed device read passes its own status on, such as CtlNoDevice.
        const int status = readDevice(options, port, &data.identity, out, err);
        if (status != CtlOk)
            return status;
    }
    data.date = QDate::currentDate();
    // With no --station, the machine's host name identifies the station.
    data.station = station.isEmpty() ? QSysInfo::machineHostName() : station;
    data.operatorName = operatorName;

    JournalRecord record = JournalRecord::begin(QLatin1String(JournalKind::kLabelPrint));
    record.model = data.identity.model;
    record.imei = data.identity.imei;
    record.iccid = data.identity.iccid;
    record.deviceId = data.identity.deviceId;
    // Printing a label does not touch the firmware, so the before and after versions are the same.
    record.firmwareBefore = record.firmwareAfter = data.identity.firmwareVersion;
    record.station = data.station;
    record.operatorName = operatorName;
    record.details.insert(QStringLiteral("template"), templateName);
    record.details.insert(QStringLiteral("dpi"), settings.dpi);
    QString error;
    // The output is chosen by suffix; with no -o the suffix is empty, so the label goes to the
    // printer.
    if (suffix == "png") {
        record.details.insert(QStringLiteral("file"), output);
        if (!LabelRenderer::image(label, data, settings.dpi).save(output, "PNG"))
            error = QStringLiteral("cannot write %1").arg(output);
    } else if (suffix == "pdf") {
        record.details.insert(QStringLiteral("file"), output);
        error = LabelRenderer::writePdf(label, data, settings.dpi, output);
    } else {
        record.details.insert(QStringLiteral("printer"), settings.printer.isEmpty()
                                                             ? QStringLiteral("(default)")
                                                             : settings.printer);
        record.details.insert(QStringLiteral("copies"), settings.copies);
        error = LabelPrinter::print(label, data, settings);
    }
    record.endedAt = QDateTime::currentDateTimeUtc();
    record.result = error.isEmpty() ? JournalOutcome::Succeeded : JournalOutcome::Failed;
    record.error = error;

    // The record is journalled whether the label succeeded or failed; journal.finish() reports how
    // many records it had to spool.
    Journal journal(location, journalPassword(location));
    journal.add(record);
    const SpoolResult spool = journal.finish();
    if (spool.pending > 0)
        err << "The record waits in the local spool for " << location.displayName() << Qt::endl;
    // The failure is returned only after it has been journalled, so the record exists either way.
    if (!error.isEmpty()) {
        err << "Label for " << data.identity.imei << ": " << error << Qt::endl;
        return CtlDeviceFailure;
    }
    out << "Label for " << deviceInfoName(data.identity.model) << " IMEI " << data.identity.imei
        << (output.isEmpty() ? QStringLiteral(" printed") : QStringLiteral(" written to ") + output)
        << Qt::endl;
    return CtlOk;
}
