#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The entries of every selector (combo box) of the settings pages. Each entry carries the stored
// setting value as item data; some entries exist only for some models. Held as data.
class SelectorLists
{
public:
    struct Item
    {
        int data;
        QString plain;                // shown as it is (numbers, protocol names)
        const char* source = nullptr; // or this text, translated in the MainWindow context
        const char* unit = nullptr;   // translated unit appended after a blank

        QString text() const;
    };

    // Clears and refills every selector under `root` for `model`.
    static void fill(QWidget* root, uint8_t model);

    // The items a selector holds for a model, in order (for tests and the binding).
    static QList<Item> items(const QString& selector, uint8_t model);

    // Names of all selectors the lists fill.
    static QStringList selectorNames();
};
