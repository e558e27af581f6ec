#pragma once

#include "schedule.h"
#include "serverscheduleui.h"

class QComboBox;
class QGroupBox;

// Builds and drives the schedule editors of the Settings page. The settings image is the truth:
// the editors are loaded from it and stored into it, and storing shows the stored type's page.
// Texts are translated in the main window's context, which shows them.
class ScheduleEditor
{
public:
    // Builds one editor into `container`; `attempts` adds the retry row (transmission editor).
    static void compose(ServerScheduleUi& forms, QGroupBox* container, bool attempts);
    // (Re)sets every text; `transmit` selects the transmission wording of the hour labels.
    static void translate(ServerScheduleUi& forms, bool transmit);
    // Refills a type selector (signals blocked): hourly 1, daily 2, monthly 3, weekly 4.
    static void fillTypes(QComboBox* combo);

    // One schedule record <-> its editor. Storing writes byte 1 only for monthly and weekly.
    static void load(ServerScheduleUi& forms, const TSchedule& schedule);
    static void store(const ServerScheduleUi& forms, TSchedule& schedule);
    static void loadRetry(ServerScheduleUi& forms, const TScheduleRetry& retry);
    static void storeRetry(const ServerScheduleUi& forms, TScheduleRetry& retry);

    // Type 0 becomes daily in `schedule`; selects the type and shows its page only.
    static void showType(ServerScheduleUi& forms, TSchedule& schedule);

    // Settings 210 and 212 -> transmission editor, 211 -> collection editor, then their pages;
    // an unset type is stored as daily at once.
    static void loadFromImage(ServerScheduleUi& transmit, ServerScheduleUi& collect);
    // The two editors -> settings 210, 211 and 212, then their pages.
    static void storeToImage(ServerScheduleUi& transmit, ServerScheduleUi& collect);
};
