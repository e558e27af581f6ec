/*
 * Enables and disables main-window editors to follow the switches they depend on. Each public
 * method handles one switch, and the private update methods recompute states that several switches
 * share. Switches that exclude each other (Modbus and Bolid, Modbus and 1-Wire on RXE, Modbus +8 V
 * and the output switch) are settled by unchecking the other box. The object only reads and writes
 * widgets, except for the 1-Wire polling rule, which reads the settings image.
 */
#include "editorrules.h"

#include "devicetypes.h"
#include "settingsimage.h"
#include "ui_mainwindow.h"

#include <initializer_list>

namespace {

constexpr int kTransparentChannel = 2;
constexpr int kNonIp = 3;
constexpr int kOneWireSensors = 10;
constexpr int kThresholdSize = 4; // Max, Min, Diff, mode
constexpr int kModeByte = 3;

void setEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

} // namespace

EditorRules::EditorRules(Ui::MainWindow* ui, QWidget* oneWireTable)
    : ui(ui), oneWireTable(oneWireTable)
{
}

void EditorRules::sessionTimeoutToggled(int state)
{
    // A checked timeout starts at 1; when unchecked, the spin box is emptied.
    ui->sesTimeoutSpinBox->setEnabled(state != 0);
    if (state != 0)
        ui->sesTimeoutSpinBox->setValue(1);
    else
        ui->sesTimeoutSpinBox->clear();
}

void EditorRules::operationModeChanged(uint8_t selectedModel, uint8_t deviceType)
{
    const bool transparent =
        ui->operationModeComboBox->currentData().toInt() == kTransparentChannel;
    setEnabled({ui->colPeriodWidget, ui->transmissionPeriodWidget, ui->timeZoneWidget,
                ui->topicNameLabel, ui->clientNameLabel, ui->MQTTTopicName, ui->MQTTClientName,
                ui->authGroup},
               !transparent);
    // The QoS group is changed only for these models; for the others its enabled state is left as
    // it was.
    if (selectedModel == RXC || selectedModel == RXC_GSM || deviceType == RXC_R2)
        ui->mqttQosSettings->setEnabled(!transparent);
    ui->sesTimeoutWidget->setEnabled(transparent);
}

void EditorRules::extModbusToggled(int state, uint8_t deviceType)
{
    const bool on = state != 0;
    if (!on)
        ui->modbusUse8V->setChecked(false);
    setEnabled({ui->modBusGroupBox, ui->modbusPollButton, ui->label_21, ui->extModbusSlaveId}, on);
    updateModbusPower();
    // On RXE, external Modbus and 1-Wire exclude each other: switching either one on unchecks the
    // other.
    if (on && deviceType == RXE)
        ui->ext1WireEnable->setChecked(false);
}

void EditorRules::modbusPowerToggled(int state)
{
    // The +8 V output powers either the Modbus sensors or the output switch, not both.
    if (state != 0)
        ui->Activate8vCheckBox->setChecked(false);
    updateModbusPower();
}

void EditorRules::output8vToggled(int state)
{
    if (state != 0)
        ui->modbusUse8V->setChecked(false);
    updateModbusPower();
}

// "Use +8 V" needs Modbus on and the output switch off; its warm-up needs it checked with Modbus
// on; the output switch is free while "Use +8 V" is off.
void EditorRules::updateModbusPower()
{
    // The states are recomputed from the current boxes, so the result does not depend on which
    // toggle ran first.
    const bool modbus = ui->extModbusEnable->isChecked();
    const bool power = ui->modbusUse8V->isChecked();
    ui->modbusUse8V->setEnabled(modbus && !ui->Activate8vCheckBox->isChecked());
    setEnabled({ui->modbusWarmUp, ui->label_72}, modbus && power);
    ui->Activate8vCheckBox->setEnabled(!power);
}

void EditorRules::bolidToggled(bool restoreModbus)
{
    const bool on = ui->bolidEnable->isChecked();
    setEnabled({ui->label_80, ui->label_81, ui->label_82, ui->bolidAddress, ui->bolidPollingPeriod,
                ui->bolidAlarmLevel},
               on);
    if (on) {
        // The Modbus state is remembered before Bolid forces it off, so switching Bolid off can
        // hand it back.
        modbusBeforeBolid = ui->extModbusEnable->isChecked();
        ui->extModbusEnable->setChecked(false);
    } else if (restoreModbus) {
        ui->extModbusEnable->setChecked(modbusBeforeBolid);
    }
    ui->extModbusEnable->setEnabled(!on);
}

void EditorRules::settingsTopicToggled()
{
    setEnabled({ui->mqttSetAuthGroup, ui->mqttSetWidget}, ui->settingsTopicEnable->isChecked());
}

void EditorRules::oneWireToggled(int state, uint8_t deviceType)
{
    setEnabled({oneWireTable, ui->oneWireControls}, state != 0);
    if (state != 0 && deviceType == RXE)
        ui->extModbusEnable->setChecked(false);
}

void EditorRules::resistanceControlToggled(int state)
{
    setEnabled({ui->rxdGuardSettings, ui->warmUpSettings_2}, state != 0);
}

void EditorRules::currentLoopToggled(int)
{
    updateCurrentLoop();
}

void EditorRules::sendThresholdToggled(int)
{
    updateCurrentLoop();
}

// The thresholds matter only when the loop is on and data is sent on crossing them.
void EditorRules::updateCurrentLoop()
{
    const bool loop = ui->enableCLoop->isChecked();
    setEnabled({ui->warmUpSettings, ui->sendDataThreshold}, loop);
    ui->groupBox_8->setEnabled(loop && ui->sendDataThreshold->isChecked());
}

void EditorRules::ipProtocolChanged()
{
    // Every protocol code other than the non-IP one enables the MQTT group.
    ui->MQTT_GroupBox->setEnabled(ui->IpProtocolBox->currentData().toInt() != kNonIp);
}

void EditorRules::oneWirePollingFromThresholds()
{
    // Reads the stored thresholds, not the editors. Sensor s has its mode byte at s * 4 + 3, so
    // sensor 2's is byte 11, and any non-zero mode byte enables the polling period.
    bool anyRule = false;
    for (int sensor = 0; sensor < kOneWireSensors; ++sensor)
        anyRule =
            anyRule || settingsImage.oneWireThresholds[sensor * kThresholdSize + kModeByte] != 0;
    setEnabled({ui->oneWirePollingLabel, ui->oneWirePeriod}, anyRule);
}
