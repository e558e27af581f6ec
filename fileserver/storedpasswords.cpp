/*
 * Passes lookups and stores through to the keyring and reshapes each keyring answer. A keyring hit
 * wins; otherwise the configured password answers, but only for the configured login; otherwise
 * the lookup reports not found. setConfigured changes only what later answers fall back to.
 */
#include "storedpasswords.h"

#include "passwordkeyring.h"

StoredPasswords::StoredPasswords(const QString& keyringService, QObject* parent)
    : QObject(parent), keyring(new PasswordKeyring(keyringService, this))
{
    // Every keyring answer goes through onKeyringAnswer, so lookupFinished never comes straight
    // from the keyring.
    connect(keyring, &PasswordKeyring::lookupFinished, this, &StoredPasswords::onKeyringAnswer);
}

void StoredPasswords::setConfigured(const QString& login, const QString& password)
{
    configuredLogin = login;
    configuredPassword = password;
}

void StoredPasswords::lookup(const QString& login)
{
    keyring->lookup(login);
}

void StoredPasswords::store(const QString& login, const QString& password)
{
    keyring->store(login, password);
}

void StoredPasswords::onKeyringAnswer(const QString& login, const QString& password, bool found)
{
    // A password that logged in is newer than the configured one.
    if (found)
        emit lookupFinished(login, password, true);
    else if (!configuredLogin.isEmpty() && login == configuredLogin)
        emit lookupFinished(login, configuredPassword, true);
    else
        emit lookupFinished(login, QString(), false);
}
