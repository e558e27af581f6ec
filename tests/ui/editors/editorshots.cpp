// Renders every editor with sample values to PNG files, for looking at them: editorshots <folder>.
#include "extendedmodbuswidget.h"
#include "inputssettingswidget.h"
#include "onewiresensorsdialog.h"
#include "onewiresensorssettings.h"
#include "onewiresettingstable.h"
#include "rxmmodbusdevicewidget.h"
#include "scheduleeditor.h"
#include "settingsimage.h"

#include "tarnresources.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QStyleFactory>
#include <QTableView>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstring>

namespace {

// Output folder, set once in main before any shot is taken.
QDir g_folder;

// Shows the widget, lets pending events run, activates its layout and resizes it to its size hint,
// then grabs it into name.png; a failed save only warns, so the remaining shots still run.
void shoot(QWidget* widget, const QString& name)
{
    // Laid out at its preferred size: adjustSize() would cap a window at two thirds of the
    // small offscreen screen.
    widget->show();
    QApplication::processEvents();
    if (widget->layout())
        widget->layout()->activate();
    widget->resize(widget->sizeHint());
    // Runs the events from the resize so the grab sees the new geometry.
    QApplication::processEvents();
    const QString path = g_folder.filePath(name + ".png");
    if (!widget->grab().save(path))
        qWarning("cannot write %s", qPrintable(path));
}

// Fills the global settings image that every editor loads: cleared, defaults applied, then chosen
// fields overwritten; it must run before any editor loads.
void sampleImage()
{
    clearSettingsImage();
    applySettingDefaults();
    currentDeviceType = 33;
    settingsImage.inputMode2 = 2;
    settingsImage.guardMode2 = 3;
    settingsImage.pulseAlarm1[0] = 3;
    // Multi-byte fields are little-endian byte arrays; this four-byte value starts two bytes into
    // pulseAlarm1.
    qToLittleEndian<quint32>(1500, settingsImage.pulseAlarm1 + 2);
    qToLittleEndian<quint16>(50, settingsImage.pulseFilter1);
    qToLittleEndian<quint16>(120, settingsImage.pulseFilter1 + 2);

    const uint8_t polls[] = {3, 2, 0x10, 0x00, 1, 9, 0x00, 0x01, 4, 4, 0x20, 0x4E};
    // Copies the raw bytes to the start of the field; the rest keeps what clearing and defaults
    // left.
    std::memcpy(settingsImage.modbusPolls, polls, sizeof polls);
    const uint8_t formats[] = {5, 1, 9};
    std::memcpy(settingsImage.modbusPollFormats, formats, sizeof formats);
    const quint16 registers[] = {0x4148, 0x0000, 0,      0,      0xA5F0, 0x0000,
                                 0,      0,      0x4009, 0x21FB, 0x5444, 0x2D18};
    // Twelve 16-bit values written two bytes apart, low byte first.
    for (int i = 0; i < 12; ++i)
        qToLittleEndian<quint16>(registers[i], settingsImage.extModbusValues + 2 * i);

    const qint16 temperatures[] = {235, -1500, -2000, 210, -55, -2000, -2000, -2000, -2000, 1250};
    // Ten signed 16-bit values written as little-endian pairs over the temperature field viewed as
    // bytes.
    for (int i = 0; i < 10; ++i)
        qToLittleEndian<qint16>(
            temperatures[i], reinterpret_cast<uchar*>(&settingsImage.oneWireTemperatures) + 2 * i);
    const uint8_t order[] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(settingsImage.oneWireOrder, order, sizeof order);
    // uint8_t(-10) wraps to the byte 246.
    const uint8_t thresholds[] = {30, uint8_t(-10), 0, 1, 0, 0, 5, 2};
    std::memcpy(settingsImage.oneWireThresholds, thresholds, sizeof thresholds);

    TSchedule schedule{};
    schedule.type = ScheduleDaily;
    // Bit positions 8 and 20 are set; the fields below are likewise set as bit masks.
    schedule.hours = (1u << 8) | (1u << 20);
    schedule.monthDays = (1u << 1) | (1u << 15) | 1u;
    schedule.weekDays = (1u << 1) | (1u << 5);
    // Sets the top bit and puts 10 in the low bits, giving 138.
    schedule.hourAndRandom = 0x80 | 10;
    schedule.fiveMinutes = 0x0801;
    // Packs the struct into the transmitSchedule bytes that the schedule editors later load.
    scheduleToBytes(schedule, settingsImage.transmitSchedule);
    const uint8_t retry[] = {3, 15, 0};
    std::memcpy(settingsImage.transmitRetry, retry, sizeof retry);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    initTarnResources(); // the pulse picture and the arrow icons
    // The Fusion style and a fixed palette make the shots independent of the host platform's
    // style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    QApplication::setPalette(palette);

    // Uses the first argument, or "shots" in the current directory; mkpath creates any missing
    // parents and does nothing if the folder exists.
    g_folder = QDir(argc > 1 ? argv[1] : "shots");
    g_folder.mkpath(".");
    sampleImage();

    QGroupBox inputsGroup("Inputs settings");
    // Owned by the group box through its layout; the group is on the stack and deletes it when
    // main returns.
    auto* inputs = new InputsSettingsWidget;
    (new QVBoxLayout(&inputsGroup))->addWidget(inputs);
    inputs->loadSettings();
    shoot(&inputsGroup, "inputs");
    // Same group shot again after reducing to two inputs; shoot resizes it to the new size hint.
    inputs->setInputCount(2);
    shoot(&inputsGroup, "inputs-two");

    QGroupBox modbusGroup("Modbus");
    auto* modbusLayout = new QVBoxLayout(&modbusGroup);
    for (int entry = 0; entry < 10; ++entry) {
        auto* row = new RXMModbusDeviceWidget;
        row->loadPollEntry(entry);
        // The read value is 0x1A2B times the entry index, for example 0x4E81 for entry 3; for
        // entries 0 to 9 it fits in 16 bits.
        row->showReadData(quint16(0x1A2B * entry));
        modbusLayout->addWidget(row);
    }
    shoot(&modbusGroup, "modbus-rows");

    ExtendedModbusWidget extended;
    extended.loadSettings();
    shoot(&extended, "modbus-extended");
    // Same widget shot again after picking the selector's second entry.
    extended.addressFormatSelector()->setCurrentIndex(1);
    shoot(&extended, "modbus-extended-hex");

    QGroupBox oneWireGroup("1-Wire");
    (new QVBoxLayout(&oneWireGroup))->addWidget(new OneWireSettingsTable);
    shoot(&oneWireGroup, "onewire-table");

    OneWireSensorsDialog orderDialog(nullptr, 10);
    // Ten sensors, with row 1 selected so the shot shows a selection.
    orderDialog.view()->selectRow(1);
    shoot(&orderDialog, "onewire-order");

    OneWireSensorsSettings thresholdDialog;
    shoot(&thresholdDialog, "onewire-thresholds");

    QGroupBox transmitBox("Transmission schedule");
    QGroupBox collectBox("Collection schedule");
    ServerScheduleUi transmit;
    ServerScheduleUi collect;
    ScheduleEditor::compose(transmit, &transmitBox, true);
    ScheduleEditor::compose(collect, &collectBox, false);
    ScheduleEditor::loadFromImage(transmit, collect);
    // Indexed by the type value in the loop below, so entry 0 only fills the unused slot.
    const char* const names[] = {"", "hourly", "daily", "monthly", "weekly"};
    for (int type = ScheduleHourly; type <= ScheduleWeekly; ++type) {
        // findData picks the combo entry whose data is the type; storeToImage writes that choice
        // back to the image before the shot.
        transmit.typeCombo->setCurrentIndex(transmit.typeCombo->findData(type));
        ScheduleEditor::storeToImage(transmit, collect);
        shoot(&transmitBox, QString("schedule-transmit-%1").arg(names[type]));
    }
    collect.typeCombo->setCurrentIndex(collect.typeCombo->findData(int(ScheduleMonthly)));
    ScheduleEditor::storeToImage(transmit, collect);
    shoot(&collectBox, "schedule-collect-monthly");
    // Returns without entering the event loop, because every shot has already been taken
    // synchronously.
    return 0;
}
