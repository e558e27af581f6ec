#pragma once

#include <QSortFilterProxyModel>

class SftpFilesModel;

// Sorts a remote listing: ".." first, then directories and other non-file types, then files;
// entries of one type follow the chosen column and direction.
class FileBrowserProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FileBrowserProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const SftpFilesModel* files = nullptr; // the source, when it is a listing
};
