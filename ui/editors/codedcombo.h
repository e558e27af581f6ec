#pragma once

#include <cstddef>

class QComboBox;

// A selector item: the stored code (item data) and its untranslated text.
struct CodedText
{
    int code;
    const char* text;
};

// Fills a selector with coded items translated in `context`. A selector that already holds the
// same codes only gets its texts re-applied, so its selection survives a language change.
void setCodedItems(QComboBox* combo, const CodedText* items, std::size_t count,
                   const char* context);

template <std::size_t N>
void setCodedItems(QComboBox* combo, const CodedText (&items)[N], const char* context)
{
    setCodedItems(combo, items, N, context);
}

// Selects the item whose data equals `code`; with no such item the selector has no current item.
void selectByCode(QComboBox* combo, int code);

// Item data of the current item, or `fallback` while nothing is selected.
int currentCode(const QComboBox* combo, int fallback);
