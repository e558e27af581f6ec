#include "firmwareupdwindow.h"

#include "ui_firmwareupdwindow.h"

#include <QEvent>
#include <QLabel>

namespace {

// The bar reaches 100 only when the device says the upload is done.
constexpr int kLastSendingPercent = 99;
// The time left is not guessed from the first moments of a transfer.
constexpr qint64 kEstimateAfterMs = 500;

QString kibibytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0, 'f', 1);
}

} // namespace

FirmwareUpdWindow::FirmwareUpdWindow(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FirmwareUpdWindow>()), sentInfo(new QLabel(this))
{
    ui->setupUi(this);
    sentInfo->setObjectName(QStringLiteral("SentInfo"));
    ui->verticalLayout->insertWidget(1, sentInfo);
    sentInfo->hide();
    ui->progressBar->setAccessibleName(tr("Firmware upload progress"));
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
    const bool inRange =
        percentage >= ui->progressBar->minimum() && percentage <= ui->progressBar->maximum();
    const bool sending = sentBytes >= 0 && sentBytes < totalBytes;
    if (inRange && !sending) {
        // Once everything is out, the bootloader's word moves the bar on, never back.
        const bool afterSending = sentBytes >= 0 && percentage < 100;
        ui->progressBar->setValue(afterSending ? qMax(ui->progressBar->value(), percentage)
                                               : percentage);
    }
    const bool ended = percentage < 0 || percentage == 100;
    ui->OkButton->setEnabled(ended);
    if (ended)
        endTransfer();
}

void FirmwareUpdWindow::SetSent(qint64 sent, qint64 total)
{
    if (total <= 0)
        return;
    if (sentBytes < 0)
        transferClock.start();
    sentBytes = sent;
    totalBytes = total;
    ui->progressBar->setValue(int(qMin<qint64>(kLastSendingPercent, sent * 100 / total)));
    showSent();
}

void FirmwareUpdWindow::showSent()
{
    QString text = tr("%1 of %2 KiB sent").arg(kibibytes(sentBytes), kibibytes(totalBytes));
    const qint64 elapsed = transferClock.elapsed();
    if (sentBytes >= totalBytes) {
        text = tr("All %1 KiB sent; waiting for the device").arg(kibibytes(totalBytes));
    } else if (sentBytes > 0 && elapsed >= kEstimateAfterMs) {
        const qint64 leftMs = elapsed * (totalBytes - sentBytes) / sentBytes;
        text +=
            QStringLiteral(" \u00b7 ") + tr("about %n s left", nullptr, int((leftMs + 999) / 1000));
    }
    sentInfo->setText(text);
    sentInfo->show();
}

void FirmwareUpdWindow::endTransfer()
{
    sentBytes = -1;
    totalBytes = 0;
    sentInfo->hide();
}

void FirmwareUpdWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->progressBar->setAccessibleName(tr("Firmware upload progress"));
        if (sentBytes >= 0)
            showSent();
    }
    QWidget::changeEvent(event);
}
