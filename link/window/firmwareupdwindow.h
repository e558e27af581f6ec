#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class FirmwareUpdWindow;
}
class QLabel;

// Small window that follows a firmware upload: a text, the percentage, how much has gone out with
// the time that is left, and an OK button that is usable only once the upload has ended. While
// the file goes out, the bar follows the bytes sent; the bootloader's own percentages take over
// once all of them are out (a bootloader that does not know the size reports nonsense before).
class FirmwareUpdWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareUpdWindow(QWidget* parent = nullptr);
    ~FirmwareUpdWindow() override;

public slots:
    void SetText(QString text);
    // 0..100 is the progress (100 = done); below 0 the upload failed or waits for the bootloader.
    void SetPercentage(int percentage);
    // `sent` of the file's `total` bytes have gone out to the device.
    void SetSent(qint64 sent, qint64 total);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSent();
    void endTransfer();

    std::unique_ptr<Ui::FirmwareUpdWindow> ui;
    QLabel* sentInfo;
    QElapsedTimer transferClock; // runs from the first byte sent of the upload under way
    qint64 sentBytes = -1;       // -1: no transfer under way
    qint64 totalBytes = 0;
};
