/*
 * Reads and replaces files through plain system calls, mapping each errno to a Problem that
 * describe() turns into a translated message. A read checks the name with stat, opens it without
 * blocking, checks the open descriptor again with fstat and reads into a buffer bounded by the
 * size limit. A write follows symbolic links to the final name, writes a uniquely named temporary
 * file beside it, flushes it to disk and renames it over that name, so a failure at any step
 * leaves the old file in place.
 */
#include "regularfile.h"

#include "modellog.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives this file's messages the RegularFile translation context.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(RegularFile)
};

// The kernel's own limit on links followed while resolving one name.
constexpr int kMaxLinkHops = 40;

// When writing, a missing name component can only be the folder, since the file itself is being
// created; when reading, the same errors mean the file is absent.
RegularFile::Problem problemOf(int error, bool writing)
{
    using RegularFile::Problem;
    switch (error) {
    case ENOENT:
        return writing ? Problem::NoFolder : Problem::NotFound;
    case ENOTDIR:
        return writing ? Problem::NoFolder : Problem::NotFound;
    case EACCES:
    case EPERM:
        return Problem::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return Problem::NoSpace;
    case EROFS:
        return Problem::ReadOnly;
    case EISDIR:
        return Problem::NotRegular;
    default:
        return Problem::Failed;
    }
}

// Keeps errno so that describe() can show the system's own text for Problem::Failed.
RegularFile::Outcome failure(int error, bool writing)
{
    RegularFile::Outcome outcome;
    outcome.problem = problemOf(error, writing);
    outcome.writing = writing;
    outcome.systemError = error;
    return outcome;
}

RegularFile::Outcome problem(RegularFile::Problem kind, bool writing)
{
    RegularFile::Outcome outcome;
    outcome.problem = kind;
    outcome.writing = writing;
    return outcome;
}

// Marked as a read, carrying the measured size and the limit for the message.
RegularFile::Outcome tooLarge(qint64 size, qint64 limit)
{
    RegularFile::Outcome outcome = problem(RegularFile::Problem::TooLarge, false);
    outcome.size = size;
    outcome.limit = limit;
    return outcome;
}

// stat() with the checks every read starts with.
RegularFile::Outcome checkStat(const struct stat& info, qint64 maxSize, bool allowEmpty)
{
    // The type is checked first, so a device or pipe is reported as NotRegular rather than as
    // Empty or TooLarge.
    if (!S_ISREG(info.st_mode))
        return problem(RegularFile::Problem::NotRegular, false);
    if (info.st_size > maxSize)
        return tooLarge(info.st_size, maxSize);
    if (info.st_size == 0 && !allowEmpty)
        return problem(RegularFile::Problem::Empty, false);
    // A default Outcome has Problem::None, so ok() is true.
    return {};
}

QByteArray folderOf(const QByteArray& path)
{
    // The folder keeps its trailing slash so a relative link target can be appended as is:
    // "a/b/link" gives "a/b/"; a name without a slash gives an empty folder, leaving the target
    // relative to the working directory.
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// The name a write really replaces: symbolic links followed to the end of their chain.
// `broken` is set for a link whose chain ends at nothing.
QByteArray finalTarget(const QByteArray& path, bool& broken)
{
    broken = false;
    QByteArray current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info = {};
        if (::lstat(current.constData(), &info) != 0) {
            // A first name that does not exist is a new file to create, not an error; a failure
            // after at least one link was followed means the chain ends at nothing.
            broken = hop > 0;
            return current;
        }
        if (!S_ISLNK(info.st_mode))
            return current;
        std::array<char, PATH_MAX> buffer;
        // readlink writes no terminating NUL, so the target is taken by the returned length.
        const ssize_t length = ::readlink(current.constData(), buffer.data(), buffer.size());
        if (length <= 0)
            return current;
        const QByteArray target(buffer.data(), int(length));
        // A relative target is resolved against the folder of the link that holds it: "conf/x"
        // linking to "../y" continues at "conf/../y".
        current = target.startsWith('/') ? target : folderOf(current) + target;
    }
    return current; // a loop: the write fails with ELOOP and says so
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A write may take only part of the bytes; the loop continues from where it stopped and
        // repeats a call cut short by a signal.
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // errno stays as the failing call set it; write() reads it right after.
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A new file beside `target`, created with the mode the user's umask gives new files.
int createTemporary(const QByteArray& target, QByteArray& name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Kept in the target's folder so the later rename stays within one filesystem, where it
        // replaces the file in one step.
        name = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name clash is retried, up to 16 times with a new random suffix; any other error
        // is returned at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // Sixteen clashes in a row report EEXIST, which problemOf maps to Problem::Failed.
    errno = EEXIST;
    return -1;
}

} // namespace

FilePath FilePath::fromNative(const QByteArray& bytes)
{
    FilePath path;
    path.native = bytes;
    return path;
}

