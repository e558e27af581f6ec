#pragma once

#include "settingcontrol.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;

// Editor of the device's six digital inputs: each counts pulses (with a pulse filter and
// pulse-count alarms) or works as a guard contact. Rows beyond the model's input count are
// hidden but still loaded and stored, so their settings travel back unchanged.
class InputsSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kInputCount = 6;

    explicit InputsSettingsWidget(QWidget* parent = nullptr);

    // Row i is visible when i < n.
    void setInputCount(int n);
    int inputCount() const { return m_inputCount; }

    // Settings image -> rows (settings 12-15/100/101, 38-41/102/103, 154-157/248/249, 242-247).
    void loadSettings();
    // Rows -> settings image: every control of settingControls() stores its part.
    void storeSettings();
    // The controls with the parts of the settings they edit. An alarm switch stores its flag
    // only while its input counts pulses, so a guard input always stores both alarms off.
    QList<SettingControl> settingControls() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct InputRow
    {
        QLabel* label;
        QComboBox* mode;
        QComboBox* guardEdge;
        QSpinBox* pulse;
        QSpinBox* pause;
        QCheckBox* moreOn;
        QSpinBox* moreCount;
        QComboBox* morePeriod;
        QCheckBox* lessOn;
        QSpinBox* lessCount;
        QComboBox* lessPeriod;

        QList<QWidget*> widgets() const;
    };

    void buildHeader();
    void buildRow(int input);
    QLabel* addHeader(const char* text, int row, int column, int rowSpan, int columnSpan,
                      Qt::Alignment alignment);
    void retranslate();
    void updateRowState(int input);

    QGridLayout* m_grid;
    QLabel* m_picture;
    QLabel* m_filterHeader = nullptr;
    QLabel* m_pulseHeader = nullptr;
    QList<QPair<QLabel*, const char*>> m_headers;
    QList<InputRow> m_rows;
    int m_inputCount = kInputCount;
};
