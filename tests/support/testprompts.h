#pragma once

#include "userprompts.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Answers every message box, question, file dialog and modal dialog of the code under test, and
// records each. It fails the running test on a prompt the test did not expect: a question, file
// dialog or dialog that arrives without a scripted answer fails at once, and a message box the
// test never looked at (through messages(), fileDialogs(), ofKind() or hasText()) fails in
// verifyAllSeen(), which the window fixture runs at its end.
class TestPrompts : public UserPrompts
{
public:
    enum class Kind
    {
        Message,
        Question,
        Choice,
        OpenFile,
        SaveFile,
    };
    struct Prompt
    {
        Kind kind = Kind::Message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title; // box title, or file dialog caption
        QString text;  // box text
        bool modal = true;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok; // of a question
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QStringList choices; // buttons of a choice
        int defaultChoice = -1;
        int escapeChoice = -1;
        QString dir;    // folder a file dialog started in
        QString filter; // of a file dialog
    };

    // Scripted answers; unset ones make the matching prompt unexpected.
    std::optional<QMessageBox::StandardButton> answer;
    std::optional<int> choice; // index of the button a choice answers with
    std::optional<QString> fileName;
    std::function<int(QDialog*)> dialogHandler;

    // Message boxes, questions and choices so far, in order; looking marks every prompt seen.
    QList<Prompt> messages();
    // File dialogs so far, in order; marks every prompt seen.
    QList<Prompt> fileDialogs();
    // Prompts of one kind, in order; marks every prompt seen.
    QList<Prompt> ofKind(Kind kind);
    // True when a box with exactly this text was shown; marks every prompt seen.
    bool hasText(const QString& text);
    // Forgets the prompts so far; the answers stay.
    void forget();
    // Forgets every prompt and answer.
    void reset();
    // Fails the running test when a prompt was never looked at.
    void verifyAllSeen();

    void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text) override;
    void showNonModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    int choose(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QStringList& buttons, int defaultButton, int escapeButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    int execDialog(QDialog* dialog) override;

private:
    QString fileDialog(Kind kind, const QString& caption, const QString& dir,
                       const QString& filter);

    QList<Prompt> recorded;
    int seen = 0;
};

// Installs a TestPrompts as the prompts of the process while it lives.
class ScopedTestPrompts : public TestPrompts
{
public:
    ScopedTestPrompts() { setUserPrompts(this); }
    ~ScopedTestPrompts() override { setUserPrompts(nullptr); }
    ScopedTestPrompts(const ScopedTestPrompts&) = delete;
    ScopedTestPrompts& operator=(const ScopedTestPrompts&) = delete;
};
