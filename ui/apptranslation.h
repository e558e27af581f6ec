#pragma once

#include <QTranslator>
#include <cstdint>

// 0 while the Russian translation is installed, 1 otherwise.
extern int32_t languageFlag;

// The window's Russian translation together with Qt's own (file dialogs, standard buttons):
// loaded once, installed and removed together as the user switches the language. Widgets
// re-apply their texts on the language-change event that follows.
class AppTranslation
{
public:
    // Loads ":/QtLanguage_ru.qm" and ":/qtbase_ru.qm"; a missing file leaves its translator empty
    // (source texts). True when the program's own translation loaded.
    bool load();
    void setRussian(bool russian);
    bool isRussian() const { return languageFlag == 0; }

private:
    QTranslator translator;
    QTranslator qtTranslator;
};
