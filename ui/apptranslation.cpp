#include "apptranslation.h"

#include "uilog.h"

#include <QCoreApplication>

int32_t languageFlag = 0;

bool AppTranslation::load()
{
    const bool loaded = translator.load(QStringLiteral(":/QtLanguage_ru.qm"));
    qCDebug(lcUi) << "translation loaded:" << loaded;
    return loaded;
}

void AppTranslation::setRussian(bool russian)
{
    // Removing first keeps the translator in the list at most once.
    QCoreApplication::removeTranslator(&translator);
    if (russian) {
        QCoreApplication::installTranslator(&translator);
        languageFlag = 0;
    } else {
        languageFlag = 1;
    }
}