namespace RegularFile {

Outcome check(const FilePath& path, qint64 maxSize, bool allowEmpty)
{
    struct stat info = {};
    // An empty name counts as a missing file.
    if (path.isEmpty())
        return failure(ENOENT, false);
    // stat follows links, so a link to a regular file passes the check.
    if (::stat(path.nativeName().constData(), &info) != 0)
        return failure(errno, false);
    return checkStat(info, maxSize, allowEmpty);
}

ReadResult read(const FilePath& path, qint64 maxSize)
{
    ReadResult result;
    // Looked at before opening: opening a device can have effects of its own.
    static_cast<Outcome&>(result) = check(path, maxSize);
    if (!result.ok())
        return result;
    // Non-blocking, in case the name was swapped for a pipe since: that open returns at once.
    const int fd =
        ::open(path.nativeName().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        static_cast<Outcome&>(result) = failure(errno, false);
        return result;
    }
    struct stat info = {};
    // fstat looks at what was actually opened, since the name could have been replaced between the
    // stat in check() and the open.
    if (::fstat(fd, &info) != 0) {
        static_cast<Outcome&>(result) = failure(errno, false);
    } else {
        static_cast<Outcome&>(result) = checkStat(info, maxSize, true);
    }
    if (result.ok()) {
        // One byte more than allowed tells a file that grew since it was looked at.
        QByteArray bytes(int(info.st_size) + 1, Qt::Uninitialized);
        qint64 filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                static_cast<Outcome&>(result) = failure(errno, false);
                break;
            }
            if (got == 0)
                break;
            filled += got;
            // When the buffer fills before the limit is passed, it grows to twice its size, capped
            // at maxSize + 1. Example: stat said 100 bytes with a limit of 1000; the buffer holds
            // 101, and if all 101 arrive it grows to 202.
            if (filled == bytes.size() && filled <= maxSize)
                bytes.resize(int(qMin<qint64>(maxSize + 1, bytes.size() * 2)));
        }
        // Reading stops once maxSize + 1 bytes are in, so an oversized file is reported with
        // maxSize + 1 as its size, not its full length.
        if (result.ok() && filled > maxSize)
            static_cast<Outcome&>(result) = tooLarge(filled, maxSize);
        if (result.ok()) {
            // The buffer is normally one byte larger than the data; truncating drops the unused
            // tail.
            bytes.truncate(int(filled));
            result.bytes = bytes;
        }
    }
    ::close(fd);
    return result;
}

Outcome write(const FilePath& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return failure(ENOENT, true);
    bool broken = false;
    // The rename replaces the file at the end of the link chain, so the link itself stays.
    const QByteArray target = finalTarget(path.nativeName(), broken);
    if (broken)
        return problem(Problem::BrokenLink, true);

    struct stat existing = {};
    // stat follows links as well; when it fails the target is treated as a new file.
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return problem(Problem::NotRegular, true);

    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure(errno, true);
    // The replacement keeps the permissions the file had.
    bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    // fsync before the rename puts the data on disk before the name is switched to the new file.
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved here, before close() can change it.
    int error = ok ? 0 : errno;
    // A close error after a good write still fails the write, since some errors are only reported
    // at close.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    // Any failure removes the temporary file; the file at the target name has not been touched.
    if (!ok) {
        ::unlink(temporary.constData());
        qCWarning(lcModel) << "Cannot write" << path.displayName() << std::strerror(error);
        return failure(error, true);
    }
    return {};
}

QString describe(const Outcome& outcome, const FilePath& path)
{
    QString cause;
    switch (outcome.problem) {
    case Problem::None:
        // An ok outcome describes as an empty string.
        return {};
    case Problem::NotFound:
        cause = Tr::tr("no such file");
        break;
    case Problem::NoFolder:
        cause = Tr::tr("the folder does not exist");
        break;
    case Problem::NotRegular:
        cause = Tr::tr("not a regular file (a device, pipe, socket or folder)");
        break;
    case Problem::BrokenLink:
        cause = Tr::tr("a symbolic link to a file that does not exist");
        break;
    case Problem::TooLarge:
        // Example: a read of a 2048-byte file with a 1024-byte limit gives "Cannot read "x": too
        // large: 2048 bytes, at most 1024 expected".
        cause =
            Tr::tr("too large: %1 bytes, at most %2 expected").arg(outcome.size).arg(outcome.limit);
        break;
    case Problem::Empty:
        cause = Tr::tr("the file is empty");
        break;
    case Problem::AccessDenied:
        cause = Tr::tr("permission denied");
        break;
    case Problem::NoSpace:
        cause = Tr::tr("no space left on the disk");
        break;
    case Problem::ReadOnly:
        cause = Tr::tr("the disk is read-only");
        break;
    case Problem::Failed:
        // Problems without a fixed text show the system's message for the saved errno.
        cause = QString::fromLocal8Bit(std::strerror(outcome.systemError));
        break;
    }
    return (outcome.writing ? Tr::tr("Cannot write \"%1\": %2") : Tr::tr("Cannot read \"%1\": %2"))
        .arg(path.displayName(), cause);
}

} // namespace RegularFile
