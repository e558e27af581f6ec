/*
 * Builds a modal dialog holding one line edit for a serial number plus OK and Cancel buttons wired
 * to accept and reject. text() reads the edit and setText() fills it, typically before the dialog
 * is shown.
 */
#include "serialnumberdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

SerialNumberDialog::SerialNumberDialog(QWidget* parent)
    : QDialog(parent), serialEdit(new QLineEdit(this))
{
    setWindowTitle(tr("Change serial number"));
    setModal(true);
    // Wide enough for the whole title in the title bar.
    setMinimumWidth(320);
    serialEdit->setObjectName(QStringLiteral("serialNumberEdit"));
    serialEdit->setMaxLength(8);
    // The length limit and the validator together restrict typing to decimal digits in
    // 0..99999999; the validator is parented to the edit, so it is deleted with it.
    serialEdit->setValidator(new QIntValidator(0, 99999999, serialEdit));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Serial number:"), serialEdit);
    layout->addRow(buttons);
}

QString SerialNumberDialog::text() const
{
    return serialEdit->text();
}

void SerialNumberDialog::setText(const QString& text)
{
    serialEdit->setText(text);
}
