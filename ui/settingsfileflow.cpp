#include "settingsfileflow.h"

#include "devicetypes.h"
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
    const SettingsFile::WriteResult result = SettingsFile::saveCurrentSettings(path);
    if (result.status != SettingsFile::Status::Ok) {
        showError(SettingsFile::message(result, path));
        return false;
    }
    return true;
}

std::optional<SettingsFile::Contents> SettingsFileFlow::chooseAndRead(QString& lastPath)
{
    const QString path =
        userPrompts().openFileName(dialogParent, MainWindowTr::tr("Choose file to load"), lastPath,
                                   SettingsFile::fileDialogFilter());
    if (path.isEmpty())
        return std::nullopt;
    lastPath = path;
    return read(path);
}

std::optional<SettingsFile::Contents> SettingsFileFlow::read(const QString& path)
{
    const SettingsFile::Contents contents = SettingsFile::readFile(path);
    if (contents.status != SettingsFile::Status::Ok) {
        showError(SettingsFile::message(contents, path));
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
    return contents;
}

void SettingsFileFlow::reportDropped(const SettingsFile::Contents& contents)
{
    // A long list is cut: the first records tell what kind of file it is.
    constexpr int kListed = 10;
    const QList<SettingsFile::RecordProblem> problems =
        SettingsFile::inspect(contents, currentDeviceType);
    if (problems.isEmpty())
        return;
    QStringList lines;
    for (int i = 0; i < problems.size() && i < kListed; ++i)
        lines << QStringLiteral("- ") + SettingsFile::describe(problems.at(i), currentDeviceType);
    if (problems.size() > kListed)
        lines << MainWindowTr::tr("and %n more", nullptr, problems.size() - kListed);
    userPrompts().showMessage(
        dialogParent, QMessageBox::Warning, MainWindowTr::tr("Warning"),
        MainWindowTr::tr("%n record(s) of the settings file were left out for %1:", nullptr,
                         problems.size())
                .arg(deviceNameOrCode(currentDeviceType)) +
            QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

void SettingsFileFlow::showError(const QString& text)
{
    userPrompts().showMessage(dialogParent, QMessageBox::Critical, MainWindowTr::tr("Error"), text);
}
