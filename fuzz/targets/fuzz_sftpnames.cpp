// Names and attributes of a remote directory listing, as a hostile server could send them: the
// filter that decides which names are shown, the path a click opens, the kind a name is given,
// and the sorted table that shows the kept rows.
#include "filebrowserproxymodel.h"
#include "ftpfile.h"
#include "fuzzsupport.h"
#include "remotefilekind.h"
#include "remotepath.h"
#include "sftpfilesmodel.h"

#include <QApplication>

#include <cstdlib>

namespace {

// Every listed name stays inside the folder it was listed in.
void checkName(const QString& name)
{
    if (!RemotePath::isListed(name))
        return;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        std::abort();
    const QString current = QStringLiteral("/srv/files");
    const QString opened = RemotePath::resolve(current, name);
    if (name == QLatin1String("..") ? opened != QLatin1String("/srv")
                                    : opened != current + QLatin1Char('/') + name)
        std::abort();
    RemoteFileKind::of(name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FuzzSupport::application<QApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader input(data, size);
    // Entries are separated by 0xFF, which UTF-8 never contains.
    QList<FtpFile> files;
    for (const QByteArray& entry : input.rest().split(char(0xFF))) {
        FuzzSupport::Reader fields(reinterpret_cast<const uint8_t*>(entry.constData()),
                                   size_t(entry.size()));
        FtpFile file;
        file.type = fields.byte();
        file.size = fields.u64();
        file.permissions = quint32(fields.u64());
        file.modified = QDateTime::fromSecsSinceEpoch(qint64(fields.u64() >> 1), Qt::UTC);
        file.name = QString::fromUtf8(fields.rest());
        checkName(file.name);
        if (RemotePath::isListed(file.name))
            files.append(file);
    }

    SftpFilesModel model;
    model.setFiles(files);
    FileBrowserProxyModel proxy;
    proxy.setSourceModel(&model);
    for (int column = 0; column < model.columnCount(); ++column) {
        proxy.sort(column, column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        for (int row = 0; row < proxy.rowCount(); ++row)
            proxy.index(row, column).data();
    }
    return 0;
}
