// The file-server window's models, delegate, helpers and widgets, without a server.
#include "downloadbuttonsdelegate.h"
#include "filebrowserproxymodel.h"
#include "fileservercredentials.h"
#include "logcapture.h"
#include "remotefilekind.h"
#include "remotepath.h"
#include "sftpdialog.h"
#include "sftpfilesmodel.h"
#include "sftpworker.h"
#include "tarnresources.h"
#include "testprompts.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

namespace {

// The expected texts and sort keys below are built from the same UTC times the entries carry.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Builds one listing entry; size defaults to 0 and modification time to 1700000000 seconds since
// the epoch.
FtpFile entry(const QString& name, quint8 type, quint64 size = 0, qint64 modified = 1700000000)
{
    FtpFile file;
    file.name = name;
    file.type = type;
    file.size = size;
    file.modified = at(modified);
    return file;
}

// Source order matters for the icon column, whose sort key is empty.
QList<FtpFile> sampleListing()
{
    // Seven entries: "..", two folders, one symbolic link and three regular files. File sizes 10,
    // 20 and 30, folder sizes 100 and 4096, and times that tie across groups (b_dir and y.tsf at
    // 100, a_dir and z.bin at 200) let the sort tests show that type groups come before any key.
    return {
        entry(QStringLiteral("x.tbf"), FtpFile::Regular, 10, 300),
        entry(QStringLiteral("b_dir"), FtpFile::Directory, 100, 100),
        entry(QStringLiteral("link"), FtpFile::Symlink, 7, 50),
        entry(QStringLiteral("y.tsf"), FtpFile::Regular, 30, 100),
        entry(QStringLiteral(".."), FtpFile::Directory, 4096, 10),
        entry(QStringLiteral("a_dir"), FtpFile::Directory, 4096, 200),
        entry(QStringLiteral("z.bin"), FtpFile::Regular, 20, 200),
    };
}

// Reads NameColumn display text row by row, so it gives view order when handed a proxy and source
// order when handed the model.
QStringList namesInViewOrder(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, SftpFilesModel::NameColumn).data().toString();
    return names;
}

// Label the upload button has with nothing uploadable selected; selected firmware or settings
// files add a suffix to it.
const QString uploadText = QStringLiteral("Upload file to device");

} // namespace

class TestSftpModels : public QObject
{
    Q_OBJECT

private slots:
    void formatSize_data();
    void formatSize();
    void displayAndRoles_data();
    void displayAndRoles();
    void unknownIndexOrRole();
    void headers();
    void setDataChangesNothing();
    void setAndClearFiles();
    void sortRule_data();
    void sortRule();
    void extensions_data();
    void extensions();
    void icons_data();
    void icons();
    void delegatePaintsIconAtCellEdge();
    void resolveDir_data();
    void resolveDir();
    void listedNames_data();
    void listedNames();
    void credentials_data();
    void credentials();

    void dialogStartsAsSpecified();
    void selectionEnablesButtons_data();
    void selectionEnablesButtons();
    void emptySelectionChangesNothing();
    void keysAndDoubleClickOpen_data();
    void keysAndDoubleClickOpen();
    void saveDialogProposesRootPath();
    void cancelledSaveSendsNothing();
    void errorsShowInErrorBox();
    void loginFormRejectsMalformedLogin();
    void screenshot_data();
    void screenshot();

    void cleanup();

private:
    ScopedTestPrompts prompts;
    // A window whose login is never attempted over the network ("offline" has no "@").
    std::unique_ptr<SftpDialog> offlineDialog();
    QTableView* table(SftpDialog& dialog) { return dialog.findChild<QTableView*>("filesTable"); }
    void selectName(SftpDialog& dialog, const QString& name);
};

void TestSftpModels::formatSize_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    // Below 1024 the count stays in bytes, still with two decimals.
    QTest::newRow("0") << quint64(0) << "0.00 bytes";
    QTest::newRow("500") << quint64(500) << "500.00 bytes";
    QTest::newRow("1023") << quint64(1023) << "1023.00 bytes";
    // Each unit step divides by 1024: 1536 / 1024 gives 1.50 KB, and 5242880 / 1024 / 1024 gives
    // 5.00 MB.
    QTest::newRow("1024") << quint64(1024) << "1.00 KB";
    QTest::newRow("1536") << quint64(1536) << "1.50 KB";
    QTest::newRow("5242880") << quint64(5242880) << "5.00 MB";
    QTest::newRow("3 GB") << quint64(3) * 1024 * 1024 * 1024 << "3.00 GB";
    QTest::newRow("2 TB") << quint64(2) * 1024 * 1024 * 1024 * 1024 << "2.00 TB";
    // TB is the largest unit: 2^50 bytes is 1024 TB and is shown as 1024.00 TB rather than moving
    // on to another unit.
    QTest::newRow("beyond TB") << (quint64(1) << 50) << "1024.00 TB";
}

