#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

class QWidget;

// Which groups, state blocks and pages the window shows for a device model. The layout is held as
// data: a baseline that every relayout starts from, then one row of changes per model family.
class ModelLayout
{
public:
    // What the window has to do itself after the widgets were laid out.
    struct Extras
    {
        int inputs = -1;                   // channels of the inputs editor; -1 leaves it
        bool refreshOperationMode = false; // re-run the operation-mode enabling rule
    };

    // Lays out the widgets under `root` for `model`: baseline, the model's changes, then the
    // command buttons that stay hidden for every model. Also sets the DeviceButton text.
    static Extras apply(QWidget* root, uint8_t model);

    // The page to show after a relayout: the ModBus and 1-Wire pages exist only for RX-C.
    static int restoredPage(int page, uint8_t model);

    // Object names the tables refer to that `root` does not contain (empty for a complete form).
    static QStringList missingWidgets(QWidget* root);

    // Object name of the frequency-band switch of a band number ("Band 1" -> "band1CheckBox").
    static QString bandSwitchName(int band);
};
