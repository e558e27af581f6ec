/*
 * Stands in for the prompt interface so tests can run dialogs without a user. Each message,
 * question and open-file request is appended to a public list. Questions return the scripted
 * answer, open-file requests return chosenFile, and custom dialogs return whatever runDialog
 * gives. Tests set those fields before the code under test runs and read the lists afterwards, and
 * reset puts every field back to its default between tests.
 */
#pragma once

#include "userprompts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

// Answers the window's prompts from a script and records what was shown.
class FakePrompts : public UserPrompts
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        bool modal;
    };
    struct Asked
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    struct FileRequest
    {
        QString caption;
        QString dir;
        QString filter;
    };

    QList<Shown> shown;
    QList<Asked> asked;
    QList<FileRequest> fileRequests;
    // Defaults to Cancel, so a test that scripts nothing sees every question declined.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QString chosenFile;
    // By default every dialog counts as rejected.
    std::function<int(QDialog*)> runDialog = [](QDialog*) { return int(QDialog::Rejected); };

    // Assigning a freshly built object clears all three recorded lists and restores answer,
    // chosenFile and runDialog in one step.
    void reset() { *this = FakePrompts(); }

    void showMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                     const QString& text) override
    {
        shown.append({icon, title, text, true});
    }
    void showNonModalMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                             const QString& text) override
    {
        shown.append({icon, title, text, false});
    }
    QMessageBox::StandardButton ask(QWidget*, QMessageBox::Icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        asked.append({title, text, buttons, defaultButton});
        return answer;
    }
    QString openFileName(QWidget*, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        fileRequests.append({caption, dir, filter});
        return chosenFile;
    }
    // Save requests are not recorded, and an empty name is always returned.
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    int execDialog(QDialog* dialog) override { return runDialog(dialog); }
};
