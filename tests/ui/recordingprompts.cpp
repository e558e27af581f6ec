/*
 * Test double for user prompts. Each message and question is appended to messages instead of being
 * shown, and questions return the preset answer. Both file dialogs record their arguments and
 * return fileName, and execDialog defers to dialogHandler when one is set, otherwise returning
 * dialogResult.
 */
#include "recordingprompts.h"

void RecordingPrompts::showMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                                   const QString& text)
{
    // Plain messages are recorded as modal, and their buttons fields keep the struct defaults of
    // Ok and NoButton.
    messages.append({icon, title, text, true});
}

void RecordingPrompts::showNonModalMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                                           const QString& text)
{
    messages.append({icon, title, text, false});
}

QMessageBox::StandardButton RecordingPrompts::ask(QWidget*, QMessageBox::Icon icon,
                                                  const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    messages.append({icon, title, text, true, buttons, defaultButton});
    // Every question gets the same preset answer, whatever buttons were offered.
    return answer;
}

QString RecordingPrompts::openFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    // Open and save write the same last-argument fields, so only the most recent file dialog of
    // either kind can be checked.
    lastDir = dir;
    lastCaption = caption;
    lastFilter = filter;
    return fileName;
}

QString RecordingPrompts::saveFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    lastDir = dir;
    lastCaption = caption;
    lastFilter = filter;
    return fileName;
}

int RecordingPrompts::execDialog(QDialog* dialog)
{
    return dialogHandler ? dialogHandler(dialog) : dialogResult;
}

// Compares whole texts exactly and returns false when nothing has been recorded.
bool RecordingPrompts::hasText(const QString& text) const
{
    for (const Message& message : messages) {
        if (message.text == text)
            return true;
    }
    return false;
}
