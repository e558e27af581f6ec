#include "remotefilekind.h"

#include <QtGlobal>

namespace {

// Extensions compare case-sensitively. ".tlsf" is the settings file the main window writes, ".tsf"
// the older name the file server may still hold.
const RemoteFileKind kinds[] = {
    {"tsf", "://icons/file_settings.png", RemoteFileKind::Settings,
     QT_TRANSLATE_NOOP("SftpDialog", "(settings)")},
    {"tlsf", "://icons/file_settings.png", RemoteFileKind::Settings,
     QT_TRANSLATE_NOOP("SftpDialog", "(settings)")},
    {"tbf", "://icons/file_firmware.png", RemoteFileKind::Firmware,
     QT_TRANSLATE_NOOP("SftpDialog", "(firmware)")},
};

const RemoteFileKind otherFile = {"", "://icons/file.png", RemoteFileKind::NoUpload, ""};

} // namespace

QString RemoteFileKind::extensionOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

const RemoteFileKind& RemoteFileKind::of(const QString& fileName)
{
    const QString extension = extensionOf(fileName);
    for (const RemoteFileKind& kind : kinds) {
        if (extension == QLatin1String(kind.extension))
            return kind;
    }
    return otherFile;
}
