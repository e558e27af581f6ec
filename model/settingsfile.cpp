/*
 * Reads and writes settings files and checks their record blocks against a model. encode and
 * decode put a magic number, a model byte and a record block into a QDataStream frame, and
 * readFile and writeFile wrap them with a size-limited read and RegularFile::write. inspectBlock
 * reports records that would not apply, and applySettingsRecords copies those that do into a
 * SettingsImage; both walk the same ID, width and value layout. statusMessage and describe turn
 * the outcomes into translated texts for the user.
 */
#include "settingsfile.h"

#include "devicetypes.h"
#include "mainwindowtr.h"
#include "modellog.h"
#include "settingregistry.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <cstring>

namespace SettingsFile {

namespace {

constexpr char kSuffix[] = ".tlsf";

// The header is three items whose encoding every stream version shares; 17 is what the file
// has always been written with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_6;
constexpr int kRecordHeaderSize = 3;
// The stream writes a qint32, a quint8 and the QByteArray length prefix (quint32): 4 + 1 + 4 = 9.
constexpr int kFileHeaderSize = 9; // magic, model byte, block length

// Gives tr() in the "SettingsFile" context without a QObject.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFile)
};

} // namespace

QByteArray encode(uint8_t model, const QByteArray& block)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    // kMagic is a qint32, so it takes four bytes, big-endian by the stream's default.
    stream << kMagic << quint8(model);
    // A null array is what the stream writes as 0xFFFFFFFF; the file format wants that for "none".
    stream << (block.isEmpty() ? QByteArray() : block);
    return bytes;
}

QByteArray encodeCurrentSettings()
{
    return encode(currentDeviceType, packDeviceSettings(currentDeviceType));
}

qint64 maximumFileSize()
{
    // The header plus one full record per device setting of the table; e.g. two settings of width
    // 2 and 4 give 9 + (3 + 2) + (3 + 4) = 21 bytes.
    qint64 size = kFileHeaderSize;
    for (const SettingInfo& setting : settingTable()) {
        if (setting.group == DeviceSettingGroup)
            size += kRecordHeaderSize + setting.width;
    }
    return size;
}

WriteResult writeFile(const FilePath& path, const QByteArray& bytes)
{
    WriteResult result;
    // status stays Ok unless the write fails; the outcome is kept either way so message() can name
    // the cause.
    result.file = RegularFile::write(path, bytes);
    if (!result.file.ok()) {
        qCCritical(lcModel) << "Error file opening" << path.displayName();
        result.status = Status::WriteFailed;
    }
    return result;
}

WriteResult saveCurrentSettings(const FilePath& path)
{
    return writeFile(path, encodeCurrentSettings());
}

Contents decode(const QByteArray& bytes)
{
    Contents contents;
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    qint32 magic = 0;
    stream >> magic;
    // A stream that runs out before four bytes also lands here, so an empty or tiny file reports
    // WrongMagic, not Truncated.
    if (stream.status() != QDataStream::Ok || magic != kMagic) {
        qCDebug(lcModel) << "Settings file has a wrong magic:" << Qt::hex << magic;
        contents.status = Status::WrongMagic;
        return contents;
    }
    quint8 model = 0;
    // A stored length of 0xFFFFFFFF reads back as a null array, the form encode writes for an
    // empty block.
    stream >> model >> contents.block;
    if (stream.status() != QDataStream::Ok) {
        qCDebug(lcModel) << "Settings file is truncated";
        // Clearing keeps a partly read block from reaching inspect or apply.
        contents.block.clear();
        contents.status = Status::Truncated;
        return contents;
    }
    contents.model = model;
    // Bytes the stream did not consume are counted, and inspect reports them; e.g. a 30-byte file
    // whose header and block take 25 bytes gives 5.
    contents.trailingBytes = int(bytes.size() - stream.device()->pos());
    return contents;
}

