// A per-device table as a user might hand it to `tarnctl provision --per-device`: any bytes,
// read for the model the first byte picks. A table read without problems holds only values that
// fit every device.
#include "deviceidentity.h"
#include "devicetypes.h"
#include "fuzzsupport.h"
#include "perdevicetable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader reader(data, size);
    const QList<EDeviceType>& models = allDeviceTypes();
    const uint8_t model = models.at(reader.byte() % models.size());
    QList<PerDeviceTable::Problem> problems;
    const PerDeviceTable table = PerDeviceTable::parse(reader.rest(), model, &problems);
    if (problems.size() > PerDeviceTable::kMaxProblems)
        std::abort();
    for (const PerDeviceTable::Problem& problem : problems) {
        if (problem.line < 1 || problem.column < 0 || problem.text().isEmpty())
            std::abort();
    }
    if (!problems.isEmpty())
        return 0;
    // Every row is found by its key, and each of its values fits the longest identity.
    DeviceIdentity identity = ValueTemplate::longest();
    for (int probe = 0; probe < 2; ++probe) {
        const PerDeviceTable::Row* row = table.rowFor(identity);
        if (row && !row->values.isEmpty()) {
            for (const PlannedValue& value : row->values) {
                if (!value.check().isEmpty() || !value.resolve(identity).ok())
                    std::abort();
            }
        }
        identity.imei = identity.deviceId;
    }
    return 0;
}
