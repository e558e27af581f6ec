#include "runlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtGlobal>

namespace {

const char kPrefix[] = "tarn-configurator-";
const char kSuffix[] = ".log";

RunLog* s_active = nullptr;

} // namespace

QString RunLog::defaultFolder()
{
    // Qt 5 has no location for XDG_STATE_HOME: an unset or relative value means ~/.local/state.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tarn-configurator");
}

RunLog::RunLog(const QString& folder, qint64 maxBytes, int keptRuns)
    : directory(folder), maxBytes(maxBytes)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    // The folder may hold device identities and paths: the user's own.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Named by start time and process, so runs sort by age and two windows open at once each
    // write their own file.
    const QString name =
        QLatin1String(kPrefix) +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) +
        QStringLiteral("-%1").arg(QCoreApplication::applicationPid()) + QLatin1String(kSuffix);
    const QStringList older = runFiles();
    for (int i = keptRuns - 1; i < older.size(); ++i)
        dir.remove(older.at(i));

    file.setFileName(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

RunLog::~RunLog()
{
    if (s_active == this)
        s_active = nullptr;
}

bool RunLog::isOpen() const
{
    QMutexLocker lock(&mutex);
    return file.isOpen();
}

QString RunLog::path() const
{
    return file.fileName();
}

QStringList RunLog::runFiles() const
{
    QStringList names = QDir(directory).entryList(
        {QLatin1String(kPrefix) + QLatin1Char('*') + QLatin1String(kSuffix)}, QDir::Files,
        QDir::Name | QDir::Reversed);
    return names;
}

QStringList RunLog::previousRuns() const
{
    QStringList paths;
    const QString own = QFileInfo(file.fileName()).fileName();
    for (const QString& name : runFiles()) {
        if (name != own)
            paths.append(QDir(directory).filePath(name));
    }
    return paths;
}

void RunLog::write(const QString& line)
{
    QMutexLocker lock(&mutex);
    if (!file.isOpen())
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file.size() + bytes.size() > maxBytes)
        dropOlderHalf();
    file.write(bytes);
    // Every line reaches the disk at once: the last lines before a crash are the useful ones.
    file.flush();
}

void RunLog::dropOlderHalf()
{
    file.close();
    QByteArray kept;
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 keep = maxBytes / 2;
        file.seek(qMax<qint64>(0, file.size() - keep));
        kept = file.readAll();
        file.close();
        // Start at a whole line.
        const int lineEnd = kept.indexOf('\n');
        kept = lineEnd >= 0 ? kept.mid(lineEnd + 1) : QByteArray();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write("[earlier lines of this run dropped: the log keeps the newest part]\n");
    file.write(kept);
}

RunLog* RunLog::active()
{
    return s_active;
}

void RunLog::setActive(RunLog* log)
{
    s_active = log;
}
