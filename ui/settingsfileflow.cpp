#include "settingsfileflow.h"

#include "mainwindowtr.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "uilog.h"
#include "userprompts.h"

SettingsFileFlow::SettingsFileFlow(QWidget* dialogParent) : dialogParent(dialogParent) {}

bool SettingsFileFlow::save(QString& lastPath)
{
    const QString path =
        userPrompts().saveFileName(dialogParent, MainWindowTr::tr("Choose file to save"), lastPath,
                                   SettingsFile::fileDialogFilter());
    if (path.isEmpty())
        return false;
    lastPath = path;
    const SettingsFile::Status status = SettingsFile::saveCurrentSettings(path);
    if (status != SettingsFile::Status::Ok) {
        showError(SettingsFile::statusMessage(status));
        return false;
    }
    return true;
}

std::optional<QByteArray> SettingsFileFlow::chooseAndRead(QString& lastPath)
{
    const QString path =
        userPrompts().openFileName(dialogParent, MainWindowTr::tr("Choose file to load"), lastPath,
                                   SettingsFile::fileDialogFilter());
    if (path.isEmpty())
        return std::nullopt;
    lastPath = path;
    return read(path);
}

std::optional<QByteArray> SettingsFileFlow::read(const QString& path)
{
    const SettingsFile::Contents contents = SettingsFile::readFile(path);
    if (contents.status != SettingsFile::Status::Ok) {
        showError(SettingsFile::statusMessage(contents.status));
        return std::nullopt;
    }
    if (contents.model != currentDeviceType) {
        qCDebug(lcUi) << "settings file of model" << contents.model << "for model"
                      << currentDeviceType;
        const QMessageBox::StandardButton answer = userPrompts().ask(
            dialogParent, QMessageBox::Warning, MainWindowTr::tr("Warning"),
            MainWindowTr::tr(
                "The settings from the file belong to another device, are you sure you want to "
                "load them?"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return std::nullopt;
    }
    return contents.block;
}

void SettingsFileFlow::showError(const QString& text)
{
    userPrompts().showMessage(dialogParent, QMessageBox::Critical, MainWindowTr::tr("Error"), text);
}
