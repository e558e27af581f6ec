#pragma once

#include <QTranslator>
#include <cstdint>

// 0 while the Russian translation is installed, 1 otherwise.
extern int32_t languageFlag;

// The window's Russian translation: loaded once, installed and removed as the user switches the
// language. Widgets re-apply their texts on the language-change event that follows.
class AppTranslation
{
public:
    // Loads ":/QtLanguage_ru.qm"; a missing file leaves the translator empty (source texts).
    bool load();
    void setRussian(bool russian);
    bool isRussian() const { return languageFlag == 0; }

private:
    QTranslator translator;
};
