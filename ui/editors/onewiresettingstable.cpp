/*
 * Builds the 1-Wire tab's grid: a header row, then one row per sensor number 0..9 with its order
 * position, live temperature and a set of threshold controls, all parented to the table. The
 * constructor applies the texts, the order labels, the thresholds and the temperatures, in that
 * order. retranslate() runs again on each language change. updateTemperatures() refreshes the
 * temperatures and the order labels. storeThresholds() and settingControls() carry the rows back
 * into setting `oneWireThresholds`, and row r edits record r wherever the sensor sits in the
 * order.
 */
#include "onewiresettingstable.h"

#include "onewiretemperature.h"
#include "settingregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Grid columns from left to right. Min, Max, Diff and Mode must stay consecutive and in this
// order, because addToGrid() places the four threshold controls at MinColumn and the three columns
// after it.
enum Column
{
    SensorColumn,
    IndexColumn,
    TemperatureColumn,
    MinColumn,
    MaxColumn,
    DiffColumn,
    ModeColumn,
    // This column stays empty; its stretch takes the spare width, so the controls keep to the
    // left.
    FillColumn
};

QLabel* makeLabel(QWidget* parent, Qt::Alignment alignment, const QString& name = QString())
{
    auto* label = new QLabel(parent);
    label->setAlignment(alignment);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

OneWireSettingsTable::OneWireSettingsTable(QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)),
      m_sensorHeader(makeLabel(this, Qt::AlignCenter)),
      m_indexHeader(makeLabel(this, Qt::AlignCenter)),
      m_minHeader(makeLabel(this, Qt::AlignCenter)), m_maxHeader(makeLabel(this, Qt::AlignCenter)),
      m_diffHeader(makeLabel(this, Qt::AlignCenter)), m_modeHeader(makeLabel(this, Qt::AlignCenter))
{
    QLabel* temperatureHeader = makeLabel(this, Qt::AlignCenter);
    temperatureHeader->setText(QStringLiteral("t°C"));
    temperatureHeader->setMinimumWidth(40);

    m_grid->addWidget(m_sensorHeader, 0, SensorColumn);
    m_grid->addWidget(m_indexHeader, 0, IndexColumn);
    m_grid->addWidget(temperatureHeader, 0, TemperatureColumn);
    m_grid->addWidget(m_minHeader, 0, MinColumn);
    m_grid->addWidget(m_maxHeader, 0, MaxColumn);
    m_grid->addWidget(m_diffHeader, 0, DiffColumn);
    m_grid->addWidget(m_modeHeader, 0, ModeColumn);
    m_grid->setColumnStretch(FillColumn, 1);

    m_rows.resize(kSensorCount);
    for (int sensor = 0; sensor < kSensorCount; ++sensor) {
        // Object names count from 1, so sensor 0's controls end in "1", as in oneWireMin1.
        const QString n = QString::number(sensor + 1);
        OneWireTableRow& row = m_rows[sensor];
        row.sensorLabel = makeLabel(this, Qt::AlignLeft | Qt::AlignVCenter, "oneWireSensor" + n);
        row.orderLabel = makeLabel(this, Qt::AlignCenter, "oneWireOrder" + n);
        row.temperatureLabel = makeLabel(this, Qt::AlignCenter, "oneWireTemperature" + n);
        row.thresholds.create(this, n);

        // Row 0 holds the headers, so sensor r sits on grid row r + 1.
        const int gridRow = 1 + sensor;
        m_grid->addWidget(row.sensorLabel, gridRow, SensorColumn);
        m_grid->addWidget(row.orderLabel, gridRow, IndexColumn);
        m_grid->addWidget(row.temperatureLabel, gridRow, TemperatureColumn);
        row.thresholds.addToGrid(m_grid, gridRow, MinColumn);
        // A mode change re-enables only the spin boxes that mode uses. The row is looked up by
        // index at call time.
        connect(row.thresholds.mode, &QComboBox::currentTextChanged, this,
                [this, sensor] { m_rows.at(sensor).thresholds.updateState(); });
    }

    // The texts are applied here as well as on language changes, so the table never starts blank.
    retranslate();
    updateIndexes();
    // This must follow retranslate(), which fills the mode items. load() looks the stored mode up
    // among them; with no items, findData() gives -1 and the first item would be chosen.
    loadThresholds();
    updateTemperatures();
}

