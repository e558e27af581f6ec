#include "ctlcommands.h"

#include "commandnames.h"
#include "ctlsession.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingsjson.h"
#include "statelists.h"
#include "statevalues.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void applyOptions(CtlSession& session, const CtlOptions& options)
{
    session.setPort(options.port);
    session.setModel(options.model);
}

void prepare(const CtlOptions& options)
{
    if (options.commandTimeout > 0)
        linkTimings().commandTimeout = options.commandTimeout;
    clearSettingsImage();
    applySettingDefaults();
}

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
            for (uint16_t id : stateIdsFor(currentDeviceType)) {
                if (!ids.contains(id))
                    ids.append(id);
            }
            if (json) {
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

int runRead(const CtlOptions& options, const QString& file, QTextStream& out, QTextStream& err)
{
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            const SettingsFile::Status result = SettingsFile::saveCurrentSettings(file);
            if (result != SettingsFile::Status::Ok) {
                err << SettingsFile::statusMessage(result) << Qt::endl;
                session.finish(CtlUsageError);
                return;
            }
            out << "Settings of " << deviceSelectorName(currentDeviceType) << " saved to " << file
                << Qt::endl;
            session.finish(CtlOk);
        });
        session.link().LoadSettings();
    });
}

int runWrite(const CtlOptions& options, const QString& file, bool force, QTextStream& out,
             QTextStream& err)
{
    prepare(options);
    const SettingsFile::Contents contents = SettingsFile::readFile(file);
    if (contents.status != SettingsFile::Status::Ok) {
        err << SettingsFile::statusMessage(contents.status) << Qt::endl;
        return CtlUsageError;
    }
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
        if (contents.model != currentDeviceType && !force) {
            err << "The settings from the file belong to another device (file: "
                << deviceSelectorName(contents.model) << " (" << contents.model
                << "), device: " << deviceSelectorName(currentDeviceType) << " ("
                << currentDeviceType << ")); use --force to write them anyway" << Qt::endl;
            session.finish(CtlUsageError);
            return;
        }
        // Read the device first, so settings the file does not hold keep the device's values.
        QObject::connect(&session.link(), &DeviceExchanger::SettingsLoaded, &session, [&] {
            SettingsFile::applySettingsRecords(contents.block);
            session.link().SaveSettings();
        });
        QObject::connect(&session.link(), &DeviceExchanger::InfoMessage, &session,
                         [&](const QString& text) {
                             if (text == DeviceExchanger::tr("Device settings applied")) {
                                 out << text << Qt::endl;
                                 session.finish(CtlOk);
                             }
                         });
        QObject::connect(
            &session.link(), &DeviceExchanger::ErrorMessage, &session, [&](const QString& text) {
                out << text << Qt::endl;
                session.finish(text == DeviceExchanger::tr("Access denied") ? CtlRefused
                                                                            : CtlDeviceFailure);
            });
        session.link().LoadSettings();
    });
}

int runJson(const CtlOptions& options, const QString& file, QTextStream& out, QTextStream& err)
{
    prepare(options);
    if (!file.isEmpty()) {
        const SettingsFile::Contents contents = SettingsFile::readFile(file);
        if (contents.status != SettingsFile::Status::Ok) {
            err << SettingsFile::statusMessage(contents.status) << Qt::endl;
            return CtlUsageError;
        }
        currentDeviceType = contents.model;
        SettingsFile::applySettingsRecords(contents.block);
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
    const int code = parseCommand(command);
    if (code < 0) {
        err << "Unknown command: " << command << Qt::endl;
        return CtlUsageError;
    }
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    return session.run([&] {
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
                              if (session.finished())
                                  return;
                              out << "Function not supported" << Qt::endl;
                              session.finish(CtlDeviceFailure);
                          });
    });
}

int runFirmware(const CtlOptions& options, const QString& file, QTextStream& out, QTextStream& err)
{
    QFile firmware(file);
    if (!firmware.open(QIODevice::ReadOnly)) {
        err << "Can't open file" << Qt::endl;
        return CtlUsageError;
    }
    firmware.close();
    prepare(options);
    CtlSession session(out, err);
    applyOptions(session, options);
    QString lastMessage;
    int lastPercent = -100;
    return session.run([&] {
        DeviceExchanger& link = session.link();
        session.setExpectDisconnects(true);
        QObject::connect(&link, &DeviceExchanger::FWUpdMessage, &session, [&](const QString& text) {
            lastMessage = text;
            out << text << Qt::endl;
        });
        QObject::connect(&link, &DeviceExchanger::ExchangeError, &session,
                         [&](const QString&) { session.finish(CtlNoDevice); });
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
        link.SetFirmwareFilename(QFileInfo(file).absoluteFilePath());
        link.SendCommand(SI_CMD_FW_UPDATE);
    });
}
