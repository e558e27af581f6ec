#pragma once

#include "onewirethresholdcontrols.h"

#include <QDialog>
#include <QVector>

namespace Ui {
class OneWireSensorsSettings;
}

// Dialog form of the 1-Wire threshold editor: one row per position of the sensor order, each
// editing the threshold record of the sensor at that position.
class OneWireSensorsSettings : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 10;

    explicit OneWireSensorsSettings(QWidget* parent = nullptr);
    ~OneWireSensorsSettings() override;

    // Row i's sensor number := byte i of setting `oneWireOrder`.
    void assignSensorIndexes();
    // Setting 250 -> rows (record of the row's sensor); rows of no valid sensor stay disabled.
    void loadThresholds();
    // Rows -> setting `oneWireThresholds`.
    void storeThresholds();
    void updateRowState(int row);

    const OneWireThresholdControls& rowControls(int row) const { return m_rows.at(row).controls; }
    int rowIndex(int row) const { return m_rows.at(row).index; }

private slots:
    void on_oneWireLineOff_stateChanged(int state);

private:
    struct Row
    {
        OneWireThresholdControls controls;
        int index = 0; // sensor number at this position
    };

    bool validSensor(int row) const;

    Ui::OneWireSensorsSettings* ui;
    QVector<Row> m_rows;
};
