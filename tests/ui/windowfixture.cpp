/*
 * Gives each UI test a fresh main window: the constructor moves into a temporary working folder,
 * shortens the first-page click timing, sends user prompts to the recorder and builds the window,
 * and the destructor undoes these in reverse order.
 */
#include "windowfixture.h"

#include "mainwindow.h"
#include "windowtimings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>

WindowFixture::WindowFixture() : previousDir(QDir::currentPath())
{
    QDir::setCurrent(workDir.path());
    windowTimings().firstPageClick = 1;
    setUserPrompts(&recorded);
    mainWindow = std::make_unique<MainWindow>();
    // The start-up click on the System page is animated: let it land before the test acts.
    QTest::qWait(20);
}

WindowFixture::~WindowFixture()
{
    // The window goes first, while the recorder and the temporary folder it was built with are
    // still in place.
    mainWindow.reset();
    setUserPrompts(nullptr);
    QDir::setCurrent(previousDir);
}

void WindowFixture::selectModel(uint8_t model)
{
    auto* combo = find<QComboBox>(QStringLiteral("DeviceModel"));
    // A model that is not listed gives index -1, which clears the selection.
    combo->setCurrentIndex(combo->findData(int(model)));
}

void WindowFixture::selectLanguage(const QString& language)
{
    auto* combo = find<QComboBox>(QStringLiteral("AppLanguage"));
    combo->setCurrentIndex(combo->findText(language));
}

void WindowFixture::click(const QString& button)
{
    find<QAbstractButton>(button)->click();
}

int WindowFixture::currentPage() const
{
    return find<QTabWidget>(QStringLiteral("tabWidget"))->currentIndex();
}

uint8_t WindowFixture::selectedModel() const
{
    return uint8_t(find<QComboBox>(QStringLiteral("DeviceModel"))->currentData().toInt());
}
