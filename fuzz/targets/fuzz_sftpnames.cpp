// Names and attributes of a remote directory listing, as a hostile server could send them: the
// filter that decides which names are shown, the path a click opens, the kind a name is given,
// and the sorted table that shows the kept rows, filled in batches as the window does.
#include "filebrowserproxymodel.h"
#include "ftpfile.h"
#include "fuzzsupport.h"
#include "remotefilekind.h"
#include "remotepath.h"
#include "servertext.h"
#include "sftpfilesmodel.h"

#include <QApplication>

#include <algorithm>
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

    // The worker hands listings over in name order; the model then orders names by row.
    if (size > 0 && data[0] & 1)
        std::sort(files.begin(), files.end(),
                  [](const FtpFile& a, const FtpFile& b) { return a.name < b.name; });

    SftpFilesModel model;
    FileBrowserProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(SftpFilesModel::NameColumn);
    // Rows arrive in batches into a sorted view, as a long listing does.
    for (int first = 0; first < files.size(); first += 3)
        model.appendFiles(files.mid(first, 3));
    if (model.rowCount() != files.size())
        std::abort();
    for (int column = 0; column < model.columnCount(); ++column) {
        const Qt::SortOrder order = column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
        proxy.sort(column, order);
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QModelIndex index = proxy.index(row, column);
            // Shown names carry no control characters or direction marks.
            for (const QChar c : index.data().toString()) {
                if (ServerText::isUnsafe(c))
                    std::abort();
            }
            // The order holds: no row sorts before the one above it.
            if (row > 0) {
                const QModelIndex above = proxy.mapToSource(proxy.index(row - 1, column));
                const QModelIndex here = proxy.mapToSource(index);
                const bool wrong = order == Qt::AscendingOrder ? proxy.lessThan(here, above)
                                                               : proxy.lessThan(above, here);
                if (wrong)
                    std::abort();
            }
        }
    }
    return 0;
}
