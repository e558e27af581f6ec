/*
 * Declares the recording prompt double. Tests set answer, fileName, dialogResult or dialogHandler
 * before the action that raises a prompt, then read messages and the last* fields afterwards.
 */
#pragma once

#include "userprompts.h"

#include <QList>
#include <QString>
#include <functional>

// Answers the window's dialogs without a person and remembers every message box.
class RecordingPrompts : public UserPrompts
{
public:
    // One recorded prompt; buttons and defaultButton are filled only by ask, so other kinds keep
    // Ok and NoButton.
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        // True for showMessage and ask, false for showNonModalMessage.
        bool modal;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok; // of a question
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text) override;
    void showNonModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    int execDialog(QDialog* dialog) override;

    // True when any recorded prompt carries exactly this text.
    bool hasText(const QString& text) const;

    QList<Message> messages;
    // Returned by every ask until a test changes it; Ok by default.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Returned by both file dialogs; empty by default.
    QString fileName;
    QString lastDir; // folder the last file dialog started in
    QString lastCaption;
    QString lastFilter;
    // Result of execDialog while dialogHandler is empty; 0 equals QDialog::Rejected.
    int dialogResult = 0;
    std::function<int(QDialog*)> dialogHandler; // when set, runs the dialog instead
};