void TestSftpModels::formatSize()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(SftpFilesModel::formatSize(bytes), text);
}

void TestSftpModels::displayAndRoles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    const int display = Qt::DisplayRole;
    const int align = Qt::TextAlignmentRole;
    // AlignCenter as an int, the form the model's alignment values are compared in.
    const int centred = int(Qt::AlignCenter);
    // Rows: 0 "x.tbf" file of 10 bytes, 1 "b_dir", 4 "..".
    QTest::newRow("icon column shows nothing") << 0 << 0 << display << QVariant();
    QTest::newRow("name") << 0 << 1 << display << QVariant("x.tbf");
    QTest::newRow("file size") << 0 << 2 << display << QVariant("10.00 bytes");
    // The folder's 100 bytes are not shown; only files show a size.
    QTest::newRow("folder has no size") << 1 << 2 << display << QVariant();
    // Expected text is the entry's UTC time in the dd.MM.yyyy hh:mm:ss form.
    QTest::newRow("modified") << 0 << 3 << display
                              << QVariant(at(300).toString("dd.MM.yyyy hh:mm:ss"));
    QTest::newRow("name aligned left")
        << 0 << 1 << align << QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    QTest::newRow("icon centred") << 0 << 0 << align << QVariant(centred);
    QTest::newRow("size centred") << 0 << 2 << align << QVariant(centred);
    QTest::newRow("time centred") << 0 << 3 << align << QVariant(centred);
    // NameRole answers with the row's name whichever column is asked, here column 3.
    QTest::newRow("name role") << 1 << 3 << int(SftpFilesModel::NameRole) << QVariant("b_dir");
    QTest::newRow("type of a file") << 0 << 0 << int(SftpFilesModel::TypeRole) << QVariant(1);
    QTest::newRow("type of a folder") << 1 << 2 << int(SftpFilesModel::TypeRole) << QVariant(2);
    // ".." arrives as a Directory entry, but the model reports type 6 for it, which sets it apart
    // from ordinary folders (2).
    QTest::newRow("type of ..") << 4 << 1 << int(SftpFilesModel::TypeRole) << QVariant(6);
    QTest::newRow("sort key of size")
        << 0 << 2 << int(SftpFilesModel::SortRole) << QVariant::fromValue<quint64>(10);
    QTest::newRow("sort key of time")
        << 0 << 3 << int(SftpFilesModel::SortRole) << QVariant(at(300));
    QTest::newRow("sort key of name")
        << 0 << 1 << int(SftpFilesModel::SortRole) << QVariant("x.tbf");
    // The icon column has no sort key, so sorting on it cannot order rows within a type.
    QTest::newRow("sort key of icon") << 0 << 0 << int(SftpFilesModel::SortRole) << QVariant();
}

void TestSftpModels::displayAndRoles()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    SftpFilesModel model;
    model.setFiles(sampleListing());
    // Rows index the listing in source order; no sorting is involved.
    QCOMPARE(model.data(model.index(row, column), role), value);
}

void TestSftpModels::unknownIndexOrRole()
{
    LogCapture log;
    SftpFilesModel model;
    model.setFiles(sampleListing());
    // The debug line gives row, column and role; DecorationRole is role 1.
    QTest::ignoreMessage(QtDebugMsg, "unknown index or role 0 1 1");
    QCOMPARE(model.data(model.index(0, 1), Qt::DecorationRole), QVariant());
    // Row 7 is past the seven entries, so index() returns an invalid index, printed as -1 -1, and
    // data() uses role 0, DisplayRole.
    QTest::ignoreMessage(QtDebugMsg, "unknown index or role -1 -1 0");
    QCOMPARE(model.data(model.index(7, 1)), QVariant());
}

void TestSftpModels::headers()
{
    SftpFilesModel model;
    QCOMPARE(model.columnCount(), 4);
    // The icon column has no header text.
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant());
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("Name"));
    QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant("Size"));
    QCOMPARE(model.headerData(3, Qt::Horizontal), QVariant("Changed"));
    // Vertical headers number rows from 1: section 4 gives 5.
    QCOMPARE(model.headerData(4, Qt::Vertical), QVariant(5));
    for (int section = 0; section < 4; ++section) {
        // Every column reports ascending as the order a header starts with when its section is
        // first chosen for sorting.
        QCOMPARE(model.headerData(section, Qt::Horizontal, Qt::InitialSortOrderRole).toInt(),
                 int(Qt::AscendingOrder));
    }
}

