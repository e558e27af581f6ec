#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The application configuration: a small key-value table kept between runs in one file (by
// default "settings.cfg" in the working directory). The file is guarded by two magics and an MD5
// trailer; anything damaged or foreign loads as an empty table.
class SettingsSaver : public QObject
{
    Q_OBJECT

public:
    explicit SettingsSaver(QObject* parent = nullptr);
    SettingsSaver(const QString& fileName, QObject* parent = nullptr);

    // False when the key is absent; `value` is then left untouched.
    bool getValue(const QString& key, QVariant& value) const;
    void setValue(const QString& key, const QVariant& value);
    // Every key of the table, sorted.
    QStringList keys() const;

    // An empty name means the default file. save() replaces the file atomically and returns
    // whether it was written; load() returns true only for a file that was read, checked and
    // parsed, and clears the table for one that is damaged.
    bool save(const QString& fileName = QString());
    bool load(const QString& fileName = QString());

    // Larger files are refused unread. save() writes only to a regular file (or through a link
    // to one); load() reads only a regular file and never blocks on a pipe or device.
    static qint64 maximumFileSize();

    // The serialised form of a table, exactly as save() writes it.
    static QByteArray encode(const QHash<QString, QVariant>& values);

private:
    bool parse(const QByteArray& bytes);

    QString fileName;
    QHash<QString, QVariant> values;
};
