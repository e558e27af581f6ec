/*
 * Drives the main window through a fixed sequence and saves window grabs as PNG files. run() uses
 * WindowDriver to connect the shared emulator as each model in turn. For each model it renders
 * each visible page at three sizes in both languages, adds the edited-settings review for RXC,
 * then disconnects; the production page, with two emulators of its own, comes last. Waiting uses
 * nested event loops: waitFor runs until a DeviceExchanger signal or a time-out, and settle makes
 * a fixed pause so the window can repaint. Dialogs are captured by a DialogGrabber installed as
 * the prompt handler, which saves them under the name the caller set just before the click.
 */
#include "screenshotrun.h"

#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "mainwindow.h"
#include "productionpage.h"
#include "settingregistry.h"
#include "userprompts.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Upper bound for each signal wait and for the production polling loop; a wait that reaches it
// returns false.
constexpr int kSignalWaitMs = 8000;
// Pause that lets clicks and resizes be laid out and painted before a grab.
constexpr int kSettleMs = 150;

// One page: the button that opens it, the part of the file name, and the object name of its
// scrollable contents.
struct Page
{
    const char* button;
    const char* name;
    const char* contents; // the scrollable contents, rendered whole as well
};

// Pages whose button is hidden for the current model are skipped by renderPages.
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
    // The connection's context is the loop, so the connection ends with it and the by-reference
    // captures never outlive this frame.
    QObject::connect(sender, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    // Whichever comes first, the signal or this timer, quits the loop; the timer is dropped with
    // the loop if the signal came first.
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

    // Shows the dialog without a modal loop so it paints, hands it to the callback, hides it, and
    // reports Rejected to the caller.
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
        // Every question gets Yes, whatever buttons were offered.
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
    // mkpath(".") creates the folder and any parents; if that fails, nothing is written and 0 is
    // returned.
    if (!directory.mkpath(QStringLiteral("."))) {
        qWarning() << "cannot create" << directory.path();
        return 0;
    }
    window->show();
    int written = 0;
    for (EDeviceType model : allDeviceTypes()) {
        // A failed connection is only logged: the pages are still rendered with whatever the
        // window holds.
        if (!connectModel(model))
            qWarning() << "screenshots: model" << int(model) << "did not connect";
        // The screens of a small laptop and an old monitor, and the window's minimum size.
        for (const QSize& size : {QSize(1024, 768), QSize(1366, 768), window->minimumSize()}) {
            window->resize(size);
            // Example: 1366x768 gives the suffix "-1366x768".
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            for (bool english : {false, true})
                written += renderPages(model, english, suffix);
        }
        // Only the RXC pass, while still connected, renders the edited Settings page and its
        // review.
        if (model == RXC)
            written += renderChanges();
        disconnectDevice();
    }
    written += renderProduction();
    return written;
}

