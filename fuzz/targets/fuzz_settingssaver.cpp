// The application configuration file, loaded as at start-up. Odd first bytes get a valid MD5
// trailer appended, so the table parser behind the checksum is reached as well.
#include "settingssaver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString configPath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz-settings-%1.cfg").arg(getpid()));
    return path;
}

QByteArray withTrailer(const QByteArray& body)
{
    QByteArray bytes = body;
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Md5);
    for (char byte : digest) {
        const char sign = byte < 0 ? char(0xFF) : char(0);
        bytes.append(sign).append(sign).append(sign).append(byte);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QByteArray bytes = (data[0] & 1) ? withTrailer(input) : input;
    {
        QFile file(configPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            std::abort();
    }
    SettingsSaver saver(configPath());
    saver.setValue(QStringLiteral("before"), 1);
    const bool loaded = saver.load();
    QVariant value;
    // A refused file leaves an empty table, never half of one.
    if (!loaded && saver.getValue(QStringLiteral("before"), value))
        std::abort();
    if (loaded && SettingsSaver::encode({}).size() > bytes.size())
        std::abort();
    QFile::remove(configPath());
    return 0;
}
