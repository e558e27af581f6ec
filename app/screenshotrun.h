#pragma once

#include <QDir>
#include <QString>
#include <cstdint>

class DeviceEmulator;
class MainWindow;

// Renders every page of the window for every model in both languages into PNG files, with an
// emulated device of each model connected and its settings read, so the pages show live values;
// then an RX-C's Settings page with edits and the review of them before writing, and the
// production page testing a line of two emulated devices, with its label printer's dialog.
class ScreenshotRun
{
public:
    ScreenshotRun(MainWindow* window, DeviceEmulator* emulator, const QString& directory);

    // Returns the number of files written; 0 means the run failed.
    int run();

private:
    bool connectModel(uint8_t model);
    void disconnectDevice();
    int renderPages(uint8_t model, bool english, const QString& suffix);
    // The Settings page with edited editors and the review Apply shows for them.
    int renderChanges();
    int renderProduction();
    bool save(const QPixmap& pixmap, const QString& name);

    MainWindow* window;
    DeviceEmulator* emulator;
    QDir directory;
};
