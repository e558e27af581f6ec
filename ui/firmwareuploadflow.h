#pragma once

#include <QString>

class DeviceExchanger;
class QWidget;

// What the window's "Update firmware" button does: confirm when no device is connected, pick the
// firmware file, prove it can be opened, then hand it to the link and ask the device to jump to
// its bootloader. A file fetched from the file server takes the same road without the file dialog.
class FirmwareUploadFlow
{
public:
    FirmwareUploadFlow(DeviceExchanger& exchanger, QWidget* dialogParent);

    // `lastPath` is where the file dialog starts; it becomes the chosen file's path once one is
    // chosen. Returns true when the upload was requested.
    bool start(QString& lastPath);
    // The same for a file that is already chosen.
    bool startWithFile(const QString& path);

private:
    bool confirmWhenDisconnected();
    bool upload(const QString& path);

    DeviceExchanger& exchanger;
    QWidget* dialogParent;
};
