#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// What the window's " Save settings" and " Load settings" buttons do around the settings file:
// the file dialogs, the messages, and the question before settings of another model are taken.
// Applying a record block to the editors is the window's.
class SettingsFileFlow
{

public:
    explicit SettingsFileFlow(QWidget* dialogParent);

    // Save dialog, then the file. `lastPath` is where the dialog starts and becomes the chosen
    // file's path. Returns true when the file was written.
    bool save(QString& lastPath);

    // Open dialog, then read(). `lastPath` as for save().
    std::optional<QByteArray> chooseAndRead(QString& lastPath);

    // Reads a settings file and checks it: a file that cannot be read or is no settings file of
    // this configurator is reported; settings of another model are taken only when the user
    // agrees. Returns the record block to apply.
    std::optional<QByteArray> read(const QString& path);

private:
    void showError(const QString& text);

    QWidget* dialogParent;
};
