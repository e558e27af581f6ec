// A test profile as a user might hand it to `tarnctl test --profile`: any bytes. A profile read
// without problems holds only checks its model can run; each is judged on a state record made
// of the same bytes without harm.
#include "settingsimage.h"
#include "testprofile.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QList<TestProfile::Problem> problems;
    const TestProfile profile = TestProfile::parse(bytes, &problems);
    for (const TestProfile::Problem& problem : problems) {
        if (problem.line < 0 || problem.text.isEmpty())
            std::abort();
    }
    if (!problems.isEmpty())
        return 0;
    if (profile.model() == 0 || profile.checks().isEmpty())
        std::abort();
    SettingsImage image{};
    std::memcpy(&image, data, qMin(size, sizeof image));
    for (const TestCheck& check : profile.checks()) {
        const TestResult result = TestChecks::evaluate(check, image);
        if (result.name != check.name || result.expected.isEmpty())
            std::abort();
    }
    return 0;
}
