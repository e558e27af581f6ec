#pragma once

#include "ftpfile.h"

#include <QAbstractTableModel>
#include <QVector>

// One remote directory as a table: type icon, name, size, modification time.
class SftpFilesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        IconColumn,
        NameColumn,
        SizeColumn,
        ModifiedColumn,
        ColumnCount
    };
    enum Role
    {
        NameRole = Qt::UserRole,     // the name as the server sent it
        TypeRole = Qt::UserRole + 1, // FtpFile::ParentDirectory for ".."
        SortRole = Qt::UserRole + 2,
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setFiles(const QList<FtpFile>& list);
    // Adds rows at the end, so that a long listing can arrive in pieces.
    void appendFiles(const QList<FtpFile>& batch);
    void clearFiles();

    // The entry of a row, and the keys it sorts by (TypeRole value, size, modification time in
    // milliseconds since 1970) kept side by side, for code that must not go through QVariant or
    // chase every entry in memory (sorting 50 000 rows).
    const FtpFile& fileAt(int row) const { return files.at(row); }
    int typeAt(int row) const { return keys.at(row).type; }
    quint64 sizeKey(int row) const { return keys.at(row).size; }
    qint64 modifiedKey(int row) const { return keys.at(row).modified; }
    // True while the rows are in ascending order of their names (the worker sends them so): the
    // row number then orders by name too.
    bool inNameOrder() const { return nameOrdered; }
    // The TypeRole value of an entry: its SFTP type, FtpFile::ParentDirectory for "..".
    static int typeOf(const FtpFile& file);

    // "1.50 KB": two decimals and the largest unit that keeps the value below 1024.
    static QString formatSize(quint64 bytes);

private:
    QVariant displayData(const FtpFile& file, int column) const;

    struct SortKeys
    {
        int type;
        quint64 size;
        qint64 modified;
    };
    void appendKeys(const QList<FtpFile>& list);

    QList<FtpFile> files;
    QVector<SortKeys> keys; // one per row
    bool nameOrdered = true;
};
