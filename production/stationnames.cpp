/*
 * Gives the host name as the station, and as the operator the login name of the real user ID, or
 * else USER.
 */
#include "stationnames.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace StationNames {

QString defaultStation()
{
    return QSysInfo::machineHostName();
}

QString defaultOperator()
{
    if (const passwd* user = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace StationNames
