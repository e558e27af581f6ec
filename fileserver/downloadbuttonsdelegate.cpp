/*
 * Draws a remote entry's type icon on top of the default cell painting. All images are loaded once
 * in the constructor into a hash keyed by resource path. iconFor() picks one by the entry's type
 * and, for regular files, by the icon RemoteFileKind gives for the file name.
 */
#include "downloadbuttonsdelegate.h"

#include "tarnresources.h"

#include "ftpfile.h"
#include "remotefilekind.h"
#include "sftpfilesmodel.h"

#include <QPainter>

namespace {

// Images of the entry types that are not regular files; regular files take theirs from
// RemoteFileKind by extension.
struct TypeIcon
{
    int type;
    const char* image;
};

const TypeIcon typeIcons[] = {
    {FtpFile::Directory, "://icons/folder.png"},
    {FtpFile::ParentDirectory, "://icons/folder_up.png"},
};

const char* const allImages[] = {
    "://icons/file_settings.png", "://icons/file_firmware.png", "://icons/file.png",
    "://icons/folder.png",        "://icons/folder_up.png",
};

} // namespace

DownloadButtonsDelegate::DownloadButtonsDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    initTarnResources();
    for (const char* image : allImages)
        images.insert(QLatin1String(image), QPixmap(QLatin1String(image)));
}

void DownloadButtonsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QPixmap icon = iconFor(index.data(SftpFilesModel::TypeRole).toInt(),
                                 index.data(SftpFilesModel::NameRole).toString());
    if (icon.isNull())
        return;
    // An 18-pixel square placed 29 pixels left of the cell's right edge and 2 below its top: in a
    // cell from x 100 to 300, it spans x 271 to 289.
    const QRect target(option.rect.x() + option.rect.width() - 29, option.rect.y() + 2, iconSize,
                       iconSize);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, icon);
    painter->restore();
}

QPixmap DownloadButtonsDelegate::iconFor(int type, const QString& name) const
{
    if (type == FtpFile::Regular)
        return images.value(QLatin1String(RemoteFileKind::of(name).icon));
    // Types without a table entry get a null pixmap, which paint() treats as nothing to draw.
    for (const TypeIcon& typeIcon : typeIcons) {
        if (typeIcon.type == type)
            return images.value(QLatin1String(typeIcon.image));
    }
    return QPixmap();
}
