#pragma once

#include "labelprinter.h"

#include <QString>

class SettingsSaver;

// What the production page keeps in settings.cfg: whether it is shown, the station, the chosen
// profiles and the label printer's settings.
struct ProductionSettings
{
    bool pageShown = false;
    QString station;
    QString operatorName;
    QString testProfile;
    QString settingsProfile;
    LabelPrinterSettings printer;

    static ProductionSettings read(const SettingsSaver& saver);
    void write(SettingsSaver& saver) const;
};
