// tarn-bench-window: the configurator's start-up as app/main.cpp does it without options, with
// the first-frame probe and the time each step of the start-up ends at.
//
//   --quit-after-frame   quit once the first frame is out (for callgrind)
//   --pages              after the first frame, show each page of the window in turn and print
//                        its widget count and the time to lay it out and paint it the first
//                        time, as figures, to see which pages cost most

#include "appconfig.h"
#include "appstyle.h"
#include "benchclock.h"
#include "deviceexchanger.h"
#include "figures.h"
#include "firstframeprobe.h"
#include "mainwindow.h"

#include <QApplication>
#include <QTabWidget>

namespace {

void measurePages(QWidget* window)
{
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        const int64_t start = BenchClock::monotonicNs();
        tabs->setCurrentIndex(i);
        window->repaint();
        const double ms = double(BenchClock::monotonicNs() - start) / 1e6;
        const QString name = QStringLiteral("pages.") + page->objectName();
        Figures::print(name + QStringLiteral(".widgets"), page->findChildren<QWidget*>().size(),
                       "widgets");
        Figures::print(name + QStringLiteral(".first_paint_ms"), ms, "ms");
    }
    Figures::print(QStringLiteral("pages.window.widgets"), window->findChildren<QWidget*>().size(),
                   "widgets");
}

} // namespace

int main(int argc, char* argv[])
{
    FirstFrameProbe::phase("main");
    QApplication app(argc, argv);
    FirstFrameProbe::phase("application");
    const bool quitAfterFrame = app.arguments().contains(QStringLiteral("--quit-after-frame"));
    const bool pages = app.arguments().contains(QStringLiteral("--pages"));
    applyAppStyle(app);
    FirstFrameProbe::phase("style");
    MainWindow window(new DeviceExchanger, QLatin1String(configFileName));
    FirstFrameProbe::phase("window-built");
    new FirstFrameProbe(&window, [&] {
        if (pages)
            measurePages(&window);
        if (quitAfterFrame || pages)
            QApplication::quit();
    });
    window.show();
    FirstFrameProbe::phase("shown");
    return app.exec();
}
