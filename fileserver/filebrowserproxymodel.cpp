#include "filebrowserproxymodel.h"

#include "sftpfilesmodel.h"

FileBrowserProxyModel::FileBrowserProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SftpFilesModel::SortRole);
}

bool FileBrowserProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int leftType = left.data(SftpFilesModel::TypeRole).toInt();
    const int rightType = right.data(SftpFilesModel::TypeRole).toInt();
    // The view reverses "less" for a descending sort, so the type rule is reversed here too to
    // keep the larger type on top in both directions.
    if (leftType != rightType)
        return sortOrder() == Qt::AscendingOrder ? leftType > rightType : leftType < rightType;
    return QSortFilterProxyModel::lessThan(left, right);
}
