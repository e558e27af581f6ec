/*
 * Wraps QtKeychain read and write jobs for file-server passwords under one service name. lookup
 * always answers through lookupFinished, while store reports nothing back. The first job error
 * other than a missing entry turns the object unavailable; from then on lookups answer not-found
 * and stores are skipped.
 */
#include "passwordkeyring.h"

#include "fileserverlog.h"

#include <QMetaObject>

#include <qt5keychain/keychain.h>

PasswordKeyring::PasswordKeyring(const QString& service, QObject* parent)
    : QObject(parent), service(service)
{
}

void PasswordKeyring::lookup(const QString& account)
{
    if (!available) {
        // Queued so that the answer comes after lookup has returned, just as a real job's answer
        // would.
        QMetaObject::invokeMethod(
            this, [this, account] { emit lookupFinished(account, QString(), false); },
            Qt::QueuedConnection);
        return;
    }
    // Jobs delete themselves when done; a backend may still answer a job after this object is
    // gone, so the job must outlive it.
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    connect(job, &QKeychain::Job::finished, this, [this, job, account] {
        const bool found = job->error() == QKeychain::NoError;
        // A missing entry is an ordinary not-found answer and keeps the keyring in use; any other
        // error turns it off.
        if (!found && job->error() != QKeychain::EntryNotFound)
            markUnavailable(job->errorString());
        emit lookupFinished(account, found ? job->textData() : QString(), found);
    });
    job->start();
}

void PasswordKeyring::store(const QString& account, const QString& password)
{
    if (!available)
        return;
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(account);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        if (job->error() != QKeychain::NoError)
            markUnavailable(job->errorString());
    });
    job->start();
}

void PasswordKeyring::markUnavailable(const QString& reason)
{
    if (available)
        qCWarning(lcFileServer) << "System keyring not available, passwords are not kept:"
                                << reason;
    available = false;
}