void TestSftpModels::setDataChangesNothing()
{
    SftpFilesModel model;
    model.setFiles(sampleListing());
    // EditRole on a valid index returns true, yet the name checked below stays unchanged; other
    // roles and an invalid index return false.
    QVERIFY(model.setData(model.index(0, 1), "renamed", Qt::EditRole));
    QVERIFY(!model.setData(model.index(0, 1), "renamed", Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), "renamed", Qt::EditRole));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("x.tbf"));
    // ItemIsEditable is absent, so views open no editors for the cells.
    QCOMPARE(model.flags(model.index(0, 1)),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
}

void TestSftpModels::setAndClearFiles()
{
    SftpFilesModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFiles(sampleListing());
    QCOMPARE(model.rowCount(), 7);
    model.clearFiles();
    QCOMPARE(model.rowCount(), 0);
    // setFiles and clearFiles each reset the model once.
    QCOMPARE(resets.count(), 2);
}

void TestSftpModels::sortRule_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("names");
    const Qt::SortOrder up = Qt::AscendingOrder;
    const Qt::SortOrder down = Qt::DescendingOrder;
    // ".." (type 6) leads, then the symbolic link (3), folders (2) and files (1) in both
    // directions.
    QTest::newRow("name ascending")
        << 1 << up << QStringList{"..", "link", "a_dir", "b_dir", "x.tbf", "y.tsf", "z.bin"};
    QTest::newRow("name descending")
        << 1 << down << QStringList{"..", "link", "b_dir", "a_dir", "z.bin", "y.tsf", "x.tbf"};
    // Size ascending: folders by size, b_dir (100) before a_dir (4096), then files 10, 20, 30:
    // x.tbf, z.bin, y.tsf.
    QTest::newRow("size ascending")
        << 2 << up << QStringList{"..", "link", "b_dir", "a_dir", "x.tbf", "z.bin", "y.tsf"};
    QTest::newRow("size descending")
        << 2 << down << QStringList{"..", "link", "a_dir", "b_dir", "y.tsf", "z.bin", "x.tbf"};
    // Time ascending: b_dir (100) before a_dir (200), then y.tsf (100), z.bin (200), x.tbf (300);
    // descending reverses only the order within each group.
    QTest::newRow("time ascending")
        << 3 << up << QStringList{"..", "link", "b_dir", "a_dir", "y.tsf", "z.bin", "x.tbf"};
    QTest::newRow("time descending")
        << 3 << down << QStringList{"..", "link", "a_dir", "b_dir", "x.tbf", "z.bin", "y.tsf"};
    // With an empty sort key, order within each type is the source order x.tbf, b_dir, link,
    // y.tsf, .., a_dir, z.bin, so b_dir precedes a_dir and both directions give the same list.
    QTest::newRow("icon ascending")
        << 0 << up << QStringList{"..", "link", "b_dir", "a_dir", "x.tbf", "y.tsf", "z.bin"};
    QTest::newRow("icon descending")
        << 0 << down << QStringList{"..", "link", "b_dir", "a_dir", "x.tbf", "y.tsf", "z.bin"};
}

void TestSftpModels::sortRule()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, names);
    // As the server sent them, and in name order as the worker hands them over (the model then
    // orders names by row): the same view either way, however the rows arrive. (The icon column
    // keeps the arrival order within a type, so it is compared for the first only.)
    QList<FtpFile> byName = sampleListing();
    // Plain QString comparison puts ".." first, since "." sorts before letters.
    std::sort(byName.begin(), byName.end(),
              [](const FtpFile& a, const FtpFile& b) { return a.name < b.name; });
    for (const bool nameOrder : {false, true}) {
        // Sorted by name, a_dir would arrive before b_dir and the icon column would keep that, so
        // its expectation fits the source arrival order only.
        if (nameOrder && column == SftpFilesModel::IconColumn)
            continue;
        const QList<FtpFile> listing = nameOrder ? byName : sampleListing();
        SftpFilesModel model;
        FileBrowserProxyModel proxy;
        proxy.setSourceModel(&model);
        model.setFiles(listing);
        // inNameOrder reports whether the rows arrived sorted by name; the unsorted sample did
        // not.
        QCOMPARE(model.inNameOrder(), nameOrder);
        // The proxy sorts once, after all rows are in.
        proxy.sort(column, order);
        QCOMPARE(namesInViewOrder(&proxy), names);

        // Clearing and then appending one entry at a time must bring the proxy, still sorted on
        // the same column and order, to the same list, and inNameOrder must still tell the two
        // arrival orders apart.
        model.clearFiles();
        for (const FtpFile& file : listing)
            model.appendFiles({file});
        QCOMPARE(model.inNameOrder(), nameOrder);
        QCOMPARE(namesInViewOrder(&proxy), names);
    }
}

