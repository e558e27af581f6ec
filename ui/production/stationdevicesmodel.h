#pragma once

#include "deviceprovisioner.h"
#include "labeltemplate.h"

#include <QAbstractTableModel>
#include <QList>

// The station's devices as the production page's table shows them: one row per port, in the
// order the ports came, with the identity of each finished device for its label.
class StationDevicesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Port,
        Model,
        Imei,
        Step,
        Result,
        ColumnCount
    };

    explicit StationDevicesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void update(const DeviceStatus& status);
    void finish(const DeviceStatus& status, const JournalRecord& record);
    void remove(const QString& port);
    void clear();
    // The headers in the language installed now.
    void retranslate();

    const DeviceStatus& status(int row) const { return m_rows.at(row).status; }
    // The finished device's identity; false while it has none (under way, never identified).
    bool identity(int row, DeviceIdentity* identity) const;

private:
    struct Row
    {
        DeviceStatus status;
        DeviceIdentity identity;
        bool finished = false;
    };
    int rowOf(const QString& port) const;

    QList<Row> m_rows;
};
