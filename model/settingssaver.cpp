#include "settingssaver.h"

#include "modellog.h"
#include "regularfile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QtEndian>

namespace {

constexpr qint32 kMagic1 = qint32(0xFA91E183);
constexpr qint32 kMagic2 = qint32(0xAB45AF01);
constexpr int kMagicsSize = 8;
constexpr int kDigestSize = 16;
constexpr int kTrailerSize = kDigestSize * 4; // one sign-extended 32-bit value per digest byte
// The configuration holds a handful of folder names and logins; a larger file is not one of ours
// and is not read at all.
constexpr qint64 kMaximumFileSize = 256 * 1024;
// Fixed rather than the library default, so a newer Qt keeps writing the same bytes.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_15;

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// Value types the configuration keeps.
bool isPlainType(quint32 type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

} // namespace

SettingsSaver::SettingsSaver(QObject* parent) : QObject(parent) {}

SettingsSaver::SettingsSaver(const QString& name, QObject* parent) : QObject(parent), fileName(name)
{
}

QStringList SettingsSaver::keys() const
{
    QStringList all = values.keys();
    all.sort();
    return all;
}

bool SettingsSaver::getValue(const QString& key, QVariant& value) const
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return false;
    value = it.value();
    return true;
}

void SettingsSaver::setValue(const QString& key, const QVariant& value)
{
    values.insert(key, value);
}

QByteArray SettingsSaver::encode(const QHash<QString, QVariant>& values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << kMagic1 << kMagic2 << values;
    const QByteArray digest = md5(bytes);
    for (char byte : digest)
        stream << qint32(qint8(byte));
    return bytes;
}

bool SettingsSaver::save(const QString& name)
{
    const FilePath path(name.isEmpty() ? fileName : name);
    const RegularFile::Outcome outcome = RegularFile::write(path, encode(values));
    if (!outcome.ok()) {
        qCWarning(lcModel).noquote()
            << "Cannot write configuration:" << RegularFile::describe(outcome, path);
        return false;
    }
    return true;
}

qint64 SettingsSaver::maximumFileSize()
{
    return kMaximumFileSize;
}

bool SettingsSaver::load(const QString& name)
{
    const FilePath path(name.isEmpty() ? fileName : name);
    const RegularFile::ReadResult read = RegularFile::read(path, kMaximumFileSize);
    if (!read.ok()) {
        // No file yet is the usual first start; anything else is worth a line in the log.
        if (read.problem != RegularFile::Problem::NotFound)
            qCWarning(lcModel).noquote()
                << "Configuration not read:" << RegularFile::describe(read, path);
        return false;
    }
    if (!parse(read.bytes)) {
        qCWarning(lcModel) << "Configuration file is damaged, starting empty:"
                           << path.displayName();
        values.clear();
        return false;
    }
    return true;
}

bool SettingsSaver::parse(const QByteArray& bytes)
{
    if (bytes.size() < kMagicsSize + kTrailerSize)
        return false;
    const QByteArray body = bytes.left(bytes.size() - kTrailerSize);
    const QByteArray trailer = bytes.right(kTrailerSize);
    QByteArray stored;
    for (int i = 3; i < kTrailerSize; i += 4)
        stored.append(trailer.at(i));
    if (stored != md5(body))
        return false;

    QDataStream stream(body);
    stream.setVersion(kStreamVersion);
    qint32 magic1 = 0;
    qint32 magic2 = 0;
    stream >> magic1 >> magic2;
    if (magic1 != kMagic1 || magic2 != kMagic2)
        return false;
    // Read entry by entry rather than as a whole table: a list value makes the stream reserve
    // room for as many items as the file claims, gigabytes from a few damaged bytes. The table
    // only ever holds plain values, so any other type marks the file as damaged.
    QHash<QString, QVariant> table;
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString key;
        stream >> key;
        const QByteArray type = stream.device()->peek(int(sizeof(quint32)));
        if (type.size() != int(sizeof(quint32)) ||
            !isPlainType(qFromBigEndian<quint32>(type.constData())))
            return false;
        QVariant value;
        stream >> value;
        table.insert(key, value);
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    values = table;
    return true;
}