void OneWireSettingsTable::retranslate()
{
    m_sensorHeader->setText(tr("Sensor"));
    m_indexHeader->setText(tr("Index"));
    m_minHeader->setText(tr("Min") + ",°C");
    m_maxHeader->setText(tr("Max") + ",°C");
    m_diffHeader->setText(tr("Diff") + ",°C");
    m_modeHeader->setText(tr("Mode"));
    for (int sensor = 0; sensor < m_rows.size(); ++sensor) {
        const OneWireTableRow& row = m_rows.at(sensor);
        row.sensorLabel->setText(tr("Sensor %1:").arg(sensor + 1));
        row.thresholds.applyModeTexts();
        // A cell has no label of its own: its name says the sensor and the column.
        const QString sensorName = tr("Sensor %1").arg(sensor + 1);
        // The header texts are set above, so a name reads, for example, "Sensor 3, Min,°C".
        const std::pair<QWidget*, QString> cells[] = {
            {static_cast<QWidget*>(row.thresholds.min), m_minHeader->text()},
            {static_cast<QWidget*>(row.thresholds.max), m_maxHeader->text()},
            {static_cast<QWidget*>(row.thresholds.diff), m_diffHeader->text()},
            {static_cast<QWidget*>(row.thresholds.mode), m_modeHeader->text()}};
        for (const auto& [cell, column] : cells) {
            if (cell)
                cell->setAccessibleName(sensorName + QStringLiteral(", ") + column);
        }
    }
}

void OneWireSettingsTable::updateIndexes()
{
    // Byte p of the order holds the sensor at position p. Each sensor takes the first position
    // that holds it: order bytes 4, 0, … give sensor 0 position 1, shown as "2". A sensor absent
    // from the order keeps its previous position.
    const uint8_t* order = settingField(SettingId::oneWireOrder);
    for (int sensor = 0; sensor < m_rows.size(); ++sensor) {
        OneWireTableRow& row = m_rows[sensor];
        for (int position = 0; position < kSensorCount; ++position) {
            if (order[position] == sensor) {
                row.orderPosition = position;
                break;
            }
        }
        row.orderLabel->setText(QString::number(row.orderPosition + 1));
    }
}

void OneWireSettingsTable::loadThresholds()
{
    // Record r goes to row r. updateState() then enables each row's spin boxes to match its loaded
    // mode.
    for (int sensor = 0; sensor < m_rows.size(); ++sensor) {
        m_rows.at(sensor).thresholds.load(sensor);
        m_rows.at(sensor).thresholds.updateState();
    }
}

void OneWireSettingsTable::storeThresholds()
{
    for (int sensor = 0; sensor < m_rows.size(); ++sensor)
        m_rows.at(sensor).thresholds.store(sensor);
}

QList<SettingControl> OneWireSettingsTable::settingControls() const
{
    QList<SettingControl> controls;
    // Each row adds the controls of its own record, so the list starts with record 0.
    for (int sensor = 0; sensor < m_rows.size(); ++sensor)
        controls += m_rows.at(sensor).thresholds.settingControls(sensor);
    return controls;
}

void OneWireSettingsTable::updateTemperatures()
{
    for (int sensor = 0; sensor < m_rows.size(); ++sensor) {
        // Raw values are tenths of a degree, so 235 shows as "23.5". A raw -2000
        // (kOneWireNotAdded) gives -200.0 and shows a dash instead of a number.
        const double celsius = oneWireRawTemperature(sensor) / 10.0;
        m_rows.at(sensor).temperatureLabel->setText(qFuzzyCompare(celsius, -200.0)
                                                        ? QStringLiteral("— ")
                                                        : QString::number(celsius, 'f', 1));
    }
    // The order labels are refreshed together with the temperatures.
    updateIndexes();
}

void OneWireSettingsTable::changeEvent(QEvent* event)
{
    // Texts are rebuilt on a language change before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
