#pragma once

#include <QByteArray>
#include <QString>

// A file-server login "user@host" or "user@host:port" taken apart. The host part is cut at its
// first ":"; an address in brackets ("[::1]:2222") may hold colons of its own.
struct LoginAddress
{
    static constexpr quint16 defaultPort = 22;

    QByteArray user;
    QByteArray host;
    quint16 port = defaultPort;
    bool valid = false;

    static LoginAddress parse(const QString& login);
};
