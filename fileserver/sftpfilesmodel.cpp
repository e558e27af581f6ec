/*
 * Holds the entries of one remote directory and presents them to Qt views as a flat table of four
 * columns. setFiles replaces all rows with a model reset, appendFiles adds a batch with an insert
 * notification, and clearFiles empties everything. Each of the three keeps the sort-key vector and
 * the name-order flag in step with the entry list. data answers the display, alignment, name, type
 * and sort roles, and displayData formats the visible text. Sort keys are computed once per entry
 * as rows arrive, so a sort reads plain numbers by row.
 */
#include "sftpfilesmodel.h"

#include "fileserverlog.h"
#include "servertext.h"

#include <iterator>

namespace {

// Units in steps of 1024. formatSize stops at the last one, so a value of 1024 TB or more is still
// shown in TB.
const char* const sizeUnits[] = {
    QT_TRANSLATE_NOOP("SftpFilesModel", "bytes"), QT_TRANSLATE_NOOP("SftpFilesModel", "KB"),
    QT_TRANSLATE_NOOP("SftpFilesModel", "MB"),    QT_TRANSLATE_NOOP("SftpFilesModel", "GB"),
    QT_TRANSLATE_NOOP("SftpFilesModel", "TB"),
};

// Indexed by Column. The icon column has no title, and headerData never reads that null entry
// because it only asks for sections above IconColumn.
const char* const columnTitles[SftpFilesModel::ColumnCount] = {
    nullptr,
    QT_TRANSLATE_NOOP("SftpFilesModel", "Name"),
    QT_TRANSLATE_NOOP("SftpFilesModel", "Size"),
    QT_TRANSLATE_NOOP("SftpFilesModel", "Changed"),
};

const QString modifiedFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

} // namespace

int SftpFilesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : files.size();
}

int SftpFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool SftpFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Returns true for any in-range row under EditRole, yet nothing is stored and dataChanged is
    // not emitted.
    Q_UNUSED(value)
    // Remote entries are read-only; an edit is accepted and ignored.
    return role == Qt::EditRole && index.isValid() && index.row() < files.size();
}

QVariant SftpFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Any column asked for the order in which to start its sort gets ascending.
    if (role == Qt::InitialSortOrderRole)
        return Qt::AscendingOrder;
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section > IconColumn && section < ColumnCount)
        return tr(columnTitles[section]);
    return QVariant();
}

QVariant SftpFilesModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end, columns past the last, and unknown roles fall through to the debug line
    // and an invalid QVariant.
    if (index.isValid() && index.row() < files.size() && index.column() < ColumnCount) {
        const FtpFile& file = files.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return displayData(file, index.column());
        case Qt::TextAlignmentRole:
            return index.column() == NameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                : int(Qt::AlignCenter);
        case NameRole:
            return file.name;
        case TypeRole:
            return typeOf(file);
        case SortRole:
            // Size and time sort by their raw values, so 900 bytes comes before 1024 bytes even
            // though "900.00 bytes" follows "1.00 KB" as text. The other columns sort by their
            // shown text.
            if (index.column() == SizeColumn)
                return QVariant::fromValue<quint64>(file.size);
            if (index.column() == ModifiedColumn)
                return file.modified;
            return displayData(file, index.column());
        default:
            break;
        }
    }
    qCDebug(lcFileServer) << "unknown index or role" << index.row() << index.column() << role;
    return QVariant();
}

Qt::ItemFlags SftpFilesModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

void SftpFilesModel::setFiles(const QList<FtpFile>& list)
{
    beginResetModel();
    files.clear();
    keys.clear();
    // An empty model counts as ordered. appendKeys clears the flag as soon as one name is smaller
    // than the one before it.
    nameOrdered = true;
    // Keys are built while files is still empty, so the first name has nothing before it and the
    // order check restarts with this list.
    appendKeys(list);
    files = list;
    endResetModel();
}

void SftpFilesModel::appendFiles(const QList<FtpFile>& batch)
{
    if (batch.isEmpty())
        return;
    // The new rows follow the old ones: 100 rows plus a batch of 20 inserts rows 100 to 119.
    beginInsertRows(QModelIndex(), files.size(), files.size() + batch.size() - 1);
    // Keys come first, while files still ends with the previous batch, so the first new name is
    // compared with the last old one and the order is checked across batches.
    appendKeys(batch);
    files.append(batch);
    endInsertRows();
}

void SftpFilesModel::appendKeys(const QList<FtpFile>& list)
{
    keys.reserve(keys.size() + list.size());
    // Points into files, which is not changed during the loop; after the first pass it points at
    // names in list.
    const QString* previous = files.isEmpty() ? nullptr : &files.last().name;
    for (const FtpFile& file : list) {
        keys.append(SortKeys{typeOf(file), file.size, file.modified.toMSecsSinceEpoch()});
        if (previous && file.name < *previous)
            nameOrdered = false;
        previous = &file.name;
    }
}

int SftpFilesModel::typeOf(const FtpFile& file)
{
    // ".." gets its own type whatever type the server reports for it.
    return file.name == QLatin1String("..") ? int(FtpFile::ParentDirectory) : int(file.type);
}

void SftpFilesModel::clearFiles()
{
    beginResetModel();
    files.clear();
    keys.clear();
    nameOrdered = true;
    endResetModel();
}

QString SftpFilesModel::formatSize(quint64 bytes)
{
    float value = float(bytes);
    size_t unit = 0;
    // 1536 bytes becomes 1.5 after one step and reads "1.50 KB"; 1000 bytes stays "1000.00 bytes".
    while (value >= 1024.0f && unit + 1 < std::size(sizeUnits)) {
        value *= 1.0f / 1024.0f;
        ++unit;
    }
    return QString::number(double(value), 'f', 2) + QLatin1Char(' ') + tr(sizeUnits[unit]);
}

QVariant SftpFilesModel::displayData(const FtpFile& file, int column) const
{
    switch (column) {
    case NameColumn:
        // Shown, never used as a path: control characters and direction marks from the server
        // are replaced.
        return ServerText::plain(file.name);
    case SizeColumn:
        // Directories and other non-regular entries show no size.
        return file.type == FtpFile::Regular ? formatSize(file.size) : QVariant();
    case ModifiedColumn:
        // Day, month and year, then the time on a 24-hour clock.
        return file.modified.toString(modifiedFormat);
    default:
        return QVariant();
    }
}
