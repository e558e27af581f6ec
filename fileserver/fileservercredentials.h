#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The file server's login and password as configured, with the built-in defaults for what is
// not configured. Reads the application configuration through a getter; never writes it.
class FileServerCredentials
{
public:
    // Returns the configured value of a key, or an invalid QVariant when there is none.
    using Getter = std::function<QVariant(const QString& key)>;

    static const QString loginKey;    // "fileServerLogin"
    static const QString passwordKey; // "fileServerPassword"
    static const QString defaultLogin;
    static const QString defaultPassword;

    explicit FileServerCredentials(Getter getter = Getter());

    QString login() const;
    QString password() const;

private:
    QString valueOr(const QString& key, const QString& fallback) const;

    Getter getter;
};
