#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of a remote directory listing.
struct FtpFile
{
    // SFTP file types, plus the pseudo type the file model gives the ".." entry.
    enum Type : quint8
    {
        Regular = 1,
        Directory = 2,
        Symlink = 3,
        Special = 4,
        Unknown = 5,
        ParentDirectory = 6,
    };

    QString name;
    quint64 size = 0;
    quint32 permissions = 0;
    quint8 type = Unknown;
    QDateTime accessed;
    QDateTime created;
    QDateTime modified;
};

Q_DECLARE_METATYPE(FtpFile)
Q_DECLARE_METATYPE(QList<FtpFile>)
