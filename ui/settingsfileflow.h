#pragma once

#include "settingsfile.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <optional>

class QWidget;

// What the window's " Save settings" and " Load settings" buttons do around the settings file:
// the file dialogs, the messages, and the question before settings of another model are taken.
// Applying a record block to the editors is the window's.
class SettingsFileFlow
{

public:
    explicit SettingsFileFlow(QWidget* dialogParent);

    // Save dialog, then the file. The dialog starts in the folder of `lastPath` with a name made
    // of the model, the IMEI and the date; a name typed without the ".tlsf" suffix gets it.
    // `lastPath` becomes the file's path. Returns true when the file was written.
    bool save(QString& lastPath);

    // Open dialog, then read(). `lastPath` as for save().
    std::optional<SettingsFile::Contents> chooseAndRead(QString& lastPath);

    // Reads a settings file and checks it: a file that cannot be read or is no settings file of
    // this configurator is reported; settings of another model are taken only when the user
    // agrees. Returns the file's contents, whose block is to be applied.
    std::optional<SettingsFile::Contents> read(const QString& path);

    // Before the block is applied: what it changes in the editor, against the editor's values;
    // true when the user goes on. `pageOf` names the page a setting is edited on.
    bool review(const SettingsFile::Contents& contents,
                const std::function<QString(uint16_t)>& pageOf);

    // After the block was applied: tells which records of the file were not taken for the
    // current model, if any.
    void reportDropped(const SettingsFile::Contents& contents);

private:
    void showError(const QString& text);

    QWidget* dialogParent;
};
