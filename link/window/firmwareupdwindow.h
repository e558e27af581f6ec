#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class FirmwareUpdWindow;
}

// Small window that follows a firmware upload: a text, the percentage and an OK button that is
// usable only once the upload has ended.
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

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::FirmwareUpdWindow> ui;
};
