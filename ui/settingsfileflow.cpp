/*
 * Runs the dialogs around the settings file. save() proposes a name from the model, the IMEI text
 * and today's date, then writes the current settings. chooseAndRead() and read() return a file's
 * contents, asking before settings of another model are taken. review() and reportDropped() come
 * before and after the block is applied elsewhere: the first compares the editor's values with the
 * file's, the second lists the records SettingsFile::inspect reports for the current model.
 * Failures are shown through userPrompts() and become false or std::nullopt, and every dialog uses
 * the parent given at construction.
 */
#include "settingsfileflow.h"

#include "devicetypes.h"
#include "mainwindowtr.h"
#include "settingconversions.h"
#include "settingsdiff.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingsreview.h"
#include "uilog.h"
#include "userprompts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

SettingsFileFlow::SettingsFileFlow(QWidget* dialogParent) : dialogParent(dialogParent) {}

bool SettingsFileFlow::save(QString& lastPath)
{
    // An empty lastPath gives an empty folder, so the dialog is offered the bare proposed name;
    // otherwise the name is placed in the folder of the last file.
    const QString folder = lastPath.isEmpty() ? QString() : QFileInfo(lastPath).absolutePath();
    // The IMEI field is passed as raw bytes over its full sizeof width, and the conversion decides
    // where its text ends.
    const QString proposed = SettingsFile::proposedFileName(
        currentDeviceType,
        SettingConversions::fieldToText(reinterpret_cast<const uint8_t*>(settingsImage.imei),
                                        sizeof(settingsImage.imei)),
        QDate::currentDate());
    const QString chosen =
        userPrompts().saveFileName(dialogParent, MainWindowTr::tr("Choose file to save"),
                                   folder.isEmpty() ? proposed : QDir(folder).filePath(proposed),
                                   SettingsFile::fileDialogFilter());
    // An empty result means the dialog was cancelled: lastPath keeps its value and no message is
    // shown.
    if (chosen.isEmpty())
        return false;
    // Without the suffix the file would not show in the load dialog's filter.
    const QString path = SettingsFile::withSuffix(chosen);
    // lastPath changes before the write, so a failed save still remembers the chosen path for the
    // next dialog.
    lastPath = path;
    const SettingsFile::WriteResult result = SettingsFile::saveCurrentSettings(path);
    // Any status but Ok is reported with the message SettingsFile builds from the result and the
    // path.
    if (result.status != SettingsFile::Status::Ok) {
        showError(SettingsFile::message(result, path));
        return false;
    }
    return true;
}

std::optional<SettingsFile::Contents> SettingsFileFlow::chooseAndRead(QString& lastPath)
{
    // The open dialog starts at lastPath itself, while save() uses only its folder.
    const QString path =
        userPrompts().openFileName(dialogParent, MainWindowTr::tr("Choose file to load"), lastPath,
                                   SettingsFile::fileDialogFilter());
    if (path.isEmpty())
        return std::nullopt;
    // Remembered before reading, so an unreadable or declined file still becomes the next dialog's
    // start.
    lastPath = path;
    return read(path);
}

std::optional<SettingsFile::Contents> SettingsFileFlow::read(const QString& path)
{
    const SettingsFile::Contents contents = SettingsFile::readFile(path);
    // A read failure is shown as an error and yields no contents, so the caller has nothing to
    // apply.
    if (contents.status != SettingsFile::Status::Ok) {
        showError(SettingsFile::message(contents, path));
        return std::nullopt;
    }
    // A model mismatch is logged, then asked about with Cancel as the default button; only Ok lets
    // the contents through.
    if (contents.model != currentDeviceType) {
        qCDebug(lcUi) << "settings file of model" << contents.model << "for model"
                      << currentDeviceType;
        const QMessageBox::StandardButton answer = userPrompts().ask(
            dialogParent, QMessageBox::Warning, MainWindowTr::tr("Warning"),
            MainWindowTr::tr(
                "The settings from the file belong to another device, are you sure you want to "
                "load them?") +
                QStringLiteral("\n\n") +
                MainWindowTr::tr("The file holds settings of %1; the editor holds settings of %2.")
                    .arg(deviceNameOrCode(contents.model), deviceNameOrCode(currentDeviceType)),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return std::nullopt;
    }
    return contents;
}

bool SettingsFileFlow::review(const SettingsFile::Contents& contents,
                              const std::function<QString(uint16_t)>& pageOf)
{
    // The editor's side is read from the image under the current model, the file's side from its
    // records under the file's own model.
    const SettingsComparison comparison =
        compareSettings(SettingValues::fromImage(settingsImage, currentDeviceType),
                        SettingValues::fromRecords(contents.model, contents.block));
    SettingsReviewDialog dialog(SettingsReviewDialog::Purpose::Load,
                                reviewRows(comparison.differences, pageOf), dialogParent);
    // With differing models, the note tells that only the settings both models have were compared.
    if (contents.model != currentDeviceType)
        dialog.setNote(
            MainWindowTr::tr("The file holds settings of %1; the editor holds settings "
                             "of %2. The settings both have are compared.")
                .arg(deviceNameOrCode(contents.model), deviceNameOrCode(currentDeviceType)));
    // Any result but Accepted, such as closing the window, counts as stopping the load.
    return userPrompts().execDialog(&dialog) == QDialog::Accepted;
}

void SettingsFileFlow::reportDropped(const SettingsFile::Contents& contents)
{
    // A long list is cut: the first records tell what kind of file it is.
    constexpr int kListed = 10;
    const QList<SettingsFile::RecordProblem> problems =
        SettingsFile::inspect(contents, currentDeviceType);
    // A file whose records all fit the current model gives no message at all.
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
