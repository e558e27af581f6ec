/*
 * Keeps a growing, longest-first list of secret forms under one mutex and applies it after the
 * key-name regex pass. addSecret feeds the list directly; refresh() pulls more values from the
 * optional source, at most once per refreshMs and only on the source's thread.
 */
#include "logmasker.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

void LogMasker::setSecretSource(SecretSource newSource)
{
    QMutexLocker lock(&mutex);
    source = std::move(newSource);
    sourceThread = source ? QThread::currentThread() : nullptr;
}

void LogMasker::addSecret(const QString& value)
{
    if (value.size() < kMinimumSecretLength)
        return;
    QMutexLocker lock(&mutex);
    if (secrets.contains(value))
        return;
    secrets.insert(value);
    // The clear text, and the bytes as packet dumps print them.
    const QByteArray bytes = value.toUtf8();
    // Each secret adds three forms: for "abc" these are "abc", "61 62 63" and "616263".
    for (const QString& form :
         {value, QString::fromLatin1(bytes.toHex(' ')), QString::fromLatin1(bytes.toHex())}) {
        if (!ordered.contains(form))
            ordered.append(form);
    }
    // Sorted again after every insertion, so replace() meets a longer form before any form it
    // contains.
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void LogMasker::refresh()
{
    SecretSource current;
    {
        QMutexLocker lock(&mutex);
        if (!source || sourceThread != QThread::currentThread())
            return;
        // Within refreshMs of the last call, the secrets already known are used as they are.
        if (sinceRefresh.isValid() && sinceRefresh.elapsed() < refreshMs)
            return;
        sinceRefresh.start();
        // The source is copied under the lock and called outside it, because addSecret takes the
        // same non-recursive mutex.
        current = source;
    }
    for (const QString& value : current())
        addSecret(value);
}

QString LogMasker::mask(const QString& line)
{
    refresh();
    QString masked = maskNamedSecrets(line);
    QMutexLocker lock(&mutex);
    for (const QString& secret : qAsConst(ordered))
        masked.replace(secret, QLatin1String(kMask), Qt::CaseSensitive);
    return masked;
}

QString LogMasker::maskNamedSecrets(const QString& text)
{
    // "password", "passwd", "pwd", "secret", "token", also at the end of a name ("mqttPassword"),
    // then ":" or "=", then the value: quoted (as qDebug() prints strings) or up to a space.
    static const QRegularExpression named(
        QStringLiteral(
            R"(((?:password|passwd|pwd|secret|token)\w*\s*[:=]\s*)("[^"]*"|'[^']*'|[^\s"',;]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(named, QStringLiteral("\\1") + QLatin1String(kMask));
    return result;
}
