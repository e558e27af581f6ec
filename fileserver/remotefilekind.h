#pragma once

#include <QString>

// What the file-server window knows about a remote file from its extension: the icon it shows
// and whether the file can be sent to the connected device.
struct RemoteFileKind
{
    enum Upload
    {
        NoUpload,
        Settings,
        Firmware
    };

    const char* extension;
    const char* icon;
    Upload upload;
    const char* uploadSuffix; // translated in the SftpDialog context

    // Text after the last "." of a file name; empty when there is none.
    static QString extensionOf(const QString& fileName);
    // The row for a regular file's name; the generic row when the extension is not listed.
    static const RemoteFileKind& of(const QString& fileName);
};
