/*
 * Copies 13-byte schedule records and 3-byte retry records between the raw bytes of the settings
 * image and their structs. It also turns a schedule into an export summary and into the editor's
 * selection. scheduleSelection hands the editor only the editable bits. applyScheduleSelection
 * must therefore be given the record that was read, because it merges the edited bits into that
 * record and leaves every kept bit as it was.
 */
#include "schedule.h"

#include "mainwindowtr.h"
#include <QCoreApplication>
#include <cstring>
#include <iterator>

// The copy functions move bytes straight into multi-byte fields, and those match the little-endian
// wire order only on a little-endian host, so any other host fails to build.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "schedule records are kept in the wire byte order");

namespace {

// These are the editable bits of each field. Bits outside kHoursMask, kWeekDaysMask and
// kFiveMinutesMask, and bits 5-6 of byte 1, are never changed by the editor.
constexpr uint8_t kHourMask = 0x1F;
constexpr uint8_t kRandomBit = 0x80;
constexpr uint32_t kHoursMask = 0x00FFFFFF;
constexpr uint8_t kWeekDaysMask = 0xFE;
constexpr uint16_t kFiveMinutesMask = 0x0FFF;

struct ScheduleTypeInfo
{
    uint8_t type;
    const char* name;
};

// Order here is the selector's order. The names stay untranslated so scheduleTypeName can return
// them as export names.
const ScheduleTypeInfo kScheduleTypes[] = {
    {ScheduleHourly, QT_TRANSLATE_NOOP("MainWindow", "hourly")},
    {ScheduleDaily, QT_TRANSLATE_NOOP("MainWindow", "daily")},
    {ScheduleMonthly, QT_TRANSLATE_NOOP("MainWindow", "monthly")},
    {ScheduleWeekly, QT_TRANSLATE_NOOP("MainWindow", "weekly")},
};

const char* const kWeekdayNames[] = {
    QT_TRANSLATE_NOOP("MainWindow", "mon."), QT_TRANSLATE_NOOP("MainWindow", "tue."),
    QT_TRANSLATE_NOOP("MainWindow", "wed."), QT_TRANSLATE_NOOP("MainWindow", "thu."),
    QT_TRANSLATE_NOOP("MainWindow", "fri."), QT_TRANSLATE_NOOP("MainWindow", "sat."),
    QT_TRANSLATE_NOOP("MainWindow", "sun."),
};

// Bits first..last of mask that are set, each mapped through scale.
QList<int> setBits(uint32_t mask, int first, int last, int scale = 1)
{
    QList<int> items;
    // Example: mask 0b101 with first 0, last 11 and scale 5 gives {0, 10}; last is inclusive.
    for (int bit = first; bit <= last; ++bit) {
        if (mask & (uint32_t(1) << bit))
            items.append(bit * scale);
    }
    return items;
}

template <typename T> T merge(T existing, T edited, T editable)
{
    // Editable bits come from edited and the rest from existing. For example, existing 0xFF000000,
    // edited 0x00000005 and editable kHoursMask give 0xFF000005.
    return T((existing & ~editable) | (edited & editable));
}

uint8_t byteOne(uint8_t existing, int hour, bool random)
{
    // Clears the hour and random bits and keeps bits 5-6. An hour above 31 keeps only its low five
    // bits, so 33 is stored as 1.
    const uint8_t kept = existing & uint8_t(~(kHourMask | kRandomBit));
    return uint8_t(kept | (hour & kHourMask) | (random ? kRandomBit : 0));
}

} // namespace

TSchedule scheduleFromBytes(const uint8_t* bytes)
{
    TSchedule schedule;
    // bytes must point to at least 13 readable bytes; memcpy does not depend on their alignment.
    std::memcpy(&schedule, bytes, sizeof(schedule));
    return schedule;
}

void scheduleToBytes(const TSchedule& schedule, uint8_t* bytes)
{
    std::memcpy(bytes, &schedule, sizeof(schedule));
}

TScheduleRetry retryFromBytes(const uint8_t* bytes)
{
    TScheduleRetry retry;
    std::memcpy(&retry, bytes, sizeof(retry));
    return retry;
}