void TestSftpModels::extensions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("upload");
    QTest::newRow("firmware") << "tarn_rxc_1.8.9.tbf"
                              << "tbf" << int(RemoteFileKind::Firmware);
    QTest::newRow("settings") << "a.tsf"
                              << "tsf" << int(RemoteFileKind::Settings);
    QTest::newRow("settings file") << "a.tlsf"
                                   << "tlsf" << int(RemoteFileKind::Settings);
    // Matching is case-sensitive: "TBF" is kept as the extension but gives no upload kind.
    QTest::newRow("case counts") << "A.TBF"
                                 << "TBF" << int(RemoteFileKind::NoUpload);
    QTest::newRow("other") << "notes.txt"
                           << "txt" << int(RemoteFileKind::NoUpload);
    // A name without a dot, or ending in one, has an empty extension.
    QTest::newRow("no dot") << "tbf"
                            << "" << int(RemoteFileKind::NoUpload);
    QTest::newRow("trailing dot") << "a."
                                  << "" << int(RemoteFileKind::NoUpload);
}

void TestSftpModels::extensions()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(int, upload);
    QCOMPARE(RemoteFileKind::extensionOf(name), extension);
    QCOMPARE(int(RemoteFileKind::of(name).upload), upload);
}

void TestSftpModels::icons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    // Type 1 is a regular file; its icon follows the extension.
    QTest::newRow("settings") << 1 << "a.tsf"
                              << "://icons/file_settings.png";
    QTest::newRow("settings file") << 1 << "a.tlsf"
                                   << "://icons/file_settings.png";
    QTest::newRow("firmware") << 1 << "a.tbf"
                              << "://icons/file_firmware.png";
    QTest::newRow("other file") << 1 << "a.txt"
                                << "://icons/file.png";
    QTest::newRow("upper case") << 1 << "a.TBF"
                                << "://icons/file.png";
    QTest::newRow("folder") << 2 << "fw"
                            << "://icons/folder.png";
    // For a folder the type decides, so a folder named like firmware still gets the folder icon.
    QTest::newRow("folder named like firmware") << 2 << "x.tbf"
                                                << "://icons/folder.png";
    QTest::newRow("parent") << 6 << ".."
                            << "://icons/folder_up.png";
    // Links and types 4 and 5 get no icon; the delegate returns a null pixmap for them.
    QTest::newRow("link") << 3 << "l"
                          << "";
    QTest::newRow("special") << 4 << "s"
                             << "";
    QTest::newRow("unknown") << 5 << "u"
                             << "";
}

void TestSftpModels::icons()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, image);
    DownloadButtonsDelegate delegate;
    const QPixmap icon = delegate.iconFor(type, name);
    if (image.isEmpty()) {
        QVERIFY(icon.isNull());
        return;
    }
    const QImage expected(image);
    QVERIFY2(!expected.isNull(), qPrintable(image));
    // The expected image is converted to the icon's format first, so only the pixels decide the
    // compare.
    QCOMPARE(icon.toImage(), expected.convertToFormat(icon.toImage().format()));
}

void TestSftpModels::delegatePaintsIconAtCellEdge()
{
    SftpFilesModel model;
    // One folder entry, so the cell at row 0, column 0 has a folder icon to paint.
    model.setFiles({entry(QStringLiteral("fw"), FtpFile::Directory)});
    DownloadButtonsDelegate delegate;
    QImage canvas(30, 22, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 30, 22);
    // Paints the icon cell into the 30 x 22 white canvas, with no view behind the delegate.
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    // The 18 x 18 icon sits 29 pixels left of the right edge and 2 below the top.
    QCOMPARE(canvas.pixelColor(10, 1), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(25, 12), QColor(Qt::white));
    QVERIFY(canvas.pixelColor(10, 12) != QColor(Qt::white));
}

