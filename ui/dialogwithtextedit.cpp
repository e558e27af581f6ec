/*
 * A dialog holding a plain text editor whose text is set and read as a whole, with a button that
 * copies all of it.
 */
#include "dialogwithtextedit.h"

#include "ui_dialogwithtextedit.h"

#include <QClipboard>
#include <QGuiApplication>

DialogWithTextEdit::DialogWithTextEdit(QWidget* parent)
    : QDialog(parent), ui(new Ui::DialogWithTextEdit)
{
    ui->setupUi(this);
}

DialogWithTextEdit::~DialogWithTextEdit()
{
    // The dialog owns the generated ui object and frees it here.
    delete ui;
}

void DialogWithTextEdit::setText(const QString& text)
{
    ui->plainTextEdit->setPlainText(text);
}

QString DialogWithTextEdit::text() const
{
    return ui->plainTextEdit->toPlainText();
}

void DialogWithTextEdit::on_copyButton_clicked()
{
    // The whole text is copied, whatever part of it is selected.
    QGuiApplication::clipboard()->setText(ui->plainTextEdit->toPlainText());
}
