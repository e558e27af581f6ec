#pragma once

#include <QMetaType>
#include <QString>

// A server's host key as the user is asked about it on first contact. All fields come from the
// network (the host from the login the user typed, the rest from the server).
struct HostKeyInfo
{
    QString host;
    quint16 port = 22;
    QString keyType;     // "ssh-ed25519", "ecdsa-sha2-nistp256", ...
    QString fingerprint; // "SHA256:" and the key's hash in base64
};

// The user's answer to an unknown host key.
enum class HostKeyDecision
{
    Remember, // connect and keep the key in the program's known-hosts file
    Once,     // connect this time only
    Cancel,
};

Q_DECLARE_METATYPE(HostKeyInfo)
Q_DECLARE_METATYPE(HostKeyDecision)
