#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "N unapplied changes" with the buttons to look at them and to go back to the device's values,
// below the settings buttons; shown only while the editor holds changes the device does not
// have.
class ChangesIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit ChangesIndicator(QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return shown; }
    void retranslate();

signals:
    void reviewClicked();
    void revertClicked();

private:
    QLabel* text;
    QPushButton* review;
    QPushButton* revert;
    int shown = 0;
};
