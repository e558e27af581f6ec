#include "firmwareuploadflow.h"

#include "deviceexchanger.h"
#include "firmwarefile.h"
#include "mainwindowtr.h"
#include "userprompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFirmwareFlow, "tarn.ui.firmware")

namespace {

} // namespace

FirmwareUploadFlow::FirmwareUploadFlow(DeviceExchanger& exchanger, QWidget* dialogParent)
    : exchanger(exchanger), dialogParent(dialogParent)
{
}

bool FirmwareUploadFlow::start(QString& lastPath)
{
    if (!confirmWhenDisconnected())
        return false;
    const QString path =
        userPrompts().openFileName(dialogParent, MainWindowTr::tr("Choose firmware file"), lastPath,
                                   MainWindowTr::tr("Tarn firmware (*.tbf)"));
    if (path.isEmpty())
        return false;
    lastPath = path;
    return upload(path);
}

bool FirmwareUploadFlow::startWithFile(const QString& path)
{
    return confirmWhenDisconnected() && upload(path);
}

bool FirmwareUploadFlow::confirmWhenDisconnected()
{
    if (exchanger.isConnected())
        return true;
    const QMessageBox::StandardButton answer = userPrompts().ask(
        dialogParent, QMessageBox::Question, MainWindowTr::tr("Device not connected"),
        MainWindowTr::tr(
            "Device is not connected yet. Upload firmware to device after connection?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes;
}

bool FirmwareUploadFlow::upload(const QString& path)
{
    // An empty file, one larger than any image, or no regular file at all would leave the
    // device in its bootloader with nothing to take: refused before it is told to jump.
    const RegularFile::Outcome checked = FirmwareFile::check(path);
    if (!checked.ok()) {
        qCDebug(lcFirmwareFlow) << "Firmware file refused" << path;
        userPrompts().showMessage(dialogParent, QMessageBox::Critical, MainWindowTr::tr("Error"),
                                  RegularFile::describe(checked, path));
        return false;
    }
    // Opened for writing too, as proof that the file is really accessible before the device is
    // sent to its bootloader; a file that has gone meanwhile is not created empty.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        qCDebug(lcFirmwareFlow) << "Error file opening";
        userPrompts().showMessage(dialogParent, QMessageBox::Critical, MainWindowTr::tr("Error"),
                                  MainWindowTr::tr("Can't open file"));
        return false;
    }
    file.close();

    exchanger.SetFirmwareFilename(path);
    exchanger.SendCommand(SI_CMD_FW_UPDATE);
    return true;
}
