#pragma once

#include "journallocation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

// Options of the production commands, taken out of the arguments after the command's name; what
// is left over is no option of the command.
class ProductionArguments
{
public:
    explicit ProductionArguments(QList<QByteArray> args) : m_args(std::move(args)) {}

    bool flag(const char* name);
    // Every value of a repeatable option; `problem` is set when one is missing its value.
    QList<QByteArray> values(const char* name, QString* problem);
    // The value of an option given at most once.
    QByteArray value(const char* name, QString* problem);
    QString text(const char* name, QString* problem);

    const QList<QByteArray>& rest() const { return m_args; }
    QString restText() const;

private:
    QList<QByteArray> m_args;
};

// The journal --journal names (empty: the default SQLite file); false after telling why the
// address cannot be used.
bool readJournalLocation(const QString& text, JournalLocation* location, QTextStream& err);

// The server journal's password from the keyring; empty for SQLite or when none is kept.
QString journalPassword(const JournalLocation& location);
