#pragma once

#include "selectoritem.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The entries of every selector (combo box) of the settings pages. Each entry carries the stored
// setting value as item data; some entries exist only for some models. The lists themselves are
// the model's (SettingChoices, period and schedule codes); this says which selector shows which.
class SelectorLists
{
public:
    // Clears and refills every selector under `root` for `model`.
    static void fill(QWidget* root, uint8_t model);

    // The items a selector holds for a model, in order (for tests and the binding).
    static SelectorItems items(const QString& selector, uint8_t model);

    // Names of all selectors the lists fill.
    static QStringList selectorNames();
};
