#pragma once

#include "settingcontrol.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class QString;
class QWidget;

// Min, Max and Diff spin boxes and the mode selector of one 1-Wire threshold record
// (setting `oneWireThresholds`, record k at bytes 4k..4k+3: Max, Min, Diff as signed bytes, then
// the mode). Both threshold editors build their rows from it.
struct OneWireThresholdControls
{
    enum Mode
    {
        ThresholdOff = 0,
        Threshold = 1,
        Differential = 2
    };
    static constexpr int kRecordCount = 10;

    QSpinBox* min = nullptr;
    QSpinBox* max = nullptr;
    QSpinBox* diff = nullptr;
    QComboBox* mode = nullptr;

    void create(QWidget* parent, const QString& nameSuffix);
    // Min, Max, Diff and the mode from `column` on.
    void addToGrid(QGridLayout* grid, int row, int column) const;
    // The mode names "Threshold off", "Threshold", "Differential" in the installed language.
    void applyModeTexts() const;

    // A record outside 0..9 is never read or written.
    void load(int record) const;
    void store(int record) const;
    // The four controls with their bytes of record `record`; a mode the selector does not list
    // is kept.
    QList<SettingControl> settingControls(int record) const;

    // Min and Max follow mode 1, Diff mode 2; with `allOff` every control is disabled.
    void updateState(bool allOff = false) const;
};
