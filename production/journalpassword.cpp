/*
 * Reads and writes a journal's password in the system keyring through QtKeychain jobs, keyed by
 * the location's keyring account under one service name. lookup and store wait for their job in a
 * local event loop bounded by a time-out, while lookupLater returns at once and hands the answer
 * to a callback.
 */
#include "journalpassword.h"

#include "productionlog.h"

#include <QEventLoop>
#include <QTimer>

#include <qt5keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Tarn journal");

// Runs a keyring job to its end or the time-out. A job that has not finished by then deletes
// itself once it does.
bool runJob(QKeychain::Job* job, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool done = false;
    // The loop is the connection's context, so once runJob returns, a late answer no longer
    // reaches this lambda or its reference to done.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    timer.start(timeoutMs);
    // A job that finished during start() has already set done; only otherwise is the loop entered.
    if (!done)
        loop.exec();
    return done;
}

} // namespace

namespace JournalPassword {

QString lookup(const JournalLocation& location, int timeoutMs)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(location.keyringAccount());
    if (!runJob(job, timeoutMs)) {
        qCWarning(lcJournal) << "The keyring did not answer in time";
        return {};
    }
    if (job->error() == QKeychain::NoError)
        return job->textData();
    // A missing entry is the usual case of no saved password and is not logged.
    if (job->error() != QKeychain::EntryNotFound)
        qCDebug(lcJournal).noquote() << "No keyring:" << job->errorString();
    return {};
}

void lookupLater(const JournalLocation& location, QObject* context,
                 std::function<void(const QString& password)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(location.keyringAccount());
    // If context is destroyed before the keyring answers, done is never called.
    QObject::connect(job, &QKeychain::Job::finished, context, [job, done = std::move(done)] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            qCDebug(lcJournal).noquote() << "No keyring:" << job->errorString();
        done(job->error() == QKeychain::NoError ? job->textData() : QString());
    });
    job->start();
}

QString store(const JournalLocation& location, const QString& password, int timeoutMs)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(location.keyringAccount());
    job->setTextData(password);
    if (!runJob(job, timeoutMs))
        return QStringLiteral("the keyring did not answer in time");
    // An empty text means the password was kept.
    return job->error() == QKeychain::NoError ? QString() : job->errorString();
}

} // namespace JournalPassword
