#pragma once

#include "sftpworker.h"

#include <QCoreApplication>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QThread>

// An SftpWorker in a thread of its own, as the window runs it, with everything it reports
// recorded in the test's thread.
class WorkerHarness : public QObject
{
public:
    WorkerHarness()
    {
        worker = new SftpWorker;
        worker->moveToThread(&thread);
        thread.start();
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
    }

    ~WorkerHarness() override
    {
        worker->closeSession();
        thread.quit();
        thread.wait();
        delete worker;
    }

    void login(const QString& addr, const QString& password, const QString& knownHosts)
    {
        QMetaObject::invokeMethod(worker, "setKnownHostsFile", Qt::QueuedConnection,
                                  Q_ARG(QString, knownHosts));
        QMetaObject::invokeMethod(worker, "slotAcceptUserLogin", Qt::QueuedConnection,
                                  Q_ARG(QString, addr), Q_ARG(QString, password));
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
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
    void clear()
    {
        errors.clear();
        lists.clear();
        connections.clear();
        statuses.clear();
        progress.clear();
        denied = 0;
        downloads.clear();
    }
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

    SftpWorker* worker;
    QThread thread;
    QStringList errors;
    QList<QList<FtpFile>> lists;
    QStringList connections;
    QStringList statuses;
    QList<int> progress;
    int denied = 0;
    QList<QPair<bool, bool>> downloads;
};
