#pragma once

#include <QList>
#include <functional>

// Copies the settings image into the editor widgets of the Settings, ModBus and 1-Wire pages and
// back. For now it runs the self-contained editors (inputs, 1-Wire thresholds, schedules), which
// load and store themselves; the widget-by-widget table of the settings pages joins it here.
class SettingsBinding
{
public:
    void addEditor(std::function<void()> load, std::function<void()> store);

    void load();  // image -> widgets
    void store(); // widgets -> image

private:
    struct Editor
    {
        std::function<void()> load;
        std::function<void()> store;
    };

    QList<Editor> editors;
};
