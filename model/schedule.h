#pragma once

#include "periodcodes.h"

#include <QList>
#include <QString>
#include <cstdint>

// A transmission (ID 210) or collection (ID 211) schedule as it lies in the settings image.
// All four selections live side by side so switching the type loses nothing; bits marked "kept"
// belong to the device and are never changed here. Multi-byte fields are little-endian.
#pragma pack(push, 1)
struct TSchedule
{
    uint8_t type;          // EScheduleType; 0 is shown and stored back as daily
    uint8_t hourAndRandom; // bits 0-4 hour (monthly/weekly), bits 5-6 kept, bit 7 random time
    uint8_t weekDays;      // bit w = weekday w (1 Monday .. 7 Sunday), bit 0 kept
    uint32_t monthDays;    // bit d = day d (1..31), bit 0 = last day of the month
    uint32_t hours;        // bit h = h:00 (0..23), bits 24-31 kept
    uint16_t fiveMinutes;  // bit i = minute 5*i (0..11), bits 12-15 kept
};

// Retry rule of the transmission schedule (ID 212).
struct TScheduleRetry
{
    uint8_t attempts; // repeats after a failed transmission
    uint16_t pause;   // minutes between attempts
};
#pragma pack(pop)

static_assert(sizeof(TSchedule) == 13, "TSchedule is 13 bytes on the wire");
static_assert(sizeof(TScheduleRetry) == 3, "the retry record is 3 bytes on the wire");

enum EScheduleType : uint8_t
{
    ScheduleHourly = 1,
    ScheduleDaily = 2,
    ScheduleMonthly = 3,
    ScheduleWeekly = 4,
};

constexpr int kMaxRetryAttempts = 255;
constexpr int kMaxRetryPause = 65535;

// Copies between the raw image bytes (13 resp. 3) and the records.
TSchedule scheduleFromBytes(const uint8_t* bytes);
void scheduleToBytes(const TSchedule& schedule, uint8_t* bytes);
TScheduleRetry retryFromBytes(const uint8_t* bytes);
void retryToBytes(const TScheduleRetry& retry, uint8_t* bytes);

// Type 0 (an unset schedule) is read as daily. Returns true when the type was changed.
bool normaliseScheduleType(TSchedule& schedule);

int scheduleHour(const TSchedule& schedule);
bool scheduleRandom(const TSchedule& schedule);

// "hourly", "daily", "monthly", "weekly"; empty for any other type (export names, not translated).
QString scheduleTypeName(uint8_t type);

// Items of the schedule type selector, texts translated: hourly (1), daily (2), monthly (3),
// weekly (4).
QList<SelectorItem> scheduleTypeSelectorItems();

// Short name of weekday w (1 Monday .. 7 Sunday), translated: "mon." .. "sun.".
QString weekdayName(int w);

// What a schedule exports: the type name and the selected items of that type only.
struct ScheduleExport
{
    QString typeName;
    QList<int> items;     // minutes, hours, days (0 = last day) or weekdays, ascending
    bool hasHour = false; // monthly, weekly and unknown types carry the hour and random flag
    int hour = 0;
    bool random = false; // exported for the transmission schedule only
};
ScheduleExport scheduleExport(const TSchedule& schedule);

// The editor's view of a schedule: the type selector, the check boxes as bit masks laid out as
// in TSchedule, and the hour and random controls of the monthly and weekly pages.
struct ScheduleSelection
{
    uint8_t type = ScheduleDaily;
    uint32_t hours = 0;       // bits 0..23
    uint32_t monthDays = 0;   // bit 0 last day, bits 1..31
    uint8_t weekDays = 0;     // bits 1..7
    uint16_t fiveMinutes = 0; // bits 0..11
    int monthlyHour = 0;
    bool monthlyRandom = false;
    int weeklyHour = 0;
    bool weeklyRandom = false;
};

// Image to editor: both pages show the hour and random flag of byte 1.
ScheduleSelection scheduleSelection(const TSchedule& schedule);

// Editor to image: writes the type and every editable bit, keeps the kept bits, and writes
// byte 1 only for monthly (from the monthly page) and weekly (from the weekly page) schedules.
TSchedule applyScheduleSelection(const TSchedule& existing, const ScheduleSelection& selection);
