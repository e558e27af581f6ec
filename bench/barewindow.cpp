// tarn-bench-bare: the yardstick of the start-up benchmark, a bare Qt Widgets program that shows
// an empty QMainWindow.

#include "firstframeprobe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    FirstFrameProbe::phase("main");
    QApplication app(argc, argv);
    FirstFrameProbe::phase("application");
    QMainWindow window;
    new FirstFrameProbe(&window);
    window.show();
    return app.exec();
}
