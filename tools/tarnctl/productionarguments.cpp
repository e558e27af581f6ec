/*
 * Takes named options out of a production command's argument list. Each lookup removes what it
 * used, so after all lookups the list holds only words that no lookup claimed. Also turns the
 * --journal text into a JournalLocation and fetches a server journal's password.
 */
#include "productionarguments.h"

#include "journalpassword.h"

#include <QStringList>

bool ProductionArguments::flag(const char* name)
{
    return m_args.removeAll(QByteArray(name)) > 0;
}

QList<QByteArray> ProductionArguments::values(const char* name, QString* problem)
{
    QList<QByteArray> found;
    for (int i = 0; i < m_args.size();) {
        if (m_args.at(i) != name) {
            ++i;
            continue;
        }
        // An option name at the end has no value. It is reported and removed, and the loop goes on
        // at the same index.
        if (i + 1 >= m_args.size()) {
            *problem = QStringLiteral("Missing value for %1").arg(QLatin1String(name));
            m_args.removeAt(i);
            continue;
        }
        found.append(m_args.at(i + 1));
        // Both removals use index i: the first drops the name, the second the value that moved
        // into its place. For example, [--port a --port b x] gives [a, b] and leaves [x].
        m_args.removeAt(i);
        m_args.removeAt(i);
    }
    return found;
}

QByteArray ProductionArguments::value(const char* name, QString* problem)
{
    const QList<QByteArray> all = values(name, problem);
    // When the option is given twice, the first value is still returned alongside the problem.
    if (all.size() > 1)
        *problem = QStringLiteral("%1 is given twice").arg(QLatin1String(name));
    return all.value(0);
}

QString ProductionArguments::text(const char* name, QString* problem)
{
    return QString::fromLocal8Bit(value(name, problem));
}

QString ProductionArguments::restText() const
{
    QStringList words;
    for (const QByteArray& word : m_args)
        words << QString::fromLocal8Bit(word);
    return words.join(QLatin1Char(' '));
}

bool readJournalLocation(const QString& text, JournalLocation* location, QTextStream& err)
{
    QString error;
    *location = JournalLocation::parse(text, &error);
    if (error.isEmpty())
        return true;
    err << "Bad --journal: " << error << Qt::endl;
    return false;
}

QString journalPassword(const JournalLocation& location)
{
    return location.isServer() ? JournalPassword::lookup(location) : QString();
}
