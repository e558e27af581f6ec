#pragma once

#include <QObject>
#include <QString>

class PasswordKeyring;

// Where the window finds a password for a login: the system keyring, which keeps the passwords
// that logged in, and the password configured for the configured login. A password is only ever
// given out for the login it was stored for.
class StoredPasswords : public QObject
{
    Q_OBJECT

public:
    explicit StoredPasswords(const QString& keyringService, QObject* parent = nullptr);

    void setConfigured(const QString& login, const QString& password);
    // Answers with lookupFinished, always asynchronously.
    void lookup(const QString& login);
    // Keeps the password of a login that succeeded with it.
    void store(const QString& login, const QString& password);

signals:
    void lookupFinished(const QString& login, const QString& password, bool found);

private:
    void onKeyringAnswer(const QString& login, const QString& password, bool found);

    PasswordKeyring* keyring;
    QString configuredLogin;
    QString configuredPassword;
};
