#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The settings file (.tlsf): magic 0x009FF179 and the model byte, then the record block of the
// settings image (ID u16 LE, width u8, bytes) as a length-prefixed byte array, all written with a
// big-endian data stream. The block's records are the bulk packing of the settings image.
namespace SettingsFile {

constexpr qint32 kMagic = 0x009FF179;

enum class Status
{
    Ok,
    OpenFailed,  // the file could not be opened
    WriteFailed, // writing or committing failed; the previous file is left as it was
    WrongMagic,  // not a settings file of this configurator
    Truncated,   // right magic, but the model byte or the block is cut short
};

struct Contents
{
    Status status = Status::Ok;
    uint8_t model = 0;
    QByteArray block;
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
Status writeFile(const QString& path, const QByteArray& bytes);

// encodeCurrentSettings() written with writeFile().
Status saveCurrentSettings(const QString& path);

// Splits file bytes into model byte and record block; nothing is applied.
Contents decode(const QByteArray& bytes);
Contents readFile(const QString& path);

// Applies a record block to the settings image, record by record. Unknown IDs and records whose
// width differs from their field are skipped; a record cut short ends the block, keeping the
// records before it. The caller refreshes its editors afterwards.
ApplySummary applySettingsRecords(const QByteArray& block);

// Texts for the user, translated in the "MainWindow" context: "File cannot open!" for open and
// write failures, the wrong-version text for a foreign or damaged file, empty for Ok.
QString statusMessage(Status status);

// "Settings file (*.tlsf)", translated, for the file dialogs.
QString fileDialogFilter();

} // namespace SettingsFile
