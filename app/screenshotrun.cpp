#include "screenshotrun.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "mainwindow.h"
#include "userprompts.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QSize>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kSignalWaitMs = 8000;
constexpr int kSettleMs = 150;

struct Page
{
    const char* button;
    const char* name;
    const char* contents; // the scrollable contents, rendered whole as well
};

const Page kPages[] = {
    {"DeviceInfoBtn", "system", "tabSystemContents"},
    {"SettingsButton", "settings", "tabSettingsContents"},
    {"ModBusSettingsButton", "modbus", "tabModBusContents"},
    {"OneWireSettingsButton", "onewire", "tabOneWireContents"},
    {"DeviceButton", "device", "tabDeviceContents"},
};

// Runs the event loop until `signal` of `sender` fires or the time is up.
template <typename Sender, typename Signal>
bool waitFor(Sender* sender, Signal signal, int timeoutMs = kSignalWaitMs)
{
    QEventLoop loop;
    bool fired = false;
    QObject::connect(sender, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Modal dialogs are shown, rendered and closed instead of waiting for a person; questions are
// answered yes.
class DialogGrabber : public UserPrompts
{
public:
    explicit DialogGrabber(std::function<void(QDialog*)> grab) : grab(std::move(grab)) {}

    int execDialog(QDialog* dialog) override
    {
        dialog->show();
        settle();
        grab(dialog);
        dialog->hide();
        return QDialog::Rejected;
    }
    QMessageBox::StandardButton ask(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                    QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        return QMessageBox::Yes;
    }

private:
    std::function<void(QDialog*)> grab;
};

} // namespace

ScreenshotRun::ScreenshotRun(MainWindow* window, DeviceEmulator* emulator, const QString& directory)
    : window(window), emulator(emulator), directory(directory)
{
}

int ScreenshotRun::run()
{
    if (!directory.mkpath(QStringLiteral("."))) {
        qWarning() << "cannot create" << directory.path();
        return 0;
    }
    window->show();
    int written = 0;
    for (EDeviceType model : allDeviceTypes()) {
        if (!connectModel(model))
            qWarning() << "screenshots: model" << int(model) << "did not connect";
        // The screens of a small laptop and an old monitor, and the window's minimum size.
        for (const QSize& size : {QSize(1024, 768), QSize(1366, 768), window->minimumSize()}) {
            window->resize(size);
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            for (bool english : {false, true})
                written += renderPages(model, english, suffix);
        }
        if (model == RXC)
            written += renderChanges();
        disconnectDevice();
    }
    return written;
}

int ScreenshotRun::renderChanges()
{
    WindowDriver driver(window);
    QString name;
    int written = 0;
    DialogGrabber grabber([&](QDialog* dialog) { written += save(dialog->grab(), name); });
    setUserPrompts(&grabber);
    if (auto* apn = window->findChild<QLineEdit*>(QStringLiteral("ApnTextBox")))
        apn->setText(QStringLiteral("m2m.operator"));
    if (auto* port = window->findChild<QSpinBox*>(QStringLiteral("MQTTBrockerPort")))
        port->setValue(8883);
    driver.click(QStringLiteral("band5CheckBox"));
    for (const QSize& size : {QSize(1024, 768), QSize(1366, 768)}) {
        window->resize(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (bool english : {false, true}) {
            driver.selectLanguage(english ? QStringLiteral("English") : QStringLiteral("Russian"));
            const QString prefix =
                QStringLiteral("changes-%1%2").arg(QLatin1String(english ? "en" : "ru"), suffix);
            driver.click(QStringLiteral("SettingsButton"));
            settle();
            written += save(window->grab(), prefix + QStringLiteral("-settings"));
            name = prefix + QStringLiteral("-review");
            driver.click(QStringLiteral("ApplySettingsBtn"));
        }
    }
    driver.click(QStringLiteral("revertChangesButton"));
    setUserPrompts(nullptr);
    return written;
}

bool ScreenshotRun::connectModel(uint8_t model)
{
    WindowDriver driver(window);
    emulator->setModel(model);
    driver.selectModel(model);
    driver.selectPort(emulator->slavePath());
    DeviceExchanger* exchanger = window->deviceExchanger();
    driver.click(QStringLiteral("ConnectToDeviceBtn"));
    if (!window->isDeviceConnected() && !waitFor(exchanger, &DeviceExchanger::DeviceConnected))
        return false;
    waitFor(exchanger, &DeviceExchanger::StateLoaded);
    driver.click(QStringLiteral("DownloadSettingsBtn"));
    return waitFor(exchanger, &DeviceExchanger::SettingsLoaded);
}

void ScreenshotRun::disconnectDevice()
{
    if (!window->isDeviceConnected())
        return;
    WindowDriver(window).click(QStringLiteral("DisconnectFromDeviceBtn"));
    if (window->isDeviceConnected())
        waitFor(window->deviceExchanger(), &DeviceExchanger::DeviceDisconnected);
}

int ScreenshotRun::renderPages(uint8_t model, bool english, const QString& suffix)
{
    WindowDriver driver(window);
    driver.selectLanguage(english ? QStringLiteral("English") : QStringLiteral("Russian"));
    const QString prefix =
        QStringLiteral("model%1-%2%3").arg(model).arg(QLatin1String(english ? "en" : "ru"), suffix);
    int written = 0;
    for (const Page& page : kPages) {
        if (!driver.isVisible(QLatin1String(page.button)))
            continue;
        driver.click(QLatin1String(page.button));
        settle();
        written += save(window->grab(), prefix + QLatin1Char('-') + QLatin1String(page.name));
        if (auto* contents = window->findChild<QWidget*>(QLatin1String(page.contents)))
            written += save(contents->grab(), prefix + QLatin1Char('-') + QLatin1String(page.name) +
                                                  QStringLiteral("-whole"));
    }
    return written;
}

bool ScreenshotRun::save(const QPixmap& pixmap, const QString& name)
{
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    if (!pixmap.save(path)) {
        qWarning() << "cannot write" << path;
        return false;
    }
    return true;
}
