/*
 * Keeps the 1-Wire sensor order as a vector of items, each a display name, a temperature text and
 * a sensor number, behind a flat two-column table model. loadOrder rebuilds the rows from the
 * first sensorCount bytes of the oneWireOrder setting, updateTemperatures refills column 1 from
 * the raw reading of each row's sensor, and newIndexes reads the numbers back in row order. Drag
 * and drop uses the base class's drop handling, which inserts empty rows with insertRows and fills
 * them through setData, so setData has to recover the sensor number from the name text.
 */
#include "onewiresensorsmodel.h"

#include "onewiretemperature.h"
#include "settingregistry.h"

#include <QRegularExpression>

namespace {
constexpr int kColumnCount = 2;
} // namespace

OneWireSensorsModel::OneWireSensorsModel(QObject* parent, int sensorCount)
    : QAbstractTableModel(parent), m_sensorCount(qBound(0, sensorCount, int(kMaxSensors)))
{
}

int OneWireSensorsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int OneWireSensorsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant OneWireSensorsModel::data(const QModelIndex& index, int role) const
{
    // Column 1 stays an empty string until updateTemperatures has run for that row.
    if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole)
        return {};
    const OneWireSensorItem& item = m_items.at(index.row());
    switch (index.column()) {
    case 0:
        return item.name;
    case 1:
        return item.temperature;
    default:
        return {};
    }
}

bool OneWireSensorsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Display and edit values are treated the same, so a dropped row is filled whichever of the
    // two roles is used.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    if (!index.isValid() || index.row() >= m_items.size())
        return false;
    OneWireSensorItem& item = m_items[index.row()];
    if (index.column() == 0) {
        // The sensor number travels only inside the name ("Sensor 3" is number 2).
        item.name = value.toString();
        const QStringList digits =
            item.name.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
        // A name containing no digits gives 255, which updateTemperatures skips and newIndexes
        // returns unchanged.
        item.index = digits.isEmpty() ? 255 : digits.first().toInt() - 1;
    } else {
        item.temperature = value.toString();
    }
    emit dataChanged(index, index);
    return true;
}

QVariant OneWireSensorsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString("%1").arg(section + 1);
    switch (section) {
    case 0:
        return tr("Sensor");
    case 1:
        return tr("Temperature, °С");
    default:
        return {};
    }
}

bool OneWireSensorsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent)
{
    Q_UNUSED(column)
    // A drop below the last row appends; whatever the column, whole rows are inserted.
    if (row == -1)
        row = rowCount(parent);
    return QAbstractTableModel::dropMimeData(data, action, row, 0, parent);
}

Qt::DropActions OneWireSensorsModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool OneWireSensorsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Inserting at row == size appends; new rows hold sensor number 255 until setData fills their
    // name.
    if (parent.isValid() || row < 0 || row > m_items.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_items.insert(row, count, OneWireSensorItem());
    endInsertRows();
    return true;
}

bool OneWireSensorsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_items.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_items.remove(row, count);
    endRemoveRows();
    return true;
}

bool OneWireSensorsModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                   const QModelIndex& destinationParent, int destinationChild)
{
    // A destination equal to the row count means after the last row.
    if (destinationChild < 0 || destinationChild > m_items.size())
        return false;
    if (sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || count < 1 ||
        sourceRow + count > m_items.size())
        return false;
    // beginMoveRows rejects a destination inside the source range or just after it, for example
    // source 2 with destination 2 or 3, since either leaves the order unchanged.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent,
                       destinationChild))
        return false; // a move onto itself
    const QVector<OneWireSensorItem> moved = m_items.mid(sourceRow, count);
    // For a downward move the copy is inserted before the source is removed, so the destination
    // still counts the old rows: [A,B,C,D] with source 0 and destination 3 becomes [A,B,C,A,D],
    // then [B,C,A,D]. Moving up removes first, because the destination lies before the source and
    // does not shift.
    if (destinationChild > sourceRow) {
        for (int i = 0; i < count; ++i)
            m_items.insert(destinationChild + i, moved.at(i));
        m_items.remove(sourceRow, count);
    } else {
        m_items.remove(sourceRow, count);
        for (int i = 0; i < count; ++i)
            m_items.insert(destinationChild + i, moved.at(i));
    }
    endMoveRows();
    return true;
}

Qt::ItemFlags OneWireSensorsModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    // Only the space between and below rows takes drops, so a drop never lands on an item.
    return index.isValid() ? flags : flags | Qt::ItemIsDropEnabled;
}

void OneWireSensorsModel::loadOrder()
{
    beginResetModel();
    m_items.clear();
    const uint8_t* order = settingField(SettingId::oneWireOrder);
    // Each byte is a sensor number shown counting from 1: byte 4 becomes "Sensor 5".
    for (int position = 0; position < m_sensorCount; ++position) {
        const int sensor = order[position];
        m_items.append({tr("Sensor %1").arg(sensor + 1), QString(), sensor});
    }
    endResetModel();
}

void OneWireSensorsModel::updateTemperatures()
{
    for (int row = 0; row < m_items.size(); ++row) {
        OneWireSensorItem& item = m_items[row];
        // Rows whose number is outside 0..sensorCount-1 keep their previous text, and a reading of
        // 235 shows as 23.5.
        if (item.index >= 0 && item.index < m_sensorCount) {
            const int raw = oneWireRawTemperature(item.index);
            if (raw == kOneWireNotAdded)
                item.temperature = tr("not added");
            else if (raw == kOneWireDisconnected)
                item.temperature = tr("disconnected");
            else
                item.temperature = QString::number(raw / 10.0);
        }
        // Every row is reported changed, including rows whose text was left as it was.
        emit dataChanged(index(row, 0), index(row, 1));
    }
}

QVector<int> OneWireSensorsModel::newIndexes() const
{
    QVector<int> indexes;
    indexes.reserve(m_items.size());
    for (const OneWireSensorItem& item : m_items)
        indexes.append(item.index);
    return indexes;
}

void OneWireSensorsModel::setSensorCount(int count)
{
    // Existing rows are not rebuilt; the new count applies from the next loadOrder and already
    // limits which rows updateTemperatures fills.
    m_sensorCount = qBound(0, count, int(kMaxSensors));
}