Contents readFile(const FilePath& path)
{
    // On failure the read outcome is kept in contents.file so message() can name the cause.
    const RegularFile::ReadResult read = RegularFile::read(path, maximumFileSize());
    if (!read.ok()) {
        qCCritical(lcModel) << "Error file opening" << path.displayName();
        Contents contents;
        contents.status = Status::OpenFailed;
        contents.file = read;
        return contents;
    }
    return decode(read.bytes);
}

QList<RecordProblem> inspectBlock(const QByteArray& block, uint8_t model)
{
    QList<RecordProblem> problems;
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const int size = block.size();
    // number rises once per record and pos moves inside the body, so the loop ends when pos
    // reaches size exactly or at a record cut short.
    for (int pos = 0, number = 1; pos < size; ++number) {
        RecordProblem problem;
        problem.number = number;
        problem.offset = pos;
        // The first test catches a header cut short and, by short-circuit, keeps data[pos + 2]
        // from being read; the second catches a value shorter than announced, e.g. 5 bytes left
        // announcing width 4 gives 5 - 3 = 2 < 4.
        if (size - pos < kRecordHeaderSize || size - pos - kRecordHeaderSize < data[pos + 2]) {
            problem.reason = RecordProblem::CutShort;
            problem.present = size - pos;
            // With fewer than three bytes present, ID and width stay 0, and describe uses present
            // to choose the shorter text.
            if (problem.present >= kRecordHeaderSize) {
                problem.id = uint16_t(data[pos] | (data[pos + 1] << 8));
                problem.width = data[pos + 2];
            }
            problems.append(problem);
            break;
        }
        problem.id = uint16_t(data[pos] | (data[pos + 1] << 8));
        problem.width = data[pos + 2];
        // pos moves past the record before it is classified, so later records are still found when
        // this one is reported.
        pos += kRecordHeaderSize + problem.width;
        // ID 0 counts as unknown without a lookup, just as applySettingsRecords skips it.
        const SettingInfo* setting = problem.id == 0 ? nullptr : findSetting(problem.id);
        if (!setting) {
            problem.reason = RecordProblem::UnknownId;
        } else if (setting->group != DeviceSettingGroup || !setting->isSupportedBy(model)) {
            problem.reason = RecordProblem::NotForModel;
        } else if (problem.width != setting->width) {
            problem.reason = RecordProblem::WrongWidth;
            problem.expectedWidth = setting->width;
        } else {
            // A record that would apply cleanly is not reported.
            continue;
        }
        problems.append(problem);
    }
    return problems;
}

QList<RecordProblem> inspect(const Contents& contents, uint8_t model)
{
    QList<RecordProblem> problems = inspectBlock(contents.block, model);
    if (contents.trailingBytes > 0) {
        RecordProblem trailing;
        trailing.reason = RecordProblem::TrailingBytes;
        // The offset of trailing bytes is the block size, counted as if they continued the block.
        trailing.offset = contents.block.size();
        trailing.width = contents.trailingBytes;
        problems.append(trailing);
    }
    return problems;
}

QString describe(const RecordProblem& problem, uint8_t model)
{
    const QString record = Tr::tr("record %1 (ID %2)").arg(problem.number).arg(problem.id);
    switch (problem.reason) {
    case RecordProblem::CutShort:
        // Fewer than three bytes means ID and width are unknown, so only the record number is
        // named.
        if (problem.present < kRecordHeaderSize)
            return Tr::tr("record %1: cut short after %2 bytes")
                .arg(problem.number)
                .arg(problem.present);
        return Tr::tr("%1: cut short, %2 value bytes announced, %3 present")
            .arg(record)
            .arg(problem.width)
            .arg(problem.present - kRecordHeaderSize);
    case RecordProblem::UnknownId:
        return Tr::tr("%1: no setting has this ID").arg(record);
    case RecordProblem::NotForModel:
        return Tr::tr("%1: not a setting of %2").arg(record, deviceNameOrCode(model));
    case RecordProblem::WrongWidth:
        return Tr::tr("%1: %2 value bytes, the setting has %3")
            .arg(record)
            .arg(problem.width)
            .arg(problem.expectedWidth);
    case RecordProblem::TrailingBytes:
        return Tr::tr("%1 bytes after the last record").arg(problem.width);
    }
    // Reached only for a reason outside the enum.
    return {};
}

