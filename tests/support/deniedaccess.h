#pragma once

#include <QString>
#include <sys/types.h>

// While it lives, the process may not open the file at `path`: its mode is 000, and a process
// running as root (whom modes do not stop) acts as the unprivileged user "nobody". Keep its life
// short when root: the process can write none of its own files meanwhile.
class DeniedAccess
{
public:
    explicit DeniedAccess(const QString& path);
    ~DeniedAccess();
    DeniedAccess(const DeniedAccess&) = delete;
    DeniedAccess& operator=(const DeniedAccess&) = delete;

    // False when the denial could not be set up (the test should fail).
    bool isActive() const { return active; }

private:
    QByteArray path;
    mode_t mode = 0;
    bool changedUser = false;
    bool active = false;
};
