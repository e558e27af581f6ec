#pragma once

#include "selectoritem.h"

class QComboBox;

// Fills a selector with coded items. A selector that already holds the same codes only gets its
// texts re-applied, so its selection survives a language change.
void setCodedItems(QComboBox* combo, const SelectorItems& items);

// Selects the item whose data equals `code`; with no such item the selector has no current item.
void selectByCode(QComboBox* combo, int code);

// Item data of the current item, or `fallback` while nothing is selected.
int currentCode(const QComboBox* combo, int fallback);
