/*
 * Denies the process access to one file while the object lives. The constructor saves the
 * permission bits and sets them to 000, and under root it also switches the effective group and
 * then the user to nobody; the destructor undoes both.
 */
#include "deniedaccess.h"

#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

DeniedAccess::DeniedAccess(const QString& file) : path(QFile::encodeName(file))
{
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        return;
    mode = info.st_mode & 07777;
    if (::chmod(path.constData(), 0) != 0)
        return;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        // Group before user: once the effective user is nobody, setegid is no longer permitted.
        if (!nobody || ::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0)
            return;
        changedUser = true;
    }
    active = true;
}

DeniedAccess::~DeniedAccess()
{
    if (changedUser) {
        // The user first: only root may take the group back.
        const bool restored = ::seteuid(0) == 0 && ::setegid(0) == 0;
        Q_ASSERT(restored);
        (void)restored;
    }
    ::chmod(path.constData(), mode);
}
