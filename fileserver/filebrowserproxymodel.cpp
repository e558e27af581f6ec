#include "filebrowserproxymodel.h"

#include "sftpfilesmodel.h"

FileBrowserProxyModel::FileBrowserProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SftpFilesModel::SortRole);
}

bool FileBrowserProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The entries are compared directly: a sort through QVariant values pauses the window for
    // a long listing.
    const auto* source = qobject_cast<const SftpFilesModel*>(sourceModel());
    if (!source)
        return QSortFilterProxyModel::lessThan(left, right);
    const FtpFile& a = source->fileAt(left.row());
    const FtpFile& b = source->fileAt(right.row());
    const int leftType = SftpFilesModel::typeOf(a);
    const int rightType = SftpFilesModel::typeOf(b);
    // The view reverses "less" for a descending sort, so the type rule is reversed here too to
    // keep the larger type on top in both directions.
    if (leftType != rightType)
        return sortOrder() == Qt::AscendingOrder ? leftType > rightType : leftType < rightType;
    switch (left.column()) {
    case SftpFilesModel::NameColumn:
        return a.name < b.name;
    case SftpFilesModel::SizeColumn:
        return a.size < b.size;
    case SftpFilesModel::ModifiedColumn:
        return a.modified < b.modified;
    default:
        return false;
    }
}
