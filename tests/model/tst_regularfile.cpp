// Reading and writing the program's files against what a hostile or careless environment puts at
// their names: pipes, device nodes, sockets, folders, links, a full disk, names that are not
// UTF-8. Every case runs on real files; nothing may block or replace a special file.
#include "regularfile.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingssaver.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool isCharDevice(const QString& path)
{
    struct stat info = {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool isFifo(const QString& path)
{
    struct stat info = {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A unix socket bound at `path`; the descriptor stays open for the test's life.
int bindSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = native(path);
    if (fd < 0 || name.size() >= int(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ? fd : -1;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QList<int> sockets;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A special file of the kind named, or an empty string when this system will not make one.
    QString special(const QString& kind)
    {
        const QString name = path(kind);
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            return name;
        if (kind == "fifo")
            return ::mkfifo(native(name).constData(), 0644) == 0 ? name : QString();
        if (kind == "device")
            return ::mknod(native(name).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
                       ? name
                       : QString(); // a /dev/null of our own
        if (kind == "socket") {
            const int fd = bindSocket(name);
            if (fd < 0)
                return {};
            sockets << fd;
            return name;
        }
        if (kind == "folder")
            return QDir().mkdir(name) ? name : QString();
        return {};
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void cleanupTestCase()
    {
        for (int fd : sockets)
            ::close(fd);
    }

    void specialFilesAreNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("device node") << "device";
        QTest::newRow("socket") << "socket";
        QTest::newRow("folder") << "folder";
    }

    // Settings files, settings.cfg and firmware are read the same way: a pipe with no writer
    // would block open() for ever, /dev/zero would be read until memory runs out.
    void specialFilesAreNotRead()
    {
        QFETCH(QString, kind);
        const QString name = special(kind);
        if (name.isEmpty())
            QSKIP("this system does not let the test make one");
        QElapsedTimer clock;
        clock.start();
        const RegularFile::ReadResult read = RegularFile::read(name, 1 << 20);
        QCOMPARE(read.problem, RegularFile::Problem::NotRegular);
        QCOMPARE(RegularFile::describe(read, name),
                 QStringLiteral("Cannot read \"%1\": not a regular file (a device, pipe, socket or "
                                "folder)")
                     .arg(name));
        QCOMPARE(SettingsFile::readFile(name).status, SettingsFile::Status::OpenFailed);
        SettingsSaver saver(name);
        QVERIFY(!saver.load());
        QVERIFY(clock.elapsed() < 5000);
    }

    void systemDevicesAreNotRead()
    {
        for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
            if (!QFileInfo::exists(device))
                continue;
            QCOMPARE(RegularFile::read(QString(device), 1 << 20).problem,
                     RegularFile::Problem::NotRegular);
        }
    }

    void specialFilesAreNotReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        for (const char* kind : {"fifo", "device", "socket", "folder"}) {
            QTest::newRow(kind) << QString(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("link to %1").arg(kind)))
                << QString(kind) << true;
        }
    }

    // As root, QSaveFile renamed its temporary file over /dev/null; a settings.cfg linked to a
    // device node was replaced at exit.
    void specialFilesAreNotReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        const QString target = special(kind);
        if (target.isEmpty())
            QSKIP("this system does not let the test make one");
        QString name = target;
        if (throughLink) {
            name = path("link-to-" + kind);
            QFile::remove(name);
            QVERIFY(QFile::link(target, name));
        }
        const QFileInfo before(target);
        const RegularFile::Outcome written = RegularFile::write(name, "settings");
        QCOMPARE(written.problem, RegularFile::Problem::NotRegular);
        QCOMPARE(SettingsFile::writeFile(name, "x").status, SettingsFile::Status::WriteFailed);
        QVERIFY(!SettingsSaver(name).save());
        // Nothing changed: same kind of file, no temporary files left beside it.
        const QFileInfo after(target);
        QCOMPARE(after.isDir(), before.isDir());
        if (kind == "device")
            QVERIFY(isCharDevice(target));
        if (kind == "fifo")
            QVERIFY(isFifo(target));
        if (throughLink)
            QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(QDir(dir.path()).entryList({"*.tmp-*"}, QDir::AllEntries | QDir::System),
                 QStringList());
    }

    void realDevNullStaysADevice()
    {
        if (!isCharDevice("/dev/null"))
            QSKIP("no /dev/null here");
        QCOMPARE(RegularFile::write(QStringLiteral("/dev/null"), "x").problem,
                 RegularFile::Problem::NotRegular);
        QVERIFY(isCharDevice("/dev/null"));
    }

    // A link to a regular file is written through: the link stays, its file gets the bytes and
    // keeps its permissions.
    void linkToRegularFileIsWrittenThrough()
    {
        const QString target = path("real.tlsf");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QDir().mkdir(path("links"));
        const QString link = path("links/settings.tlsf");
        QVERIFY(QFile::link("../real.tlsf", link)); // relative, as people make them
        QVERIFY(RegularFile::write(link, "new bytes").ok());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), QByteArray("new bytes"));
        struct stat info = {};
        QCOMPARE(::stat(native(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));
    }

    void brokenLinkIsNotFollowed()
    {
        const QString link = path("dangling.tlsf");
        QVERIFY(QFile::link(path("nowhere/else.tlsf"), link));
        const RegularFile::Outcome written = RegularFile::write(link, "x");
        QCOMPARE(written.problem, RegularFile::Problem::BrokenLink);
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void sizeLimitIsCheckedBeforeReading()
    {
        const QString name = path("big.cfg");
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse: the size is there, the bytes never are.
        QVERIFY(file.resize(qint64(3) << 30));
        file.close();
        const RegularFile::ReadResult read =
            RegularFile::read(name, SettingsSaver::maximumFileSize());
        QCOMPARE(read.problem, RegularFile::Problem::TooLarge);
        QCOMPARE(read.size, qint64(3) << 30);
        QVERIFY(read.bytes.isEmpty());
        QVERIFY(!SettingsSaver(name).load());
        QFile::remove(name);
    }

    // A name that is not valid UTF-8 reaches the very file it names, and is shown with a
    // replacement mark.
    void nonUtf8NamesReachTheirFile()
    {
        const QByteArray name = native(dir.path()) + "/caf\xe9.tlsf";
        const FilePath file = FilePath::fromNative(name);
        QVERIFY(RegularFile::write(file, "bytes").ok());
        QVERIFY(::access(name.constData(), F_OK) == 0);
        const RegularFile::ReadResult read = RegularFile::read(file, 100);
        QVERIFY(read.ok());
        QCOMPARE(read.bytes, QByteArray("bytes"));
        QVERIFY(file.displayName().endsWith(QStringLiteral("caf\uFFFD.tlsf")));
        // The text form would have named another file.
        QCOMPARE(RegularFile::read(file.displayName(), 100).problem,
                 RegularFile::Problem::NotFound);
    }

    // A full disk is named as such, and the previous file stays.
    void fullDiskIsTold()
    {
        const QString mountPoint = path("small");
        QVERIFY(QDir().mkdir(mountPoint));
        if (::mount("tmpfs", native(mountPoint).constData(), "tmpfs", 0, "size=8k") != 0)
            QSKIP("cannot mount a small file system here");
        const QString name = mountPoint + "/settings.tlsf";
        QVERIFY(RegularFile::write(name, "previous").ok());
        const RegularFile::Outcome written = RegularFile::write(name, QByteArray(64 * 1024, 'x'));
        const QByteArray kept = readAll(name);
        const QStringList left = QDir(mountPoint).entryList(QDir::Files);
        ::umount(native(mountPoint).constData());
        QCOMPARE(written.problem, RegularFile::Problem::NoSpace);
        QCOMPARE(RegularFile::describe(written, name),
                 QStringLiteral("Cannot write \"%1\": no space left on the disk").arg(name));
        QCOMPARE(kept, QByteArray("previous"));
        QCOMPARE(left, QStringList{"settings.tlsf"});
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