int ScreenshotRun::renderProduction()
{
    WindowDriver driver(window);
    window->showProductionPage();
    ProductionPage* page = window->productionPage();
    // A line of two devices: one passes, one has too weak a signal.
    QTemporaryDir ports;
    // The vector keeps both emulators alive until the function returns.
    std::vector<std::unique_ptr<DeviceEmulator>> line;
    for (int i = 0; i < 2; ++i) {
        auto device = std::make_unique<DeviceEmulator>(RXC_R2);
        device->setLineIndex(i + 1);
        if (i == 1)
            device->setValue(SettingId::rsrp, QByteArray("-1185"));
        // Each emulator also exposes a link named socket-1 or socket-2 in the ports folder; any
        // failure ends the production run with 0 files.
        if (!device->start() ||
            !device->createLink(ports.filePath(QStringLiteral("socket-%1").arg(i + 1))))
            return 0;
        line.push_back(std::move(device));
    }
    // Everything in the ports folder is taken for a port: the profile lives beside it.
    QTemporaryDir files;
    QFile profile(files.filePath(QStringLiteral("rx-c-line-2.ini")));
    // A write() result of 0 or -1 counts as failure and also ends with 0 files.
    if (!profile.open(QIODevice::WriteOnly) ||
        profile.write("model = 63\n[network]\ncheck = registered\nwithin = 5\n"
                      "[signal]\ncheck = range\nfield = rsrp\nmin = -110\n"
                      "[battery]\ncheck = range\nfield = batteryVoltage\nmin = 3300\n"
                      "[imei]\ncheck = imei\n") <= 0)
        return 0;
    profile.close();
    page->setPortDir(ports.path());
    page->findChild<QLineEdit*>(QStringLiteral("productionTestProfile"))
        ->setText(profile.fileName());
    page->findChild<QLineEdit*>(QStringLiteral("productionStation"))
        ->setText(QStringLiteral("Line 2"));
    page->findChild<QLineEdit*>(QStringLiteral("productionOperator"))
        ->setText(QStringLiteral("A. Petrova"));
    driver.click(QStringLiteral("ProductionButton"));
    driver.click(QStringLiteral("productionStart"));
    auto* table = page->findChild<QTableView*>(QStringLiteral("productionDevices"));
    // Polls every kSettleMs for up to kSignalWaitMs until both rows show text in column 4; on
    // time-out the grabs proceed with the table as it stands.
    for (int waited = 0; waited < kSignalWaitMs; waited += kSettleMs) {
        settle();
        const QAbstractItemModel* rows = table->model();
        if (rows->rowCount() == 2 && !rows->index(0, 4).data().toString().isEmpty() &&
            !rows->index(1, 4).data().toString().isEmpty())
            break;
    }
    table->selectRow(0);

    int written = 0;
    QString name;
    // The callback reads `name` by reference, so each dialog is saved under the name assigned just
    // before its button is clicked; each saved file adds 1 to written.
    DialogGrabber grabber([&](QDialog* dialog) { written += save(dialog->grab(), name); });
    setUserPrompts(&grabber);
    for (const QSize& size : {QSize(1024, 768), QSize(1366, 768)}) {
        window->resize(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (bool english : {false, true}) {
            driver.selectLanguage(english ? QStringLiteral("English") : QStringLiteral("Russian"));
            driver.click(QStringLiteral("ProductionButton"));
            settle();
            const QString prefix =
                QStringLiteral("production-%1").arg(QLatin1String(english ? "en" : "ru"));
            written += save(window->grab(), prefix + QStringLiteral("-page") + suffix);
            // Must be set before the click, because the dialog is grabbed during it.
            name = prefix + QStringLiteral("-label-printer");
            driver.click(QStringLiteral("productionLabelPrinter"));
        }
    }
    // Removes the grabber before it goes out of scope.
    setUserPrompts(nullptr);
    // The second click on productionStart is followed by waiting while page->isRunning() holds, up
    // to kSignalWaitMs, before the emulators in `line` are destroyed.
    driver.click(QStringLiteral("productionStart"));
    for (int waited = 0; waited < kSignalWaitMs && page->isRunning(); waited += kSettleMs)
        settle();
    return written;
}

int ScreenshotRun::renderChanges()
{
    WindowDriver driver(window);
    QString name;
    int written = 0;
    DialogGrabber grabber([&](QDialog* dialog) { written += save(dialog->grab(), name); });
    setUserPrompts(&grabber);
    // Each edit is made only if its widget exists; a missing band5CheckBox is skipped by click().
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
            // Example: Russian at 1024x768 gives changes-ru-1024x768-settings and
            // changes-ru-1024x768-review.
            const QString prefix =
                QStringLiteral("changes-%1%2").arg(QLatin1String(english ? "en" : "ru"), suffix);
            driver.click(QStringLiteral("SettingsButton"));
            settle();
            written += save(window->grab(), prefix + QStringLiteral("-settings"));
            name = prefix + QStringLiteral("-review");
            // Apply opens the review dialog, which the grabber saves under `name` and answers with
            // Rejected.
            driver.click(QStringLiteral("ApplySettingsBtn"));
        }
    }
    driver.click(QStringLiteral("revertChangesButton"));
    setUserPrompts(nullptr);
    return written;
}

// Switches the shared emulator to the model, chooses the model and the emulator's port in the
// window, connects, and reads the settings; it returns true only when SettingsLoaded arrives in
// time.
bool ScreenshotRun::connectModel(uint8_t model)
{
    WindowDriver driver(window);
    emulator->setModel(model);
    driver.selectModel(model);
    driver.selectPort(emulator->slavePath());
    DeviceExchanger* exchanger = window->deviceExchanger();
    driver.click(QStringLiteral("ConnectToDeviceBtn"));
    // The connection may complete inside the click, so the signal is awaited only if the window is
    // not yet connected; waiting for a signal already emitted would only time out.
    if (!window->isDeviceConnected() && !waitFor(exchanger, &DeviceExchanger::DeviceConnected))
        return false;
    // The state load is awaited, but its time-out is not treated as a failure.
    waitFor(exchanger, &DeviceExchanger::StateLoaded);
    driver.click(QStringLiteral("DownloadSettingsBtn"));
    return waitFor(exchanger, &DeviceExchanger::SettingsLoaded);
}

void ScreenshotRun::disconnectDevice()
{
    // Nothing to do when no device is connected, for example after a failed connectModel.
    if (!window->isDeviceConnected())
        return;
    WindowDriver(window).click(QStringLiteral("DisconnectFromDeviceBtn"));
    // Rechecked because the disconnection may complete within the click.
    if (window->isDeviceConnected())
        waitFor(window->deviceExchanger(), &DeviceExchanger::DeviceDisconnected);
}

// Each shown page gives a window grab and, when its contents widget exists, a grab of the whole
// scrollable contents, which can be taller than the window.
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

// Writes directory/name.png, with the format chosen by the suffix; on failure it logs a warning
// and returns false, which adds nothing to the count.
bool ScreenshotRun::save(const QPixmap& pixmap, const QString& name)
{
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    if (!pixmap.save(path)) {
        qWarning() << "cannot write" << path;
        return false;
    }
    return true;
}
