/*
 * Assembles the support report as plain text from sections in a fixed order, each a block of lines
 * under a "== title ==" heading. Most sections query the live system: the user and groups, the
 * udev rule files, the serial ports with their access and owner, and the configuration file.
 * Window facts and the activity log come in through Inputs as they are. Log tails are cut to whole
 * lines, and build() passes the finished text through one LogMasker, so every listed secret is
 * masked across all sections at once.
 */
#include "diagnosticreport.h"

#include "appconfig.h"
#include "logmasker.h"
#include "portdiscovery.h"
#include "runlog.h"
#include "settingssaver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QVariant>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the package puts its udev rule, and where a local copy may live.
const char* const kUdevRules[] = {
    "/lib/udev/rules.d/70-tarn-configurator.rules",
    "/usr/lib/udev/rules.d/70-tarn-configurator.rules",
    "/etc/udev/rules.d/70-tarn-configurator.rules",
};

QString heading(const QString& title)
{
    // The leading line end keeps a heading apart from the previous section, which ends with its
    // own line end.
    return QStringLiteral("\n== %1 ==\n").arg(title);
}

QString groupName(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    // Falls back to the numeric gid when the group database has no entry, so a group is never
    // printed empty.
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// "eng (uid 1000), groups eng dialout plugdev": who opens the ports.
QString userAndGroups()
{
    const passwd* user = ::getpwuid(::geteuid());
    QStringList groups{groupName(::getegid())};
    // With size 0, getgroups only returns the count. qMax keeps a -1 failure from sizing the
    // vector below zero, and if the second call returns a different count, only the effective
    // group is listed.
    const int count = ::getgroups(0, nullptr);
    QVector<gid_t> ids(qMax(count, 0));
    if (count > 0 && ::getgroups(count, ids.data()) == count) {
        for (gid_t gid : ids)
            groups << groupName(gid);
    }
    // The effective group may also be a supplementary one; it is listed once.
    groups.removeDuplicates();
    return QStringLiteral("%1 (uid %2), groups %3")
        .arg(user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("?"))
        .arg(::geteuid())
        .arg(groups.join(QLatin1Char(' ')));
}

// "rw", "r-" ... as this process may open the file (its effective user and groups).
QString accessOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // AT_EACCESS checks with the effective user and groups, as this process would open the port,
    // not with its real ids.
    const bool read = ::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) == 0;
    const bool write = ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
    return QString(QLatin1Char(read ? 'r' : '-')) + QLatin1Char(write ? 'w' : '-');
}

QString ownerOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    // Permission bits only, as four zero-padded octal digits: mode 0660 prints "0660". A failed
    // stat reports "missing".
    return QStringLiteral("uid %1, group %2, mode %3")
        .arg(info.st_uid)
        .arg(groupName(info.st_gid))
        .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

QString valueText(const QVariant& value)
{
    // Byte array values are summarised by their size, so no binary data enters the text.
    if (value.type() == QVariant::ByteArray)
        return QStringLiteral("(%1 bytes)").arg(value.toByteArray().size());
    return value.toString();
}

} // namespace

