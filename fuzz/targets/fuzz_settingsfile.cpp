// Settings file bytes as a user might open them: decoded, and the record block applied to the
// settings image. The record block alone is applied as well, so the record walk sees arbitrary
// blocks without the fuzzer having to find the file header first.
#include "settingsfile.h"
#include "settingsimage.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    clearSettingsImage();
    const SettingsFile::Contents contents = SettingsFile::decode(bytes);
    if (contents.status == SettingsFile::Status::Ok) {
        const SettingsFile::ApplySummary summary =
            SettingsFile::applySettingsRecords(contents.block);
        if (summary.applied < 0 || summary.skipped < 0)
            std::abort();
    } else if (!contents.block.isEmpty()) {
        std::abort(); // a refused file must not hand back records
    }
    SettingsFile::applySettingsRecords(bytes);
    return 0;
}
