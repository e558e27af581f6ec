#pragma once

#include <QMetaType>

// Why a login or a transfer ended without its result. The worker turns each into its own
// message; the window decides from it whether trying again can help.
enum class SftpFailure
{
    None,
    BadAddress,        // the login is not user@host or user@host:port
    HostNotFound,      // the name does not resolve
    ConnectionRefused, // nothing listens on the port
    HostUnreachable,   // no route to the host
    TimedOut,          // a step made no progress within the limit
    ConnectionDropped, // the server or the network closed the connection
    HostKeyChanged,    // the key differs from the remembered one
    HostKeyDeclined,   // an unknown key the user did not accept
    HostKeyUnreadable, // the list of known servers cannot be read
    AccessDenied,      // wrong login or password
    NoPasswordLogin,   // the server takes no password, or never finishes taking it
    NoSftp,            // the server offers no SFTP service
    ServerRefused,     // the server refused a request (no such file, no permission)
    ProtocolError,     // any other SSH failure
    Stopped,           // the user stopped it
};

// Only a dropped connection or a time-out may go away on its own; any other failure would repeat.
inline bool isTransient(SftpFailure failure)
{
    return failure == SftpFailure::TimedOut || failure == SftpFailure::ConnectionDropped;
}

Q_DECLARE_METATYPE(SftpFailure)
