// tarn-bench-window: the configurator's start-up as app/main.cpp does it without options, with
// the first-frame probe and the time each step of the start-up ends at.
//
//   --quit-after-frame   quit once the first frame is out (for callgrind)
//   --pages              after the first frame, show each page of the window in turn and print
//                        "page NAME WIDGETS MS": its widget count and the time to lay it out and
//                        paint it, to see which pages cost most

#include "appstyle.h"
#include "benchclock.h"
#include "firstframeprobe.h"
#include "mainwindow.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>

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
        std::printf("page %s %d %.3f\n", qPrintable(page->objectName()),
                    int(page->findChildren<QWidget*>().size()), ms);
    }
    std::printf("page all %d 0\n", int(window->findChildren<QWidget*>().size()));
    std::fflush(stdout);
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
    MainWindow window;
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
