#pragma once

#include "activitylog.h"
#include "mainwindow.h"
#include "testprompts.h"
#include "windowdriver.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <memory>

class QWidget;

// One main window per test on the offscreen platform, its configuration file in a temporary
// folder, its dialogs answered by a TestPrompts and short window timings. The window is worked
// through the same WindowDriver as the demo start and the screenshot run. When the fixture ends,
// a message box the test never looked at fails the test.
class WindowFixture
{
public:
    // `configuration` is put into the window's settings.cfg before the window is built.
    explicit WindowFixture(const QHash<QString, QVariant>& configuration = {});
    ~WindowFixture();

    MainWindow* window() const { return mainWindow.get(); }
    TestPrompts& prompts() { return recorded; }
    WindowDriver& driver() { return windowDriver; }
    // The window's configuration file.
    QString configPath() const { return workDir.filePath(QStringLiteral("settings.cfg")); }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        return mainWindow->findChild<T*>(name);
    }

    void selectModel(uint8_t model) { windowDriver.selectModel(model); }
    void selectLanguage(const QString& language) { windowDriver.selectLanguage(language); }
    void click(const QString& button);
    int currentPage() const;
    // Texts of the activity log's lines whose outcome is `outcome`, oldest first.
    QStringList logged(ActivityLog::Outcome outcome) const;
    // The review shown before settings are written or a settings file is loaded is answered
    // with its first button (write, load) or, with `accept` false, with Cancel; any other
    // dialog still fails the test. The summaries of the reviews shown are kept, oldest first.
    void answerReviews(bool accept = true);
    QStringList reviewsShown() const { return reviews; }
    uint8_t selectedModel() const;

private:
    QTemporaryDir workDir;
    ScopedTestPrompts recorded;
    std::unique_ptr<MainWindow> mainWindow;
    WindowDriver windowDriver;
    QStringList reviews;
};
