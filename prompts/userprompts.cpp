#include "userprompts.h"

#include <QDialog>
#include <QFileDialog>

void UserPrompts::showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                              const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void UserPrompts::showNonModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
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
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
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
    return installedPrompts ? *installedPrompts : defaultPrompts;
}

void setUserPrompts(UserPrompts* prompts)
{
    installedPrompts = prompts;
}
