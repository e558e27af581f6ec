/*
 * Answers the user prompts in tests: every show, ask, choose and file call appends a Prompt to
 * recorded, and questions, choices, file dialogs and dialogs return the scripted answer or fail
 * the running test when none is set. The query methods filter recorded and move seen to its end;
 * verifyAllSeen then fails for plain message boxes recorded after that mark. reset clears prompts
 * and answers, forget only prompts.
 */
#include "testprompts.h"

#include <QDialog>
#include <QTest>

namespace {

TestPrompts::Prompt promptOf(TestPrompts::Kind kind, QMessageBox::Icon icon, const QString& title,
                             const QString& text = QString())
{
    TestPrompts::Prompt prompt;
    prompt.kind = kind;
    prompt.icon = icon;
    prompt.title = title;
    prompt.text = text;
    return prompt;
}

void failUnexpected(const QString& what)
{
    // qFail records the failure at this file and line but does not leave the calling method, so
    // each prompt method still returns a fallback value.
    QTest::qFail(qPrintable(QStringLiteral("unexpected %1").arg(what)), __FILE__, __LINE__);
}

} // namespace

QList<TestPrompts::Prompt> TestPrompts::messages()
{
    QList<Prompt> boxes;
    for (const Prompt& prompt : recorded) {
        if (prompt.kind == Kind::Message || prompt.kind == Kind::Question ||
            prompt.kind == Kind::Choice)
            boxes.append(prompt);
    }
    // Looking at one subset marks every prompt seen, including those of other kinds.
    seen = recorded.size();
    return boxes;
}

QList<TestPrompts::Prompt> TestPrompts::fileDialogs()
{
    QList<Prompt> dialogs;
    for (const Prompt& prompt : recorded) {
        if (prompt.kind == Kind::OpenFile || prompt.kind == Kind::SaveFile)
            dialogs.append(prompt);
    }
    seen = recorded.size();
    return dialogs;
}

QList<TestPrompts::Prompt> TestPrompts::ofKind(Kind kind)
{
    QList<Prompt> matching;
    for (const Prompt& prompt : recorded) {
        if (prompt.kind == kind)
            matching.append(prompt);
    }
    seen = recorded.size();
    return matching;
}

bool TestPrompts::hasText(const QString& text)
{
    // seen moves before the search, so even a failed lookup marks everything seen.
    seen = recorded.size();
    for (const Prompt& prompt : recorded) {
        if (prompt.text == text)
            return true;
    }
    return false;
}

void TestPrompts::forget()
{
    recorded.clear();
    seen = 0;
}

void TestPrompts::reset()
{
    forget();
    answer.reset();
    choice.reset();
    fileName.reset();
    dialogHandler = nullptr;
}

void TestPrompts::verifyAllSeen()
{
    QStringList unseen;
    // Questions and file dialogs had a scripted answer, so the test expected them.
    for (int i = seen; i < recorded.size(); ++i) {
        if (recorded.at(i).kind == Kind::Message)
            unseen.append(recorded.at(i).title + QStringLiteral(": ") + recorded.at(i).text);
    }
    seen = recorded.size();
    if (!unseen.isEmpty())
        failUnexpected(QStringLiteral("prompts: ") + unseen.join(QStringLiteral("; ")));
}

void TestPrompts::showMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                              const QString& text)
{
    recorded.append(promptOf(Kind::Message, icon, title, text));
}

void TestPrompts::showNonModalMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                                      const QString& text)
{
    Prompt prompt = promptOf(Kind::Message, icon, title, text);
    prompt.modal = false;
    recorded.append(prompt);
}

QMessageBox::StandardButton TestPrompts::ask(QWidget*, QMessageBox::Icon icon, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    Prompt prompt = promptOf(Kind::Question, icon, title, text);
    prompt.buttons = buttons;
    prompt.defaultButton = defaultButton;
    recorded.append(prompt);
    if (!answer) {
        failUnexpected(QStringLiteral("question: ") + text);
        // After the failure, Cancel is the fallback answer.
        return QMessageBox::Cancel;
    }
    return *answer;
}

int TestPrompts::choose(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                        const QStringList& buttons, int defaultButton, int escapeButton)
{
    Prompt prompt = promptOf(Kind::Choice, icon, title, text);
    prompt.choices = buttons;
    prompt.defaultChoice = defaultButton;
    prompt.escapeChoice = escapeButton;
    recorded.append(prompt);
    if (!choice) {
        failUnexpected(QStringLiteral("choice: ") + text);
        // Without a scripted choice, the escape button index is returned, as if the box were
        // dismissed.
        return escapeButton;
    }
    return *choice;
}

QString TestPrompts::openFileName(QWidget*, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return fileDialog(Kind::OpenFile, caption, dir, filter);
}

QString TestPrompts::saveFileName(QWidget*, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return fileDialog(Kind::SaveFile, caption, dir, filter);
}

QString TestPrompts::fileDialog(Kind kind, const QString& caption, const QString& dir,
                                const QString& filter)
{
    // File dialogs carry no icon and their caption goes into title, leaving text empty, so hasText
    // never matches them.
    Prompt prompt = promptOf(kind, QMessageBox::NoIcon, caption);
    prompt.dir = dir;
    prompt.filter = filter;
    recorded.append(prompt);
    if (!fileName) {
        failUnexpected(QStringLiteral("file dialog: ") + caption);
        return QString();
    }
    // The same file name answers every dialog, open or save, until the test changes fileName.
    return *fileName;
}

int TestPrompts::execDialog(QDialog* dialog)
{
    // The dialog's class name in the failure message tells which dialog came unasked; otherwise
    // the handler's return value, such as QDialog::Accepted, is the result.
    if (!dialogHandler) {
        failUnexpected(QStringLiteral("dialog: ") + dialog->metaObject()->className());
        return QDialog::Rejected;
    }
    return dialogHandler(dialog);
}
