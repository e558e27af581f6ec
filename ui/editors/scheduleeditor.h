#pragma once

#include "schedule.h"
#include "serverscheduleui.h"
#include "settingcontrol.h"
#include "settingregistry.h"

class QComboBox;
class QGroupBox;

// Builds and drives the schedule editors of the Settings page. The settings image is the truth:
// the editors are loaded from it and stored into it; the page of the type the selector shows is
// the one visible. Texts are translated in the main window's context, which shows them.
class ScheduleEditor
{
public:
    // Builds one editor into `container`; `attempts` adds the retry row (transmission editor).
    static void compose(ServerScheduleUi& forms, QGroupBox* container, bool attempts);
    // (Re)sets every text; `transmit` selects the transmission wording of the hour labels.
    static void translate(ServerScheduleUi& forms, bool transmit);
    // Refills a type selector (signals blocked): hourly 1, daily 2, monthly 3, weekly 4.
    static void fillTypes(QComboBox* combo);

    // One schedule record -> its editor; the retry record -> the transmission editor.
    static void load(ServerScheduleUi& forms, const TSchedule& schedule);
    static void loadRetry(ServerScheduleUi& forms, const TScheduleRetry& retry);

    // Selects the type (an unset type 0 as daily) and shows its page only; the record is not
    // changed.
    static void showType(ServerScheduleUi& forms, const TSchedule& schedule);

    // Settings 210 and 212 -> transmission editor, 211 -> collection editor, then their pages.
    // An unset type shows as daily and stays unset in the image until the editor is edited.
    static void loadFromImage(ServerScheduleUi& transmit, ServerScheduleUi& collect);
    // The two editors -> settings 210, 211 and 212: every control of settingControls().
    static void storeToImage(ServerScheduleUi& transmit, ServerScheduleUi& collect);

    // Every box, hour, switch and the type selector of one schedule editor with the bits of
    // schedule `id` it edits, and the retry spin boxes of the transmission editor. An edit in
    // an editor also stores its type selector, so a schedule edited as "daily" is daily.
    static QList<SettingControl> settingControls(ServerScheduleUi& forms, SettingId::Id id);
    static QList<SettingControl> retryControls(ServerScheduleUi& forms);
};
