#pragma once

#include <QString>

// Where the journal lives: an SQLite file (the default one in the user's data folder, or the file
// `--journal PATH` names), or a PostgreSQL database shared by many stations,
// postgresql://USER@HOST[:PORT]/DB. HOST may be a folder holding the server's Unix socket,
// percent-encoded (postgresql://line@%2Frun%2Fpostgresql/journal). The password never comes
// with the address: it is taken from the system keyring or, by the PostgreSQL client library
// itself, from PGPASSWORD or ~/.pgpass.
struct JournalLocation
{
    enum class Kind
    {
        SQLite,
        PostgreSQL
    };

    Kind kind = Kind::SQLite;
    QString path; // SQLite
    QString user; // PostgreSQL
    QString host;
    int port = 5432;
    QString database;

    // Reads a --journal value; an empty text means the default SQLite file. `error` tells what
    // is wrong with an address that cannot be used.
    static JournalLocation parse(const QString& text, QString* error);
    // "journal.sqlite" in the configurator's data folder.
    static JournalLocation defaultLocation();

    bool isServer() const { return kind == Kind::PostgreSQL; }
    // The address for people and logs (never with a password).
    QString displayName() const;
    // The keyring account the server's password is kept under: USER@HOST:PORT/DB.
    QString keyringAccount() const;
    // The local SQLite spool that holds a server's records until it has taken them.
    QString spoolPath() const;
};
