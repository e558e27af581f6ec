#include "codedcombo.h"

#include <QComboBox>
#include <QCoreApplication>

void setCodedItems(QComboBox* combo, const CodedText* items, std::size_t count, const char* context)
{
    bool sameCodes = combo->count() == int(count);
    for (std::size_t i = 0; sameCodes && i < count; ++i)
        sameCodes = combo->itemData(int(i)).toInt() == items[i].code;

    if (!sameCodes) {
        combo->clear();
        for (std::size_t i = 0; i < count; ++i)
            combo->addItem(QCoreApplication::translate(context, items[i].text), items[i].code);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        combo->setItemText(int(i), QCoreApplication::translate(context, items[i].text));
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
