#include "settingsbinding.h"

#include <utility>

void SettingsBinding::addEditor(std::function<void()> load, std::function<void()> store)
{
    editors.append({std::move(load), std::move(store)});
}

void SettingsBinding::load()
{
    for (const Editor& editor : editors)
        editor.load();
}

void SettingsBinding::store()
{
    for (const Editor& editor : editors)
        editor.store();
}
