#include "linklog.h"

Q_LOGGING_CATEGORY(lcLink, "tarn.link")

void linkLog(const char* text)
{
    qCDebug(lcLink).noquote() << text;
}

void linkLog(const char* text, qint64 value)
{
    QString line = QString::fromLatin1(text);
    if (!line.endsWith(QLatin1Char(' ')))
        line += QLatin1Char(' ');
    qCDebug(lcLink).noquote() << line + QString::number(value);
}
