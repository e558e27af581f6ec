/*
 * Acts on the window's widgets by object name, through the same combo boxes and buttons a user
 * operates, so their signals fire as they would after a real choice.
 */
#include "windowdriver.h"

#include "mainwindow.h"

#include <QAbstractButton>
#include <QComboBox>

void WindowDriver::selectModel(uint8_t model)
{
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("DeviceModel"));
    // findData returns -1 for an unlisted model, which clears the combo's selection.
    combo->setCurrentIndex(combo->findData(int(model)));
}

void WindowDriver::selectPort(const QString& port)
{
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("deviceCom"));
    combo->setCurrentIndex(combo->findText(port));
}

void WindowDriver::selectLanguage(const QString& language)
{
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("AppLanguage"));
    combo->setCurrentIndex(combo->findText(language));
}

void WindowDriver::click(const QString& buttonName)
{
    // A missing button is skipped silently.
    if (auto* button = window->findChild<QAbstractButton*>(buttonName))
        button->click();
}

bool WindowDriver::isVisible(const QString& widgetName) const
{
    const QWidget* widget = window->findChild<QWidget*>(widgetName);
    // isVisibleTo(window) judges visibility relative to the window, so it gives the same answer
    // before the window is shown.
    return widget && widget->isVisibleTo(window);
}
