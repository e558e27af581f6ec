#pragma once

#include <QString>
#include <cstdint>

class MainWindow;

// Operates the window the way a user would, through its widgets: used by the demo start and the
// screenshot run, so both go through the real flow.
class WindowDriver
{
public:
    explicit WindowDriver(MainWindow* window) : window(window) {}

    void selectModel(uint8_t model);
    void selectPort(const QString& port);
    void selectLanguage(const QString& language); // "Russian" or "English"
    void click(const QString& buttonName);
    bool isVisible(const QString& widgetName) const;

private:
    MainWindow* window;
};
