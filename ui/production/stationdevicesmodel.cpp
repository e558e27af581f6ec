/*
 * Keeps one row per port for the production table: the port's latest DeviceStatus, the identity
 * taken from the journal record once the device finishes, and a finished flag. update appends a
 * row for an unseen port or refreshes an existing one; finish also marks the row finished and
 * stores the identity; remove and clear drop rows. Each change is wrapped in the matching insert,
 * remove, reset or dataChanged notification so attached views stay in step. data formats the
 * status for display and tooltips, and colours the Result cell once the step is Done.
 */
#include "stationdevicesmodel.h"

#include "devicetypes.h"

#include <QBrush>
#include <QColor>

StationDevicesModel::StationDevicesModel(QObject* parent) : QAbstractTableModel(parent) {}

int StationDevicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int StationDevicesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StationDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    const DeviceStatus& status = row.status;
    const bool done = status.step == ProvisionStep::Done;
    // Only the Result cell of a Done row is coloured: green when the outcome is Succeeded, red for
    // any other outcome. Roles other than foreground, display and tooltip return an empty variant.
    if (role == Qt::ForegroundRole && index.column() == Result && done)
        return QBrush(status.outcome == JournalOutcome::Succeeded ? QColor(0x1b, 0x7f, 0x3b)
                                                                  : QColor(0xb0, 0x1c, 0x1c));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Port:
        return status.port;
    case Model:
        return status.model ? deviceSelectorName(status.model) : QString();
    case Imei:
        return status.imei;
    case Step:
        // A negative percent means there is no progress figure, so the cell shows only the step's
        // text. With percent 40 it shows that text followed by " 40%".
        return status.percent >= 0
                   ? QStringLiteral("%1 %2%").arg(stepText(status.step)).arg(status.percent)
                   : stepText(status.step);
    case Result:
        if (!done)
            return QString();
        // A succeeded device shows only its outcome text, even when a message is set. A failed one
        // with a message shows "outcome: message".
        return status.message.isEmpty() || status.outcome == JournalOutcome::Succeeded
                   ? outcomeText(status.outcome)
                   : QStringLiteral("%1: %2").arg(outcomeText(status.outcome), status.message);
    }
    return {};
}

QVariant StationDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Port:
        return tr("Port");
    case Model:
        return tr("Model");
    case Imei:
        return tr("IMEI");
    case Step:
        return tr("Step");
    case Result:
        return tr("Result");
    }
    return {};
}

int StationDevicesModel::rowOf(const QString& port) const
{
    // A linear search by port name. Ports are unique keys, because update appends a row only when
    // this returns -1.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).status.port == port)
            return i;
    }
    return -1;
}

void StationDevicesModel::update(const DeviceStatus& status)
{
    const int row = rowOf(status.port);
    if (row < 0) {
        // New rows go at the end, so the table keeps the order in which ports first reported.
        beginInsertRows({}, m_rows.size(), m_rows.size());
        m_rows.append({status, {}, false});
        endInsertRows();
        return;
    }
    // A port that comes back after its device was unplugged starts a new row's life.
    if (m_rows[row].finished && status.step != ProvisionStep::Done)
        m_rows[row] = Row{status, {}, false};
    else
        m_rows[row].status = status;
    // The whole row is signalled because every column is derived from the status.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void StationDevicesModel::finish(const DeviceStatus& status, const JournalRecord& record)
{
    // Going through update first guarantees that the port has a row, so rowOf cannot return -1 on
    // the next line.
    update(status);
    Row& row = m_rows[rowOf(status.port)];
    row.finished = true;
    row.identity.model = record.model;
    row.identity.imei = record.imei;
    row.identity.iccid = record.iccid;
    row.identity.deviceId = record.deviceId;
    // The label carries the firmware read after provisioning. No dataChanged is sent for the
    // identity because no column shows it.
    row.identity.firmwareVersion = record.firmwareAfter;
}

void StationDevicesModel::remove(const QString& port)
{
    const int row = rowOf(port);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void StationDevicesModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void StationDevicesModel::retranslate()
{
    // Header and cell texts are translated each time data() and headerData() are called, so both
    // are re-signalled after a language switch.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The guard keeps an empty model from signalling a range that ends at row -1.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, ColumnCount - 1));
}

bool StationDevicesModel::identity(int row, DeviceIdentity* identity) const
{
    // Returns false for a row out of range, a row not yet finished, or a finished device without
    // an IMEI; *identity is left untouched in those cases.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).finished ||
        m_rows.at(row).identity.imei.isEmpty())
        return false;
    *identity = m_rows.at(row).identity;
    return true;
}