void TestSftpModels::resolveDir_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("resolved");
    // ".." drops the last segment, and a name is joined on with one slash.
    QTest::newRow("up") << "/data/fw"
                        << ".."
                        << "/data";
    QTest::newRow("down") << "/data/fw"
                          << "old"
                          << "/data/fw/old";
    // "." stands for the starting folder: going down from it gives "./fw", and going up from it
    // stays at ".".
    QTest::newRow("down from start") << "."
                                     << "fw"
                                     << "./fw";
    QTest::newRow("up to start") << "./fw"
                                 << ".."
                                 << ".";
    QTest::newRow("up from start stays") << "."
                                         << ".."
                                         << ".";
    // Going up from "/data" gives "/", and the root has no parent, so ".." from "/" stays "/".
    QTest::newRow("up to the root") << "/data"
                                    << ".."
                                    << "/";
    QTest::newRow("up from the root") << "/"
                                      << ".."
                                      << "/";
    // At the root the name joins without a doubled slash.
    QTest::newRow("down from the root") << "/"
                                        << "data"
                                        << "/data";
}

void TestSftpModels::resolveDir()
{
    QFETCH(QString, current);
    QFETCH(QString, dir);
    QFETCH(QString, resolved);
    QCOMPARE(RemotePath::resolve(current, dir), resolved);
}

void TestSftpModels::listedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    QTest::newRow("file") << "tarn.tbf" << true;
    // ".." stays listed, which is the row the user goes up with.
    QTest::newRow("parent") << ".." << true;
    // A name that merely begins with ".." is listed, while "." and other names with a leading dot
    // are not.
    QTest::newRow("dot dot name") << "..dots" << true;
    QTest::newRow("self") << "." << false;
    QTest::newRow("hidden") << ".hidden" << false;
    QTest::newRow("empty") << "" << false;
    // Names holding a slash or a NUL, and the empty name, are not listed, including names that
    // climb out or start at the root.
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("climbing") << "../../evil.tbf" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
}

void TestSftpModels::listedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);
    QCOMPARE(RemotePath::isListed(name), listed);
}

void TestSftpModels::credentials_data()
{
    QTest::addColumn<QVariantMap>("configured");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    // Missing keys and empty values both fall back to the same default login and password.
    QTest::newRow("nothing configured") << QVariantMap() << "tarn@127.0.0.1:22"
                                        << "qlxmbrw";
    QTest::newRow("empty values") << QVariantMap{{"fileServerLogin", ""},
                                                 {"fileServerPassword", ""}}
                                  << "tarn@127.0.0.1:22"
                                  << "qlxmbrw";
    QTest::newRow("configured") << QVariantMap{{"fileServerLogin", "fw@files.example:2222"},
                                               {"fileServerPassword", "s3"}}
                                << "fw@files.example:2222"
                                << "s3";
}

void TestSftpModels::credentials()
{
    QFETCH(QVariantMap, configured);
    QFETCH(QString, login);
    QFETCH(QString, password);
    // The lambda stands in for the settings lookup: it answers each key from the row's map, with
    // an invalid QVariant for a missing key.
    const FileServerCredentials credentials(
        [configured](const QString& key) { return configured.value(key); });
    QCOMPARE(credentials.login(), login);
    QCOMPARE(credentials.password(), password);
    // Credentials built without a lookup give the same default password.
    QCOMPARE(FileServerCredentials().password(), QStringLiteral("qlxmbrw"));
}

void TestSftpModels::cleanup()
{
    // verifyAllSeen checks the prompts recorded during the test; reset then clears state such as
    // fileName before the next one.
    prompts.verifyAllSeen();
    prompts.reset();
}

std::unique_ptr<SftpDialog> TestSftpModels::offlineDialog()
{
    auto dialog = std::make_unique<SftpDialog>();
    dialog->setLogin(QStringLiteral("offline"));
    dialog->setPassword(QStringLiteral("unused"));
    return dialog;
}

void TestSftpModels::selectName(SftpDialog& dialog, const QString& name)
{
    // The name is looked up in the view's own model, so the row index matches what is on screen
    // after sorting.
    QTableView* view = table(dialog);
    const QStringList names = namesInViewOrder(view->model());
    // A missing name fails with the name in the message.
    QVERIFY2(names.contains(name), qPrintable(name));
    view->selectRow(names.indexOf(name));
}

