/*
 * Edits the temperature thresholds of the 1-Wire sensors: kRowCount rows, each a label and a set
 * of OneWireThresholdControls (min, max, difference, mode) placed in a grid inside the form's
 * container. Row i edits the record of the sensor number stored at position i of the oneWireOrder
 * setting, so rows follow the sensor order rather than the sensor numbers. The constructor assigns
 * those numbers, loads the records, and only then connects acceptance to storeThresholds. Whether
 * each row's controls are editable is worked out again whenever its mode or the line-off box
 * changes.
 */
#include "onewiresensorssettings.h"

#include "ui_onewiresensorssettings.h"

#include "devicetypes.h"
#include "settingregistry.h"
#include "settingsimage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
// Column 0 holds the row labels, and the controls begin in column 1 below their headers.
constexpr int kFirstControlColumn = 1;
} // namespace

OneWireSensorsSettings::OneWireSensorsSettings(QWidget* parent)
    : QDialog(parent), ui(new Ui::OneWireSensorsSettings), m_rows(kRowCount)
{
    ui->setupUi(this);

    auto* grid = new QGridLayout(ui->container);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList headers = {tr("Min") + ",°C", tr("Max") + ",°C", tr("Diff") + ",°C",
                                 tr("Mode")};
    for (int i = 0; i < headers.size(); ++i) {
        auto* label = new QLabel(headers.at(i), ui->container);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, kFirstControlColumn + i);
    }

    for (int row = 0; row < kRowCount; ++row) {
        // The header labels occupy grid row 0, so the first sensor row lands in grid row 1 and
        // each next one below it.
        const int gridRow = grid->rowCount();
        grid->addWidget(new QLabel(tr("Temperature %1:").arg(row + 1), ui->container), gridRow, 0);
        OneWireThresholdControls& controls = m_rows[row].controls;
        controls.create(ui->container, QString::number(row + 1));
        controls.applyModeTexts();
        controls.addToGrid(grid, gridRow, kFirstControlColumn);
        connect(controls.mode, &QComboBox::currentTextChanged, this,
                [this, row] { updateRowState(row); });
    }

    // Numbers must be assigned before loading, because each row loads the record chosen by its
    // number.
    assignSensorIndexes();
    loadThresholds();
    // Runs after the form's own connection to accept(): the dialog closes, then stores.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this,
            &OneWireSensorsSettings::storeThresholds);
    ui->oneWireLineOff->hide();
}

OneWireSensorsSettings::~OneWireSensorsSettings()
{
    delete ui;
}

void OneWireSensorsSettings::assignSensorIndexes()
{
    const uint8_t* order = settingField(SettingId::oneWireOrder);
    // Only the first kRowCount bytes of the order are read.
    for (int row = 0; row < kRowCount; ++row)
        m_rows[row].index = order[row];
}

bool OneWireSensorsSettings::validSensor(int row) const
{
    const int index = m_rows.at(row).index;
    // Only numbers in 0..kRecordCount-1 have a threshold record.
    return index >= 0 && index < OneWireThresholdControls::kRecordCount;
}

void OneWireSensorsSettings::loadThresholds()
{
    // For RXE devices the line-off box is cleared before the row states are worked out below.
    if (currentDeviceType == RXE)
        ui->oneWireLineOff->setChecked(false);
    for (int row = 0; row < kRowCount; ++row) {
        m_rows.at(row).controls.load(m_rows.at(row).index);
        updateRowState(row);
    }
}

void OneWireSensorsSettings::storeThresholds()
{
    for (const Row& row : qAsConst(m_rows))
        row.controls.store(row.index);
}

// updateState receives true when the line is switched off or the row's position holds no valid
// sensor number.
void OneWireSensorsSettings::updateRowState(int row)
{
    // A position holding no valid sensor number has no record to edit.
    m_rows.at(row).controls.updateState(ui->oneWireLineOff->isChecked() || !validSensor(row));
}

void OneWireSensorsSettings::on_oneWireLineOff_stateChanged(int state)
{
    Q_UNUSED(state)
    for (int row = 0; row < kRowCount; ++row)
        updateRowState(row);
}
