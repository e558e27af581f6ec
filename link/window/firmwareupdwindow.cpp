#include "firmwareupdwindow.h"

#include "ui_firmwareupdwindow.h"

#include <QEvent>

FirmwareUpdWindow::FirmwareUpdWindow(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FirmwareUpdWindow>())
{
    ui->setupUi(this);
    // A title bar but no close button: the window goes away through OK once the upload has ended.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->OkButton, &QPushButton::clicked, this, &QWidget::hide);
}

FirmwareUpdWindow::~FirmwareUpdWindow() = default;

void FirmwareUpdWindow::SetText(QString text)
{
    ui->TextInfo->setText(text);
    // A long message wraps; the window grows to show all of its lines.
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void FirmwareUpdWindow::SetPercentage(int percentage)
{
    show();
    if (percentage >= ui->progressBar->minimum() && percentage <= ui->progressBar->maximum())
        ui->progressBar->setValue(percentage);
    ui->OkButton->setEnabled(percentage < 0 || percentage == 100);
}

void FirmwareUpdWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
