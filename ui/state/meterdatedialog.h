#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

// Asks for the water meter's next inspection date.
class InspectionDateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InspectionDateDialog(QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);

private:
    QDateEdit* dateEdit;
};
