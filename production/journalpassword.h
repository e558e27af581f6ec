#pragma once

#include "journallocation.h"

#include <QString>

// The password of a server journal in the system keyring (service "Tarn journal", account
// USER@HOST:PORT/DB). Nothing else keeps it: never a file, an option or a log line.
namespace JournalPassword {

// The kept password; empty when there is none or no keyring answers. The PostgreSQL client
// library then looks for one itself (PGPASSWORD, ~/.pgpass).
QString lookup(const JournalLocation& location, int timeoutMs = 5000);

// Keeps a password; the reason when the keyring cannot.
QString store(const JournalLocation& location, const QString& password, int timeoutMs = 10000);

} // namespace JournalPassword
