/*
 * Splits a login into user, host and optional port. Any malformed part returns at once with valid
 * still false, and user may already be filled by then.
 */
#include "loginaddress.h"

#include <QStringList>

LoginAddress LoginAddress::parse(const QString& login)
{
    LoginAddress address;
    // Exactly one "@" is accepted, so a login without "@" and "a@b@c" both fail.
    const QStringList parts = login.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return address;
    address.user = parts.at(0).toUtf8();
    QString server = parts.at(1);
    QString portText;
    // In a bracketed host, the text inside the brackets is the host and only ":port" may follow
    // the closing bracket. For example, "[::1]:2222" gives host ::1 and port 2222, while "[::1]x"
    // fails.
    if (server.startsWith(QLatin1Char('['))) {
        const int close = server.indexOf(QLatin1Char(']'));
        if (close < 0)
            return address;
        const QString rest = server.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return address;
            portText = rest.mid(1);
        }
        server = server.mid(1, close - 1);
    } else {
        const int colon = server.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            portText = server.mid(colon + 1);
            server = server.left(colon);
        }
    }
    if (server.isEmpty())
        return address;
    // A port text that is not a number, or is outside 1..65535, leaves the address invalid:
    // "h:70000" fails and "h:2222" gives port 2222.
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return address;
        address.port = quint16(port);
    }
    address.host = server.toUtf8();
    address.valid = true;
    return address;
}
