#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// One row of the sensor order: the sensor's name, its last temperature text and its number.
struct OneWireSensorItem
{
    QString name;
    QString temperature;
    int index = 255; // sensor number 0..9; 255 for a row created empty
};

// The 1-Wire sensor order (setting `oneWireOrder`) as a two-column list that views reorder by drag
// and drop or by moving rows; column 0 is the sensor name, column 1 its live temperature.
class OneWireSensorsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kMaxSensors = 10;

    OneWireSensorsModel(QObject* parent, int sensorCount);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rebuilds the rows from the sensor order in the settings image.
    void loadOrder();
    // Refills column 1 from the temperatures in the settings image (state `oneWireTemperatures`).
    void updateTemperatures();
    // Sensor numbers in row order.
    QVector<int> newIndexes() const;

    int sensorCount() const { return m_sensorCount; }
    void setSensorCount(int count);

private:
    QVector<OneWireSensorItem> m_items;
    int m_sensorCount;
};
