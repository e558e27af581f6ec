#pragma once

#include "journallocation.h"

#include <QString>
#include <functional>

class QObject;

// The password of a server journal in the system keyring (service "Tarn journal", account
// USER@HOST:PORT/DB). Nothing else keeps it: never a file, an option or a log line.
namespace JournalPassword {

// The kept password; empty when there is none or no keyring answers. The PostgreSQL client
// library then looks for one itself (PGPASSWORD, ~/.pgpass).
QString lookup(const JournalLocation& location, int timeoutMs = 5000);

// The same without waiting: `done` is called in `context`'s thread with the kept password, or an
// empty one, once the keyring has answered.
void lookupLater(const JournalLocation& location, QObject* context,
                 std::function<void(const QString& password)> done);

// Keeps a password; the reason when the keyring cannot.
QString store(const JournalLocation& location, const QString& password, int timeoutMs = 10000);

} // namespace JournalPassword
