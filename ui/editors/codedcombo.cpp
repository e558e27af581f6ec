/*
 * Helpers for selectors whose items carry integer codes as item data, so settings are stored by
 * code rather than by position.
 */
#include "codedcombo.h"

#include <QComboBox>

void setCodedItems(QComboBox* combo, const SelectorItems& items)
{
    bool sameCodes = combo->count() == items.size();
    for (int i = 0; sameCodes && i < items.size(); ++i)
        sameCodes = combo->itemData(i).toInt() == items.at(i).code;

    // A different code list rebuilds the items, and the old selection is lost.
    if (!sameCodes) {
        combo->clear();
        for (const SelectorItem& item : items)
            combo->addItem(item.text, item.code);
        return;
    }
    for (int i = 0; i < items.size(); ++i)
        combo->setItemText(i, items.at(i).text);
}

void selectByCode(QComboBox* combo, int code)
{
    combo->setCurrentIndex(combo->findData(code));
}

int currentCode(const QComboBox* combo, int fallback)
{
    const QVariant data = combo->currentData();
    return data.isValid() ? data.toInt() : fallback;
}
