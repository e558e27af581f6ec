#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for the water meter's new serial number (up to eight decimal digits).
class SerialNumberDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SerialNumberDialog(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLineEdit* serialEdit;
};
