#include "meterdatedialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>

InspectionDateDialog::InspectionDateDialog(QWidget* parent)
    : QDialog(parent), dateEdit(new QDateEdit(this))
{
    setWindowTitle(tr("Change inspection date"));
    setModal(true);
    // Wide enough for the whole title in the title bar.
    setMinimumWidth(320);
    dateEdit->setObjectName(QStringLiteral("inspectionDateEdit"));
    // The device keeps the year as an offset from 2020 in one byte.
    dateEdit->setDateRange(QDate(2020, 1, 1), QDate(2254, 1, 1));
    dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateEdit->setCalendarPopup(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Inspection date:"), dateEdit);
    layout->addRow(buttons);
}

QDate InspectionDateDialog::date() const
{
    return dateEdit->date();
}

void InspectionDateDialog::setDate(const QDate& date)
{
    dateEdit->setDate(date);
}
