#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// Every question, file-name request and message box of the window goes through this interface, so
// tests can answer them without a person. The default implementation shows the real dialogs. Box
// texts are plain text, never markup: some of them quote a device or a server.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // Modal box with an OK button (critical, warning or information icon).
    virtual void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text);
    // Non-modal box that stays open; returns at once.
    virtual void showNonModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text);
    // Modal question; returns the button pressed.
    virtual QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
    // Modal question with buttons of the caller's own, in the order given; returns the index of
    // the button pressed, `escapeButton` when the box is closed otherwise.
    virtual int choose(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                       const QString& text, const QStringList& buttons, int defaultButton,
                       int escapeButton);
    // File dialogs; an empty string means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    // Runs a modal dialog; returns QDialog::exec()'s result. Tests override it to fill and accept.
    virtual int execDialog(class QDialog* dialog);
};

// The prompts the window uses; tests install their own (ownership stays with the caller).
UserPrompts& userPrompts();
void setUserPrompts(UserPrompts* prompts); // nullptr restores the default
