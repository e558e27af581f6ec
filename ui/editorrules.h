#pragma once

#include <cstdint>

class QWidget;

namespace Ui {
class MainWindow;
}

// Which editors of the settings pages are usable, given the state of the switches they depend on
// (operation mode, Modbus, +8 V output, Bolid, 1-Wire, resistance control, current loop, IP
// protocol). Each rule runs when its switch changes and while values are loaded.
class EditorRules
{
public:
    EditorRules(Ui::MainWindow* ui, QWidget* oneWireTable);

    void sessionTimeoutToggled(int state);
    // `selectedModel` is the model in the selector, `deviceType` the model byte.
    void operationModeChanged(uint8_t selectedModel, uint8_t deviceType);
    void extModbusToggled(int state, uint8_t deviceType);
    void modbusPowerToggled(int state);
    void output8vToggled(int state);
    // While settings are loaded the loaded Modbus switch is the truth: switching Bolid off then
    // does not hand the remembered state back (`restoreModbus` false).
    void bolidToggled(bool restoreModbus);
    void settingsTopicToggled();
    void oneWireToggled(int state, uint8_t deviceType);
    void resistanceControlToggled(int state);
    void currentLoopToggled(int state);
    void sendThresholdToggled(int state);
    void ipProtocolChanged();
    // The 1-Wire polling period is usable only while some sensor has a threshold rule.
    void oneWirePollingFromThresholds();

private:
    // Enabled states that follow from several switches, recomputed whenever one of them changes.
    void updateModbusPower();
    void updateCurrentLoop();

    Ui::MainWindow* ui;
    QWidget* oneWireTable;
    // State of extModbusEnable while Bolid polling holds it off.
    bool modbusBeforeBolid = false;
};
