#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The widgets of one schedule editor. The references do not own: the widgets belong to the
// editor's container. Only the page of the selected type is visible.
struct ServerScheduleUi
{
    QWidget* dailyPage = nullptr;
    QList<QCheckBox*> hourChecks; // hours 0..23
    QPushButton* dailyCheckAll = nullptr;

    QWidget* monthlyPage = nullptr;
    QSpinBox* monthlyHour = nullptr;
    QCheckBox* monthlyRandom = nullptr;
    QList<QCheckBox*> dayChecks; // days 1..31
    QCheckBox* lastDayCheck = nullptr;
    QPushButton* monthlyCheckAll = nullptr;

    QWidget* weeklyPage = nullptr;
    QSpinBox* weeklyHour = nullptr;
    QCheckBox* weeklyRandom = nullptr;
    QList<QCheckBox*> weekdayChecks; // Monday..Sunday
    QPushButton* weeklyCheckAll = nullptr;

    QWidget* hourlyPage = nullptr;
    QList<QCheckBox*> minuteChecks; // minutes 0, 5, .. 55
    QPushButton* hourlyCheckAll = nullptr;

    QSpinBox* attemptsSpin = nullptr; // transmission editor only
    QSpinBox* pauseSpin = nullptr;    // transmission editor only
    QComboBox* typeCombo = nullptr;

    struct Labels
    {
        QLabel* type = nullptr;
        QLabel* monthlyHour = nullptr;
        QLabel* weeklyHour = nullptr;
        QLabel* repeat = nullptr;  // transmission editor only
        QLabel* times = nullptr;   // transmission editor only
        QLabel* minutes = nullptr; // transmission editor only
    } labels;
};
