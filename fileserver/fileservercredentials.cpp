/*
 * Resolves the file server's login and password by asking the getter for each key and using the
 * built-in default when the getter is missing or the configured value is empty.
 */
#include "fileservercredentials.h"

#include <utility>

const QString FileServerCredentials::loginKey = QStringLiteral("fileServerLogin");
const QString FileServerCredentials::passwordKey = QStringLiteral("fileServerPassword");
const QString FileServerCredentials::defaultLogin = QStringLiteral("tarn@127.0.0.1:22");
const QString FileServerCredentials::defaultPassword = QStringLiteral("qlxmbrw");

FileServerCredentials::FileServerCredentials(Getter getter) : getter(std::move(getter)) {}

QString FileServerCredentials::login() const
{
    return valueOr(loginKey, defaultLogin);
}

QString FileServerCredentials::password() const
{
    return valueOr(passwordKey, defaultPassword);
}

QString FileServerCredentials::valueOr(const QString& key, const QString& fallback) const
{
    // An invalid QVariant converts to an empty QString, so an unset key and a key set to "" both
    // fall back to the default.
    const QString value = getter ? getter(key).toString() : QString();
    return value.isEmpty() ? fallback : value;
}
