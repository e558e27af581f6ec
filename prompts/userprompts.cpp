/*
 * Implements the default prompts by opening real Qt message boxes and file dialogs, and first
 * switches each box to plain text so that quoted device or server text shows literally. A
 * process-wide pointer decides which implementation userPrompts() hands out: the installed one
 * when set, otherwise a file-local default instance. Every caller reaches the boxes through that
 * accessor, so installing a replacement before the window asks anything sends all later questions
 * to it.
 */
#include "userprompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QPushButton>

namespace {

// QMessageBox would guess markup from the text; a quoted server text could draw its own headings
// and links.
void makePlain(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
}

} // namespace

void UserPrompts::showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                              const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    makePlain(box);
    box.exec();
}

void UserPrompts::showNonModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text)
{
    // The box is heap-allocated so it outlives this call, and WA_DeleteOnClose frees it when the
    // user closes it; the caller never holds the pointer.
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    makePlain(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QMessageBox::StandardButton UserPrompts::ask(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    makePlain(box);
    box.setDefaultButton(defaultButton);
    // For standard buttons, exec() returns the pressed button's value, so the cast maps it back to
    // the enum.
    return QMessageBox::StandardButton(box.exec());
}

int UserPrompts::choose(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text, const QStringList& buttons, int defaultButton,
                        int escapeButton)
{
    // Starts with no standard buttons so that only the caller's labels appear, in list order.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    makePlain(box);
    QList<QPushButton*> added;
    for (const QString& label : buttons)
        added.append(box.addButton(label, QMessageBox::ActionRole));
    // A negative or out-of-range index leaves Qt's own default and escape choice in place.
    if (defaultButton >= 0 && defaultButton < added.size())
        box.setDefaultButton(added.at(defaultButton));
    if (escapeButton >= 0 && escapeButton < added.size())
        box.setEscapeButton(added.at(escapeButton));
    box.exec();
    // indexOf gives -1 when the clicked button is null or not one of the added buttons. The
    // caller's escape index is then returned: for buttons {Save, Discard} with escape 1, that case
    // yields 1.
    const int pressed = added.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return pressed < 0 ? escapeButton : pressed;
}

QString UserPrompts::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString UserPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

int UserPrompts::execDialog(QDialog* dialog)
{
    return dialog->exec();
}

namespace {
UserPrompts defaultPrompts;
UserPrompts* installedPrompts = nullptr;
} // namespace

UserPrompts& userPrompts()
{
    // Without an installed object this hands out the default instance, which is why
    // setUserPrompts(nullptr) restores it.
    return installedPrompts ? *installedPrompts : defaultPrompts;
}

void setUserPrompts(UserPrompts* prompts)
{
    // Only the pointer is stored and the caller keeps ownership, so it has to be cleared before
    // the installed object is destroyed.
    installedPrompts = prompts;
}
