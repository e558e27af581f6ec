/*
 * Loads the program's Russian translation and Qt's own, then installs both or removes both as the
 * language changes, and records the choice in languageFlag.
 */
#include "apptranslation.h"

#include "uilog.h"

#include <QCoreApplication>

int32_t languageFlag = 0;

bool AppTranslation::load()
{
    const bool loaded = translator.load(QStringLiteral(":/QtLanguage_ru.qm"));
    qCDebug(lcUi) << "translation loaded:" << loaded;
    const bool qtLoaded = qtTranslator.load(QStringLiteral(":/qtbase_ru.qm"));
    qCDebug(lcUi) << "Qt translation loaded:" << qtLoaded;
    // Only the program's own translation decides the result; Qt's is logged.
    return loaded;
}

void AppTranslation::setRussian(bool russian)
{
    // Removing first keeps the translator in the list at most once.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::removeTranslator(&qtTranslator);
    if (russian) {
        QCoreApplication::installTranslator(&qtTranslator);
        // Qt looks in the most recently installed translator first, so the program's texts win
        // over Qt's.
        QCoreApplication::installTranslator(&translator);
        languageFlag = 0;
    } else {
        languageFlag = 1;
    }
}