void TestSftpModels::dialogStartsAsSpecified()
{
    auto dialog = offlineDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Available files"));
    // The starting size, 700 x 500, is also the smallest of the screenshot sizes.
    QCOMPARE(dialog->size(), QSize(700, 500));
    QTableView* view = table(*dialog);
    QVERIFY(view->isSortingEnabled());
    // The table starts sorted by name, column 1, ascending.
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(view->verticalHeader()->isHidden());
    QCOMPARE(view->columnWidth(0), 30);
    // At least the given widths, and wide enough for the longest size and time texts.
    QVERIFY(view->columnWidth(2) >= 100);
    QVERIFY(view->columnWidth(3) >= 150);
    const QFontMetrics metrics = view->fontMetrics();
    // "1023.00 bytes" is the longest size text formatSize gives, since 1024 already becomes "1.00
    // KB".
    QVERIFY(view->columnWidth(2) > metrics.horizontalAdvance("1023.00 bytes"));
    // A date in the dd.MM.yyyy hh:mm:ss form the Changed column shows.
    QVERIFY(view->columnWidth(3) > metrics.horizontalAdvance("28.12.2000 20:28:28"));
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    auto* download = dialog->findChild<QPushButton*>("downloadButton");
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    QCOMPARE(download->text(), QStringLiteral("Download file"));
    QVERIFY(!download->isEnabled());
    QCOMPARE(upload->text(), uploadText);
    QVERIFY(!upload->isEnabled());
    QVERIFY(upload->isVisible());
    auto* progress = dialog->findChild<QProgressBar*>("progressBar");
    // The progress bar has a fixed 200 x 10 size, starts at 0 and shows no percentage text.
    QCOMPARE(progress->size(), QSize(200, 10));
    QCOMPARE(progress->value(), 0);
    QVERIFY(!progress->isTextVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>("loginEdit")->text(), QStringLiteral("offline"));
    QCOMPARE(dialog->findChild<QLineEdit*>("passwordEdit")->echoMode(), QLineEdit::Password);
}

void TestSftpModels::selectionEnablesButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("uploadButtonText");
    // Folders, ".." and the link enable neither button.
    QTest::newRow("folder") << "b_dir" << false << false << uploadText;
    QTest::newRow("parent") << ".." << false << false << uploadText;
    QTest::newRow("link") << "link" << false << false << uploadText;
    // Firmware and settings files enable both buttons, and the upload label names their kind.
    QTest::newRow("firmware") << "x.tbf" << true << true << uploadText + " (firmware)";
    QTest::newRow("settings") << "y.tsf" << true << true << uploadText + " (settings)";
    // Other regular files can be downloaded but not uploaded.
    QTest::newRow("other file") << "z.bin" << true << false << uploadText;
}

void TestSftpModels::selectionEnablesButtons()
{
    QFETCH(QString, name);
    QFETCH(bool, download);
    QFETCH(bool, upload);
    QFETCH(QString, uploadButtonText);
    auto dialog = offlineDialog();
    QList<FtpFile> files = sampleListing();
    // Adds a ".tlsf" settings file of 9 bytes for the last check.
    files << entry(QStringLiteral("s.tlsf"), FtpFile::Regular, 9);
    dialog->updateTable(files);
    // Start from the opposite state so that both directions of each switch are seen.
    selectName(*dialog, download ? QStringLiteral("b_dir") : QStringLiteral("x.tbf"));
    selectName(*dialog, name);
    QCOMPARE(dialog->findChild<QPushButton*>("downloadButton")->isEnabled(), download);
    auto* uploadButton = dialog->findChild<QPushButton*>("uploadButton");
    QCOMPARE(uploadButton->isEnabled(), upload);
    QCOMPARE(uploadButton->text(), uploadButtonText);

    // Whatever was selected before, a .tlsf file switches the label to the settings form.
    selectName(*dialog, QStringLiteral("s.tlsf"));
    QCOMPARE(uploadButton->text(), uploadText + " (settings)");
}

void TestSftpModels::emptySelectionChangesNothing()
{
    auto dialog = offlineDialog();
    dialog->updateTable(sampleListing());
    selectName(*dialog, QStringLiteral("x.tbf"));
    // Clearing the selection leaves the buttons as the last selection set them, both enabled for
    // x.tbf.
    table(*dialog)->clearSelection();
    QVERIFY(dialog->findChild<QPushButton*>("downloadButton")->isEnabled());
    QVERIFY(dialog->findChild<QPushButton*>("uploadButton")->isEnabled());
}

void TestSftpModels::keysAndDoubleClickOpen_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("opened");
    // Backspace opens ".." whatever row is selected, here a file.
    QTest::newRow("backspace") << "x.tbf"
                               << "backspace"
                               << "..";
    // Return, Enter and a double-click each open the selected folder, ".." included, by emitting
    // openDir with its name.
    QTest::newRow("return on ..") << ".."
                                  << "return"
                                  << "..";
    QTest::newRow("enter on a folder") << "a_dir"
                                       << "enter"
                                       << "a_dir";
    QTest::newRow("double-click on ..") << ".."
                                        << "double-click"
                                        << "..";
    QTest::newRow("double-click on a folder") << "b_dir"
                                              << "double-click"
                                              << "b_dir";
}

