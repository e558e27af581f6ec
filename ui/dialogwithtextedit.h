#pragma once

#include <QDialog>

namespace Ui {
class DialogWithTextEdit;
}

// Shows a read-only text (the settings as JSON) with a button that copies it to the clipboard.
class DialogWithTextEdit : public QDialog
{
    Q_OBJECT

public:
    explicit DialogWithTextEdit(QWidget* parent = nullptr);
    ~DialogWithTextEdit() override;

    void setText(const QString& text);
    QString text() const;

private slots:
    void on_copyButton_clicked();

private:
    Ui::DialogWithTextEdit* ui;
};