void retryToBytes(const TScheduleRetry& retry, uint8_t* bytes)
{
    std::memcpy(bytes, &retry, sizeof(retry));
}

bool normaliseScheduleType(TSchedule& schedule)
{
    // Only type 0 is replaced. Any other unknown type is left as it is and reported as unchanged.
    if (schedule.type != 0)
        return false;
    schedule.type = ScheduleDaily;
    return true;
}

int scheduleHour(const TSchedule& schedule)
{
    return schedule.hourAndRandom & kHourMask;
}

bool scheduleRandom(const TSchedule& schedule)
{
    return schedule.hourAndRandom & kRandomBit;
}

QString scheduleTypeName(uint8_t type)
{
    for (const ScheduleTypeInfo& info : kScheduleTypes) {
        if (info.type == type)
            return QString::fromLatin1(info.name);
    }
    return {};
}

QList<SelectorItem> scheduleTypeSelectorItems()
{
    QList<SelectorItem> items;
    for (const ScheduleTypeInfo& info : kScheduleTypes)
        items.append({info.type, MainWindowTr::tr(info.name)});
    return items;
}

QString weekdayName(int w)
{
    // Weekday w maps to index w - 1; 0 or 8 come back as their digits.
    return w >= 1 && w <= int(std::size(kWeekdayNames)) ? MainWindowTr::tr(kWeekdayNames[w - 1])
                                                        : QString::number(w);
}

ScheduleExport scheduleExport(const TSchedule& schedule)
{
    ScheduleExport result;
    result.typeName = scheduleTypeName(schedule.type);
    // Hourly and daily return before the hour is filled, so hasHour stays false. Monthly, weekly
    // and any unknown type (with no items) carry the hour and random flag.
    switch (schedule.type) {
    case ScheduleHourly:
        result.items = setBits(schedule.fiveMinutes, 0, 11, 5);
        return result;
    case ScheduleDaily:
        result.items = setBits(schedule.hours, 0, 23);
        return result;
    case ScheduleMonthly:
        result.items = setBits(schedule.monthDays, 0, 31);
        break;
    case ScheduleWeekly:
        result.items = setBits(schedule.weekDays, 1, 7);
        break;
    default:
        break;
    }
    result.hasHour = true;
    result.hour = scheduleHour(schedule);
    result.random = scheduleRandom(schedule);
    return result;
}

ScheduleSelection scheduleSelection(const TSchedule& schedule)
{
    ScheduleSelection selection;
    selection.type = schedule.type;
    // Kept bits are masked out so the editor never sees them; monthDays has no kept bits.
    selection.hours = schedule.hours & kHoursMask;
    selection.monthDays = schedule.monthDays;
    selection.weekDays = schedule.weekDays & kWeekDaysMask;
    selection.fiveMinutes = schedule.fiveMinutes & kFiveMinutesMask;
    // Byte 1 is shared, so both pages start with the same hour and random flag.
    selection.monthlyHour = selection.weeklyHour = scheduleHour(schedule);
    selection.monthlyRandom = selection.weeklyRandom = scheduleRandom(schedule);
    return selection;
}

TSchedule applyScheduleSelection(const TSchedule& existing, const ScheduleSelection& selection)
{
    TSchedule result = existing;
    result.type = selection.type;
    result.hours = merge(existing.hours, selection.hours, kHoursMask);
    // All 32 bits of monthDays are editable, so the field is replaced rather than merged.
    result.monthDays = selection.monthDays;
    result.weekDays = merge(existing.weekDays, selection.weekDays, kWeekDaysMask);
    result.fiveMinutes = merge(existing.fiveMinutes, selection.fiveMinutes, kFiveMinutesMask);
    // For hourly and daily the existing byte 1 survives, so hour edits made on the monthly or
    // weekly page are not written unless that type is selected.
    if (selection.type == ScheduleMonthly)
        result.hourAndRandom =
            byteOne(existing.hourAndRandom, selection.monthlyHour, selection.monthlyRandom);
    else if (selection.type == ScheduleWeekly)
        result.hourAndRandom =
            byteOne(existing.hourAndRandom, selection.weeklyHour, selection.weeklyRandom);
    return result;
}