ApplySummary applySettingsRecords(const QByteArray& block)
{
    return applySettingsRecords(settingsImage, block);
}

ApplySummary applySettingsRecords(SettingsImage& image, const QByteArray& block)
{
    ApplySummary summary;
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const int size = block.size();
    int pos = 0;
    while (pos < size) {
        // Both truncation checks stop the whole apply; records already copied into the image stay.
        if (size - pos < kRecordHeaderSize) {
            qCDebug(lcModel) << "error when reading settings from file!";
            summary.truncated = true;
            break;
        }
        const uint16_t id = uint16_t(data[pos] | (data[pos + 1] << 8));
        const int width = data[pos + 2];
        pos += kRecordHeaderSize;
        if (size - pos < width) {
            qCDebug(lcModel) << "error when reading settings from file!";
            summary.truncated = true;
            break;
        }
        const uint8_t* value = data + pos;
        pos += width;

        // Its value bytes were already stepped over, so ID 0 is skipped without a table lookup.
        if (id == 0) {
            ++summary.skipped;
            continue;
        }
        const SettingInfo* setting = findSetting(id);
        if (!setting) {
            qCDebug(lcModel) << "Setting with id =" << id << "not found in table!";
            ++summary.skipped;
            continue;
        }
        // A width that differs from the field would write past it or leave half a value.
        if (width != setting->width) {
            qCDebug(lcModel) << "Wrong setting size, can't load it! id =" << id << "size" << width
                             << "expected" << setting->width;
            ++summary.skipped;
            continue;
        }
        // The width equals the field's here, so the copy fills the field exactly. Group and model
        // support are not checked, so any table setting with a matching width is copied.
        std::memcpy(setting->field(image), value, size_t(width));
        qCDebug(lcModel) << "Settings readed:" << id;
        ++summary.applied;
    }
    return summary;
}

QString statusMessage(Status status, const RegularFile::Outcome& file, const FilePath& path)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::OpenFailed:
    case Status::WriteFailed:
        // A failed outcome takes precedence; the generic text appears only when the status failed
        // but the outcome reports ok.
        if (!file.ok())
            return RegularFile::describe(file, path);
        return MainWindowTr::tr("File cannot open!");
    case Status::Truncated:
        return MainWindowTr::tr("The settings file is cut short.");
    case Status::WrongMagic:
        // Falls through to the shared text after the switch, which any unlisted status value would
        // also get.
        break;
    }
    return MainWindowTr::tr(
        "The selected save file is not suitable for this version of the configurator.");
}

QString message(const Contents& contents, const FilePath& path)
{
    return statusMessage(contents.status, contents.file, path);
}

QString message(const WriteResult& result, const FilePath& path)
{
    return statusMessage(result.status, result.file, path);
}

QString fileDialogFilter()
{
    return MainWindowTr::tr("Settings file (*.tlsf)");
}

QString proposedFileName(uint8_t model, const QString& imei, const QDate& date)
{
    // The model without blanks or slashes, which a file name cannot hold everywhere.
    QString name = model == WQ ? QStringLiteral("WQ") : deviceModelPart(model);
    // A model with no name part falls back to its number, e.g. byte 40 gives "40".
    if (name.isEmpty())
        name = QString::number(model);
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    QStringList parts{name};
    // A blank or whitespace-only IMEI leaves the part out, giving "<model>_<date>.tlsf".
    if (!imei.trimmed().isEmpty())
        parts.append(imei.trimmed());
    parts.append(date.toString(QStringLiteral("yyyy-MM-dd")));
    return parts.join(QLatin1Char('_')) + QLatin1String(kSuffix);
}

QString withSuffix(const QString& path)
{
    // Case-insensitive, so "x.TLSF" is kept as is rather than becoming "x.TLSF.tlsf".
    if (path.endsWith(QLatin1String(kSuffix), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(kSuffix);
}

} // namespace SettingsFile
