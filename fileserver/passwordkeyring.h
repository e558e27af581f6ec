#pragma once

#include <QObject>
#include <QString>

// Keeps the passwords a user types for file servers in the system keyring (QtKeychain). Without a
// keyring (no D-Bus session, no secret service) it does nothing and says so once in the log;
// passwords never go anywhere else.
class PasswordKeyring : public QObject
{
    Q_OBJECT

public:
    explicit PasswordKeyring(const QString& service, QObject* parent = nullptr);

    bool isAvailable() const { return available; }
    // Answers with lookupFinished, always asynchronously.
    void lookup(const QString& account);
    void store(const QString& account, const QString& password);

signals:
    void lookupFinished(const QString& account, const QString& password, bool found);

private:
    void markUnavailable(const QString& reason);

    QString service;
    bool available = true;
};
