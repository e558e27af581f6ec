#include "configuratorapp.h"

#include "appconfig.h"
#include "appstyle.h"
#include "demoports.h"
#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "linklog.h"
#include "logmasker.h"
#include "logrouter.h"
#include "mainwindow.h"
#include "runlog.h"
#include "screenshotrun.h"
#include "secretvalues.h"
#include "startoptions.h"
#include "windowdriver.h"
#include "windowjournal.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcApp, "tarn.app")
} // namespace

int runConfigurator(QApplication& app)
{
    const StartOptions options = StartOptions::parse(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(options.error),
                     qPrintable(StartOptions::usage()));
        return 2;
    }
    // Every run keeps its log in the user's state folder; the terminal stays quiet unless asked.
    RunLog runLog;
    RunLog::setActive(&runLog);
    LogMasker masker;
    masker.setSecretSource(currentSecretValues);
    LogRouter router(&runLog, &masker, LogRouter::policyFor(options.verbose));
    router.install();
    // The link's two texts for standard output are debug lines like the rest.
    setLinkConsole([](const char* text) { qCDebug(lcLink).noquote() << text; });
    qCInfo(lcApp).noquote() << StartOptions::versionText().trimmed() << "started, Qt" << qVersion()
                            << "on" << QApplication::platformName();

    QApplication::setApplicationName(QStringLiteral("tarn-configurator"));
    QApplication::setApplicationVersion(QLatin1String(appVersion));
    // Lets the desktop match the window with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tarn.configurator"));
    applyAppStyle(app);

    // An emulated device lives in this process, on a pseudo-terminal offered as a USB port.
    std::unique_ptr<DeviceEmulator> emulator;
    QString devicePort = options.port;
    if (options.demo || !options.screenshotDir.isEmpty()) {
        emulator = std::make_unique<DeviceEmulator>(options.model);
        if (!emulator->start()) {
            std::fprintf(stderr, "cannot start the emulated device\n");
            return 1;
        }
        devicePort = emulator->slavePath();
    }
    if (!devicePort.isEmpty())
        DemoPorts::offer(devicePort);

    // The configuration file lives in the working folder.
    MainWindow window(new DeviceExchanger, QLatin1String(configFileName));
    // What is done to an emulated device is no work for the journal.
    window.windowJournal()->setEnabled(!emulator);
    if (options.production)
        window.showProductionPage();
    if (!options.screenshotDir.isEmpty()) {
        const int written = ScreenshotRun(&window, emulator.get(), options.screenshotDir).run();
        std::printf("%d screenshots written to %s\n", written, qPrintable(options.screenshotDir));
        return written > 0 ? 0 : 1;
    }

    window.show();
    if (!devicePort.isEmpty()) {
        WindowDriver driver(&window);
        driver.selectPort(devicePort);
        if (options.demo) {
            driver.selectModel(options.model);
            QTimer::singleShot(0, &window, [driver]() mutable {
                driver.click(QStringLiteral("ConnectToDeviceBtn"));
            });
        }
    }
    return app.exec();
}
