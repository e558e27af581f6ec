#include "filebrowserproxymodel.h"

#include "sftpfilesmodel.h"

FileBrowserProxyModel::FileBrowserProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SftpFilesModel::SortRole);
}

void FileBrowserProxyModel::setSourceModel(QAbstractItemModel* model)
{
    files = qobject_cast<const SftpFilesModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

bool FileBrowserProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The entries are compared directly: a sort through QVariant values pauses the window for
    // a long listing.
    if (!files)
        return QSortFilterProxyModel::lessThan(left, right);
    const int leftType = files->typeAt(left.row());
    const int rightType = files->typeAt(right.row());
    // The view reverses "less" for a descending sort, so the type rule is reversed here too to
    // keep the larger type on top in both directions.
    if (leftType != rightType)
        return sortOrder() == Qt::AscendingOrder ? leftType > rightType : leftType < rightType;
    switch (left.column()) {
    case SftpFilesModel::NameColumn:
        if (files->inNameOrder())
            return left.row() < right.row();
        return files->fileAt(left.row()).name < files->fileAt(right.row()).name;
    case SftpFilesModel::SizeColumn:
        return files->sizeKey(left.row()) < files->sizeKey(right.row());
    case SftpFilesModel::ModifiedColumn:
        return files->modifiedKey(left.row()) < files->modifiedKey(right.row());
    default:
        return false;
    }
}
