#pragma once

#include "onewirethresholdcontrols.h"

#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;

// One row of the threshold table; row r stands for sensor number r.
struct OneWireTableRow
{
    QLabel* sensorLabel = nullptr;
    QLabel* orderLabel = nullptr;
    QLabel* temperatureLabel = nullptr;
    OneWireThresholdControls thresholds; // Min, Max, Diff and the mode
    int orderPosition = 0;               // place of sensor r in the sensor order
};

// The 1-Wire tab's table: per sensor its place in the sensor order (setting `oneWireOrder`), its
// live temperature (state `oneWireTemperatures`) and its threshold rule (setting
// `oneWireThresholds`).
class OneWireSettingsTable : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSensorCount = 10;

    explicit OneWireSettingsTable(QWidget* parent = nullptr);

    // Order labels from setting `oneWireOrder`.
    void updateIndexes();
    // Setting 250 -> rows; row r shows record r whatever the order.
    void loadThresholds();
    // Rows -> setting `oneWireThresholds`.
    void storeThresholds();
    // The controls of every row with their bytes of setting `oneWireThresholds`.
    QList<SettingControl> settingControls() const;
    // Temperature labels from state `oneWireTemperatures`, then the order labels.
    void updateTemperatures();
    void retranslate();

    const OneWireTableRow& row(int sensor) const { return m_rows.at(sensor); }

protected:
    void changeEvent(QEvent* event) override;

private:
    QGridLayout* m_grid;
    QLabel* m_sensorHeader;
    QLabel* m_indexHeader;
    QLabel* m_minHeader;
    QLabel* m_maxHeader;
    QLabel* m_diffHeader;
    QLabel* m_modeHeader;
    QVector<OneWireTableRow> m_rows;
};
