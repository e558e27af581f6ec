/*
 * Runs an SftpWorker on its own QThread and records every signal it sends in lists kept in the
 * test's thread. Requests go through QMetaObject::invokeMethod with queued connections, so they
 * run on the worker's thread in the order the test makes them. Reports arrive as queued calls to
 * lambdas owned by this object. Tests make requests, then either poll the lists with QTRY_ or call
 * settle(), which waits until the worker's queue has drained and the reports have been delivered.
 * clear() drops earlier records so a test can check only what follows.
 */
#pragma once

#include "sftpworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QThread>

#include <optional>

// An SftpWorker in a thread of its own, as the window runs it, with everything it reports
// recorded in the test's thread. Host-key questions are answered with `hostKeyAnswer` when it is
// set, and left waiting otherwise.
class WorkerHarness : public QObject
{
public:
    // One login result, or one sessionLost report. Entries in lost carry attempt 0 because that
    // signal has no attempt number.
    struct Outcome
    {
        int attempt;
        SftpFailure failure;
        QString message;
    };

    // The worker is moved before the thread starts. setLimits is queued first, so it runs before
    // any request the test makes later.
    explicit WorkerHarness(const std::optional<SftpLimits>& limits = std::nullopt)
    {
        worker = new SftpWorker;
        worker->moveToThread(&thread);
        thread.start();
        if (limits)
            QMetaObject::invokeMethod(worker, "setLimits", Qt::QueuedConnection,
                                      Q_ARG(SftpLimits, *limits));
        connect(worker, &SftpWorker::errorReceived, this,
                [this](const QString& t) { errors << t; });
        connect(worker, &SftpWorker::filesListReceived, this,
                [this](const QList<FtpFile>& files) { lists << files; });
        connect(worker, &SftpWorker::successConnection, this,
                [this](const QString& addr) { connections << addr; });
        connect(worker, &SftpWorker::sendStatus, this, [this](const QString& t) { statuses << t; });
        connect(worker, &SftpWorker::sendProgress, this, [this](int p) { progress << p; });
        connect(worker, &SftpWorker::accessDenied, this, [this] { ++denied; });
        connect(worker, &SftpWorker::fileDownloaded, this,
                [this](bool temp, bool complete) { downloads << qMakePair(temp, complete); });
        // Records every host-key question. When hostKeyAnswer is set, it answers at once with the
        // same attempt number. Otherwise the login waits until a test calls answer().
        connect(worker, &SftpWorker::hostKeyUnknown, this,
                [this](int attempt, const HostKeyInfo& key) {
                    hostKeys << key;
                    if (hostKeyAnswer)
                        answer(attempt, *hostKeyAnswer);
                });
        connect(worker, &SftpWorker::loginFinished, this,
                [this](int attempt, SftpFailure failure, const QString& message) {
                    outcomes << Outcome{attempt, failure, message};
                });
        connect(worker, &SftpWorker::sessionLost, this,
                [this](SftpFailure failure, const QString& message) {
                    lost << Outcome{0, failure, message};
                });
    }

    // The thread is stopped and joined before the worker is deleted, so the worker is never
    // destroyed while its thread may still run its slots.
    ~WorkerHarness() override
    {
        worker->closeSession();
        thread.quit();
        thread.wait();
        delete worker;
    }

    // setKnownHostsFile is queued ahead of login, so the login already uses the new file. attempt
    // must match the number later passed to answer().
    void login(const QString& addr, const QString& password, const QString& knownHosts,
               int attempt = 1)
    {
        QMetaObject::invokeMethod(worker, "setKnownHostsFile", Qt::QueuedConnection,
                                  Q_ARG(QString, knownHosts));
        QMetaObject::invokeMethod(worker, "login", Qt::QueuedConnection, Q_ARG(int, attempt),
                                  Q_ARG(QString, addr), Q_ARG(QString, password));
    }
    void answer(int attempt, HostKeyDecision decision)
    {
        QMetaObject::invokeMethod(worker, "answerHostKey", Qt::QueuedConnection,
                                  Q_ARG(int, attempt), Q_ARG(HostKeyDecision, decision));
    }
    void changeDir(const QString& path)
    {
        QMetaObject::invokeMethod(worker, "changeDir", Qt::QueuedConnection, Q_ARG(QString, path));
    }
    void download(const QString& path, const QString& dest, bool temp = false)
    {
        QMetaObject::invokeMethod(worker, "downloadFile", Qt::QueuedConnection,
                                  Q_ARG(QString, path), Q_ARG(QString, dest), Q_ARG(bool, temp));
    }
    // Returns once the worker has finished everything asked of it so far and its reports have
    // arrived here.
    void settle()
    {
        // The empty functor is queued behind every earlier request, and the blocking connection
        // holds the test's thread until it has run. processEvents() then delivers the reports the
        // worker posted meanwhile. Calling this from the worker's own thread would deadlock.
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
    // Milliseconds until the worker is idle again.
    qint64 timeToSettle()
    {
        QElapsedTimer clock;
        clock.start();
        settle();
        return clock.elapsed();
    }
    // Resets every record but leaves hostKeyAnswer as it is.
    void clear()
    {
        errors.clear();
        lists.clear();
        connections.clear();
        statuses.clear();
        progress.clear();
        denied = 0;
        downloads.clear();
        hostKeys.clear();
        outcomes.clear();
        lost.clear();
    }
    // Names from the latest listing, sorted so that comparisons do not depend on the server's
    // order. Empty when no listing has arrived.
    QStringList lastNames() const
    {
        QStringList names;
        if (!lists.isEmpty()) {
            for (const FtpFile& file : lists.last())
                names << file.name;
        }
        names.sort();
        return names;
    }
    // std::nullopt until a login has finished.
    std::optional<SftpFailure> lastFailure() const
    {
        return outcomes.isEmpty() ? std::nullopt : std::optional(outcomes.last().failure);
    }

    SftpWorker* worker;
    QThread thread;
    // When unset, host-key questions are recorded but not answered.
    std::optional<HostKeyDecision> hostKeyAnswer;
    QStringList errors;
    QList<QList<FtpFile>> lists;
    QStringList connections;
    QStringList statuses;
    QList<int> progress;
    int denied = 0;
    QList<QPair<bool, bool>> downloads;
    QList<HostKeyInfo> hostKeys;
    QList<Outcome> outcomes;
    QList<Outcome> lost;
};
