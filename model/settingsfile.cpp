#include "settingsfile.h"

#include "mainwindowtr.h"
#include "modellog.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace SettingsFile {

namespace {

// The header is three items whose encoding every stream version shares; 17 is what the file
// has always been written with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_6;
constexpr int kRecordHeaderSize = 3;

} // namespace

QByteArray encode(uint8_t model, const QByteArray& block)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << kMagic << quint8(model);
    // A null array is what the stream writes as 0xFFFFFFFF; the file format wants that for "none".
    stream << (block.isEmpty() ? QByteArray() : block);
    return bytes;
}

QByteArray encodeCurrentSettings()
{
    return encode(currentDeviceType, packDeviceSettings(currentDeviceType));
}

Status writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCCritical(lcModel) << "Error file opening" << path << file.errorString();
        return Status::OpenFailed;
    }
    // QSaveFile loses errors of its final buffer flush and would then commit a cut-short file,
    // so flush by hand first.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        qCCritical(lcModel) << "Error file writing" << path << file.errorString();
        file.cancelWriting();
        return Status::WriteFailed;
    }
    return Status::Ok;
}

Status saveCurrentSettings(const QString& path)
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
    if (stream.status() != QDataStream::Ok || magic != kMagic) {
        qCDebug(lcModel) << "Settings file has a wrong magic:" << Qt::hex << magic;
        contents.status = Status::WrongMagic;
        return contents;
    }
    quint8 model = 0;
    stream >> model >> contents.block;
    if (stream.status() != QDataStream::Ok) {
        qCDebug(lcModel) << "Settings file is truncated";
        contents.block.clear();
        contents.status = Status::Truncated;
        return contents;
    }
    contents.model = model;
    return contents;
}

Contents readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcModel) << "Error file opening" << path << file.errorString();
        Contents contents;
        contents.status = Status::OpenFailed;
        return contents;
    }
    return decode(file.readAll());
}

ApplySummary applySettingsRecords(const QByteArray& block)
{
    ApplySummary summary;
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const int size = block.size();
    int pos = 0;
    while (pos < size) {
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
        std::memcpy(setting->field(), value, size_t(width));
        qCDebug(lcModel) << "Settings readed:" << id;
        ++summary.applied;
    }
    return summary;
}

QString statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::OpenFailed:
    case Status::WriteFailed:
        return MainWindowTr::tr("File cannot open!");
    case Status::WrongMagic:
    case Status::Truncated:
        break;
    }
    return MainWindowTr::tr(
        "The selected save file is not suitable for this version of the configurator.");
}

QString fileDialogFilter()
{
    return MainWindowTr::tr("Settings file (*.tlsf)");
}

} // namespace SettingsFile