void TestSftpModels::keysAndDoubleClickOpen()
{
    QFETCH(QString, selected);
    QFETCH(QString, action);
    QFETCH(QString, opened);
    auto dialog = offlineDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->updateTable(sampleListing());
    selectName(*dialog, selected);
    // Each action must emit exactly one openDir.
    QSignalSpy openDir(dialog.get(), &SftpDialog::openDir);
    QTableView* view = table(*dialog);
    if (action == QLatin1String("backspace")) {
        QTest::keyClick(view, Qt::Key_Backspace);
    } else if (action == QLatin1String("return")) {
        QTest::keyClick(view, Qt::Key_Return);
    } else if (action == QLatin1String("enter")) {
        QTest::keyClick(view, Qt::Key_Enter);
    } else {
        // Column 1 of the selected row; the single click before the double-click matches the press
        // a real double-click starts with.
        const QModelIndex index = view->selectionModel()->selectedRows(1).first();
        const QPoint centre = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
    QCOMPARE(openDir.count(), 1);
    QCOMPARE(openDir.first().first().toString(), opened);
}

void TestSftpModels::saveDialogProposesRootPath()
{
    auto dialog = offlineDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // An empty fileName answers each save prompt as cancelled.
    prompts.fileName = QString();
    dialog->updateTable(sampleListing());
    selectName(*dialog, QStringLiteral("x.tbf"));
    // Return on a file asks where to save it, as the Download button below does, giving two save
    // prompts.
    QTest::keyClick(table(*dialog), Qt::Key_Return);
    QTest::mouseClick(dialog->findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    const QList<TestPrompts::Prompt> asked = prompts.fileDialogs();
    QCOMPARE(asked.size(), 2);
    for (const TestPrompts::Prompt& prompt : asked) {
        QCOMPARE(prompt.kind, TestPrompts::Kind::SaveFile);
        QCOMPARE(prompt.title, QStringLiteral("Save file"));
        // The proposed path is the file's name under "/".
        QCOMPARE(prompt.dir, QStringLiteral("/x.tbf"));
        QCOMPARE(prompt.filter, QString());
    }
}

void TestSftpModels::cancelledSaveSendsNothing()
{
    // Without a session the worker answers every download with a failure, which the status bar
    // shows; a cancelled save dialog must not reach the worker at all.
    auto dialog = offlineDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* status = dialog->findChild<QStatusBar*>("statusBar");

    prompts.fileName = QString();
    // Cancelled: the request stops at the save prompt.
    dialog->downloadFileRequest(QStringLiteral("x.tbf"));
    // A short wait in which a failure from the worker would have reached the status bar.
    QTest::qWait(100);
    QCOMPARE(status->currentMessage(), QString());

    const QString answer = QDir::temp().filePath(QStringLiteral("never-written.tbf"));
    // This time a path is given, so the request reaches the worker, which fails without a session
    // and writes no file.
    prompts.fileName = answer;
    dialog->downloadFileRequest(QStringLiteral("x.tbf"));
    QTRY_COMPARE(status->currentMessage(), QStringLiteral("Download failed"));
    QVERIFY(!QFile::exists(answer));
    // Both requests asked for a path, the cancelled one included.
    QCOMPARE(prompts.fileDialogs().size(), 2);
}

void TestSftpModels::errorsShowInErrorBox()
{
    auto dialog = offlineDialog();
    dialog->show();
    // printError also logs its text as a warning, which ignoreMessage expects.
    QTest::ignoreMessage(QtWarningMsg, "Cannot open file:gone");
    dialog->printError(QStringLiteral("Cannot open file:gone"));
    const QList<TestPrompts::Prompt> boxes = prompts.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(boxes.first().text, QStringLiteral("Cannot open file:gone"));
    // The error box is critical, titled "Error", shows the text unchanged and is not modal.
    QVERIFY(!boxes.first().modal);
}

void TestSftpModels::loginFormRejectsMalformedLogin()
{
    auto dialog = offlineDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy startAuth(dialog.get(), &SftpDialog::startAuth);
    auto* login = dialog->findChild<QLineEdit*>("loginEdit");
    // A login without "@" fails the form's check, so no authentication starts and the status bar
    // explains the expected form.
    login->setText(QStringLiteral("no-at-sign:22"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("connectButton"), Qt::LeftButton);
    QCOMPARE(startAuth.count(), 0);
    QCOMPARE(dialog->findChild<QStatusBar*>("statusBar")->currentMessage(),
             QStringLiteral("The login must look like user@host:port."));
}

void TestSftpModels::screenshot_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    // Two languages times three sizes give six rows, named like "ru 1024x768".
    for (const char* language : {"en", "ru"}) {
        for (const QSize& size : {QSize(700, 500), QSize(1024, 768), QSize(1366, 768)}) {
            QTest::addRow("%s %dx%d", language, size.width(), size.height())
                << QString::fromLatin1(language) << size;
        }
    }
}

void TestSftpModels::screenshot()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    initTarnResources();
    QTranslator russian;
    // The translator is installed only for "ru" and removed at the end of the row, so it does not
    // carry over to later rows.
    if (language == QLatin1String("ru")) {
        QVERIFY(russian.load(QStringLiteral(":/QtLanguage_ru.qm")));
        QCoreApplication::installTranslator(&russian);
    }
    auto dialog = offlineDialog();
    dialog->setLogin(QStringLiteral("tarn@files.example.com:22"));
    dialog->resize(size);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Sizes give bytes, KB and MB texts (1536 is 1.50 KB, 187392 is 183.00 KB, 5242880 is 5.00
    // MB); the last name carries escape, markup and bell characters, so the shot shows how the
    // table renders such a name.
    QList<FtpFile> files{
        entry(QStringLiteral(".."), FtpFile::Directory, 4096, 1733900000),
        entry(QStringLiteral("archive"), FtpFile::Directory, 4096, 1733800000),
        entry(QStringLiteral("tarn_rxc_1.8.9.tbf"), FtpFile::Regular, 187392, 1733990000),
        entry(QStringLiteral("tarn_rxc_1.8.8.tbf"), FtpFile::Regular, 186880, 1731000000),
        entry(QStringLiteral("tarn_33_default.tlsf"), FtpFile::Regular, 1536, 1733000000),
        entry(QStringLiteral("water_meter.tsf"), FtpFile::Regular, 812, 1732000000),
        entry(QStringLiteral("release_notes.txt"), FtpFile::Regular, 5242880, 1733990100),
        entry(QStringLiteral("\x1b[31m<b>from a hostile server</b>\x07.txt"), FtpFile::Regular, 12,
              1733990100),
    };
    dialog->updateTable(files);
    selectName(*dialog, QStringLiteral("tarn_rxc_1.8.9.tbf"));
    // As during a download: the Cancel button is live.
    QMetaObject::invokeMethod(dialog.get(), "onBusyChanged", Q_ARG(bool, true));
    dialog->findChild<QStatusBar*>("statusBar")
        ->showMessage(QCoreApplication::translate("SftpWorker", "Downloading file..."));
    dialog->findChild<QProgressBar*>("progressBar")->setValue(40);
    QCoreApplication::processEvents(); // the layout follows the changed button texts
    // TARN_SHOTS_DIR comes from the build; mkpath creates the folder when it is missing.
    QDir().mkpath(QStringLiteral(TARN_SHOTS_DIR));
    const QString suffix =
        QStringLiteral("-%1-%2x%3.png").arg(language).arg(size.width()).arg(size.height());
    // Saved as sftp-dialog-<language>-<width>x<height>.png.
    QVERIFY(dialog->grab().save(QStringLiteral(TARN_SHOTS_DIR "/sftp-dialog") + suffix));

    // The unknown-server question as the real prompts show it.
    setUserPrompts(nullptr);
    HostKeyInfo key;
    key.host = QStringLiteral("files.example.com");
    key.port = 22;
    key.keyType = QStringLiteral("ssh-ed25519");
    key.fingerprint = QStringLiteral("SHA256:jRLWHe+0WXnr6RhX4cQb6kq2xF3lS3Ay9cKQm5Zr0tE");
    const QString shot = QStringLiteral(TARN_SHOTS_DIR "/sftp-hostkey") + suffix;
    // With delay 0 the callback runs at the next turn of the event loop, which happens inside the
    // question's own modal loop, so activeModalWidget is that question; closing it ends the loop.
    QTimer::singleShot(0, [shot] {
        QWidget* question = QApplication::activeModalWidget();
        QVERIFY(question);
        QVERIFY(question->grab().save(shot));
        question->close();
    });
    // A question closed without a choice counts as Cancel.
    QCOMPARE(dialog->askAboutHostKey(key), HostKeyDecision::Cancel);
    setUserPrompts(&prompts);
    QCoreApplication::removeTranslator(&russian);
}

QTEST_MAIN(TestSftpModels)
#include "tst_sftpmodels.moc"
