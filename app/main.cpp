#include "configuratorapp.h"
#include "startoptions.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Answered before the application object exists: it needs a display, these do not.
    if (const std::optional<QString> answer = StartOptions::answerWithoutWindow(argc, argv)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    return runConfigurator(app);
}
