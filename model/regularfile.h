#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file name as the system spells it. The bytes are what the system calls get, so a name that
// is not valid in the locale's encoding still reaches the file it names; the text is for people
// and shows such bytes as replacement marks.
class FilePath
{
public:
    FilePath() = default;
    // Implicit, so every place that has a name as text can pass it.
    FilePath(const QString& path) : native(QFile::encodeName(path)) {}
    static FilePath fromNative(const QByteArray& bytes);

    const QByteArray& nativeName() const { return native; }
    QString displayName() const { return QFile::decodeName(native); }
    bool isEmpty() const { return native.isEmpty(); }

private:
    QByteArray native;
};

// Reading and writing the program's own files (settings files, the configuration, firmware).
// Only regular files are read or replaced: a device node, a pipe, a socket or a folder is
// refused without being opened for use, so nothing blocks and nothing special is overwritten.
// Reads are bounded by the largest size the format can have, checked before reading.
namespace RegularFile {

enum class Problem
{
    None,
    NotFound,     // reading: no such file
    NoFolder,     // writing: the folder does not exist
    NotRegular,   // a device, pipe, socket or folder
    BrokenLink,   // writing: a symbolic link to nothing
    TooLarge,     // larger than the format can be
    Empty,        // a file that must hold something holds nothing
    AccessDenied, // permission bits or the system's policy
    NoSpace,      // the disk (or the user's quota) is full
    ReadOnly,     // the disk is mounted read-only
    Failed,       // anything else; systemError tells what
};

struct Outcome
{
    Problem problem = Problem::None;
    bool writing = false;
    int systemError = 0; // errno of the call that failed, when one did
    qint64 size = 0;     // the file's size when it was too large
    qint64 limit = 0;    // the size limit in force
    bool ok() const { return problem == Problem::None; }
};

struct ReadResult : Outcome
{
    QByteArray bytes;
};

// Checks that `path` names a regular file of 1 ... `maxSize` bytes (0 allowed when `allowEmpty`)
// without opening it.
Outcome check(const FilePath& path, qint64 maxSize, bool allowEmpty = true);

// Reads a whole regular file of at most `maxSize` bytes.
ReadResult read(const FilePath& path, qint64 maxSize);

// Replaces the file atomically (a temporary file in the same folder, renamed over it); a failed
// write leaves the previous file as it was. A symbolic link is written through to the file it
// names, keeping the link, only when that is a regular file; an existing target that is not a
// regular file is refused.
Outcome write(const FilePath& path, const QByteArray& bytes);

// "Cannot read "x.tlsf": no such file", translated in the "RegularFile" context.
QString describe(const Outcome& outcome, const FilePath& path);

} // namespace RegularFile
