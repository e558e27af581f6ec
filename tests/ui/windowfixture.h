#pragma once

#include "mainwindow.h"
#include "recordingprompts.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

class QWidget;

// One main window per test on the offscreen platform, in a temporary working folder (the window
// reads and writes "settings.cfg" there), with recorded dialogs and short window timings.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

    MainWindow* window() const { return mainWindow.get(); }
    RecordingPrompts& prompts() { return recorded; }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        return mainWindow->findChild<T*>(name);
    }

    void selectModel(uint8_t model);
    void selectLanguage(const QString& language);
    void click(const QString& button);
    int currentPage() const;
    uint8_t selectedModel() const;

private:
    QTemporaryDir workDir;
    QString previousDir;
    RecordingPrompts recorded;
    std::unique_ptr<MainWindow> mainWindow;
};