QString DiagnosticReport::programSection(const QString& programName)
{
    QStringList lines;
    lines << QStringLiteral("%1 %2").arg(programName, QLatin1String(appVersion));
    lines << QStringLiteral("Qt %1 (built with %2)")
                 .arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR));
    lines
        << QStringLiteral("Report made %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DiagnosticReport::systemSection()
{
    QStringList lines;
    lines << QStringLiteral("System: %1").arg(QSysInfo::prettyProductName());
    lines << QStringLiteral("Kernel: %1 %2, %3")
                 .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                      QSysInfo::currentCpuArchitecture());
    lines << QStringLiteral("Locale: %1").arg(QLocale::system().name());
    lines << QStringLiteral("User: %1").arg(userAndGroups());
    QStringList rules;
    for (const char* rule : kUdevRules) {
        if (QFileInfo::exists(QLatin1String(rule)))
            rules << QLatin1String(rule);
    }
    lines << QStringLiteral("Device access rule: %1")
                 .arg(rules.isEmpty() ? QStringLiteral("not installed") : rules.join(", "));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DiagnosticReport::portsSection()
{
    QStringList lines;
    for (const PortCandidate& port : listSerialPorts()) {
        // USB ids print as four-digit lowercase hex, vendor then product: ids 0x12 and 0x3 give
        // "0012:0003".
        const QString identity = port.hasUsbIdentity
                                     ? QStringLiteral("%1:%2")
                                           .arg(port.vendorId, 4, 16, QLatin1Char('0'))
                                           .arg(port.productId, 4, 16, QLatin1Char('0'))
                                     : QStringLiteral("no USB identity");
        lines << QStringLiteral("%1  %2%3  access %4 (%5)")
                     .arg(port.systemLocation, identity,
                          isDevicePort(port) ? QStringLiteral(" [device]") : QString(),
                          accessOf(port.systemLocation), ownerOf(port.systemLocation));
    }
    if (lines.isEmpty())
        lines << QStringLiteral("no serial ports");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DiagnosticReport::configSection(const QString& configPath)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(configPath).absoluteFilePath());
    // Three outcomes: a missing file, a file SettingsSaver rejects, or a header line followed by
    // one masked "key = value" line per key.
    if (!QFileInfo::exists(configPath))
        return QStringLiteral("%1: not present\n").arg(shown);
    SettingsSaver config;
    if (!config.load(configPath))
        return QStringLiteral("%1: could not be read (damaged or foreign)\n").arg(shown);
    QString text = QStringLiteral("%1:\n").arg(shown);
    for (const QString& key : config.keys()) {
        QVariant value;
        config.getValue(key, value);
        // The key rule of the log masker decides what is a secret here too.
        text += LogMasker::maskNamedSecrets(key + QStringLiteral(" = ") + valueText(value)) +
                QLatin1Char('\n');
    }
    return text;
}

QString DiagnosticReport::fileTail(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(cannot be read: %1)\n").arg(file.errorString());
    QByteArray bytes;
    QString note;
    if (file.size() > maxBytes) {
        // Reads only the last maxBytes, then drops everything up to the first line end so the text
        // starts on a whole line. With no line end, indexOf gives -1 and the +1 keeps everything.
        file.seek(file.size() - maxBytes);
        bytes = file.read(maxBytes);
        bytes = bytes.mid(bytes.indexOf('\n') + 1);
        // Integer division: the 256 KiB limit of earlier runs (262144 bytes) prints "256".
        note = QStringLiteral("(only the last %1 KiB)\n").arg(maxBytes / 1024);
    } else {
        bytes = file.readAll();
    }
    return note + QString::fromUtf8(bytes);
}

QString DiagnosticReport::build(const Inputs& inputs)
{
    QString report = QStringLiteral("Tarn configurator diagnostic report\n");
    report += heading(QStringLiteral("Program")) + programSection(inputs.programName);
    report += heading(QStringLiteral("System")) + systemSection();
    report += heading(QStringLiteral("Serial ports")) + portsSection();
    report += heading(QStringLiteral("Window"));
    for (const QString& fact : inputs.windowFacts)
        report += fact + QLatin1Char('\n');
    report += heading(QStringLiteral("Activity log")) + inputs.activityLog;
    report +=
        heading(QStringLiteral("Application configuration")) + configSection(inputs.configPath);
    // An empty currentLog leaves this section out.
    if (!inputs.currentLog.isEmpty()) {
        report += heading(QStringLiteral("Log of this run: %1").arg(inputs.currentLog)) +
                  fileTail(inputs.currentLog, RunLog::kMaxBytes);
    }
    // Earlier runs are cut to kPreviousRunBytes, and this run's log to the run log's own size
    // limit.
    for (const QString& path : inputs.previousLogs) {
        report += heading(QStringLiteral("Log of an earlier run: %1").arg(path)) +
                  fileTail(path, kPreviousRunBytes);
    }
    // Last line of defence: a secret the window knows never leaves in the report.
    LogMasker masker;
    // Masking runs last over the whole text, so window facts, the activity log and the log tails
    // are covered too; mask() also applies the key rule again.
    for (const QString& secret : inputs.secrets)
        masker.addSecret(secret);
    return masker.mask(report);
}
