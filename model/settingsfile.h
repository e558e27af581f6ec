#pragma once

#include "regularfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

struct SettingsImage;

// The settings file (.tlsf): magic 0x009FF179 and the model byte, then the record block of the
// settings image (ID u16 LE, width u8, bytes) as a length-prefixed byte array, all written with a
// big-endian data stream. The block's records are the bulk packing of the settings image.
namespace SettingsFile {

constexpr qint32 kMagic = 0x009FF179;

enum class Status
{
    Ok,
    OpenFailed,  // the file could not be read; `file` says why
    WriteFailed, // the file could not be written; `file` says why, the previous file is kept
    WrongMagic,  // not a settings file of this configurator
    Truncated,   // right magic, but the model byte or the block is cut short
};

// A settings file holds at most one record per device setting of the table, so anything larger
// is refused before it is read.
qint64 maximumFileSize();

struct Contents
{
    Status status = Status::Ok;
    RegularFile::Outcome file; // why the file could not be read
    uint8_t model = 0;
    QByteArray block;
    int trailingBytes = 0; // bytes after the record block, which the format does not have
};

struct WriteResult
{
    Status status = Status::Ok;
    RegularFile::Outcome file;
};

// A record of a block that does not apply cleanly to a model, or bytes that are no record.
struct RecordProblem
{
    enum Reason
    {
        CutShort,     // the block ends inside the record; `present` bytes of it are there
        UnknownId,    // no setting has this ID
        NotForModel,  // a setting the model does not have (or a state value)
        WrongWidth,   // the value is wider or narrower than the setting
        TrailingBytes // bytes after the block; `width` is their count
    };
    Reason reason;
    int number = 0;        // 1-based position of the record in the block
    int offset = 0;        // byte offset of the record in the block
    uint16_t id = 0;       // 0 when the block ends inside the ID and width
    int width = 0;         // value bytes the record announces
    int expectedWidth = 0; // value bytes the setting has
    int present = 0;       // bytes of the record present in the block
};

// What applying a record block did. `truncated` is set when the block broke off in a record.
struct ApplySummary
{
    int applied = 0;
    int skipped = 0;
    bool truncated = false;
};

// File bytes for a model and a record block; an empty block is written with length 0xFFFFFFFF.
QByteArray encode(uint8_t model, const QByteArray& block);

// File bytes of the settings image for the current model byte.
QByteArray encodeCurrentSettings();

// Replaces the file atomically: a failed or interrupted write leaves the previous file intact.
// Only a regular file (or a link to one) is replaced.
WriteResult writeFile(const FilePath& path, const QByteArray& bytes);

// encodeCurrentSettings() written with writeFile().
WriteResult saveCurrentSettings(const FilePath& path);

// Splits file bytes into model byte and record block; nothing is applied.
Contents decode(const QByteArray& bytes);
// Reads a regular file of at most maximumFileSize() bytes and decodes it.
Contents readFile(const FilePath& path);

// Every record of the file's block that would not be applied as it stands to `model`, and bytes
// after the block, in file order. Empty for a file that applies cleanly.
QList<RecordProblem> inspect(const Contents& contents, uint8_t model);
QList<RecordProblem> inspectBlock(const QByteArray& block, uint8_t model);

// 'record 3 (ID 9999): no setting has this ID', translated in the "SettingsFile" context.
QString describe(const RecordProblem& problem, uint8_t model);

// Applies a record block to the settings image, record by record. Unknown IDs and records whose
// width differs from their field are skipped; a record cut short ends the block, keeping the
// records before it. The caller refreshes its editors afterwards.
ApplySummary applySettingsRecords(const QByteArray& block);
// The same on another image.
ApplySummary applySettingsRecords(SettingsImage& image, const QByteArray& block);

// Texts for the user, translated in the "MainWindow" context: the wrong-version text for a
// foreign file, "cut short" for a truncated one, the cause for a file that cannot be read or
// written (RegularFile::describe), "File cannot open!" when no cause is known; empty for Ok.
QString statusMessage(Status status, const RegularFile::Outcome& file = {},
                      const FilePath& path = {});
QString message(const Contents& contents, const FilePath& path);
QString message(const WriteResult& result, const FilePath& path);

// "Settings file (*.tlsf)", translated, for the file dialogs.
QString fileDialogFilter();

// The name a save dialog proposes: "<model>_<IMEI>_<YYYY-MM-DD>.tlsf" ("RX-C-r2_861234051234568_
// 2025-03-02.tlsf"); without an IMEI (no device yet) the part is left out.
QString proposedFileName(uint8_t model, const QString& imei, const QDate& date);
// The path with the ".tlsf" suffix, added when the name does not end in it.
QString withSuffix(const QString& path);

} // namespace SettingsFile
