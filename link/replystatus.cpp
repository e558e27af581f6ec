/*
 * Maps reply status bytes to actions by a linear search of two small tables. A settings-block
 * status that is not listed falls back to the generic failure action, so callers always get a
 * reference, while an unlisted password status gives nullptr.
 */
#include "replystatus.h"

#include <QtGlobal>

namespace {

const ReplyStatusAction kSettingsBlockStatus[] = {
    {0, ReplyStatusAction::InfoReport,
     QT_TRANSLATE_NOOP("DeviceExchanger", "Device settings applied"), nullptr, false},
    {4, ReplyStatusAction::ErrorReport, QT_TRANSLATE_NOOP("DeviceExchanger", "Access denied"),
     nullptr, false},
};

// Returned for any unlisted status, for example 7; its own status field of 0xFF is not matched
// against anything.
const ReplyStatusAction kSettingsBlockFailure = {
    0xFF, ReplyStatusAction::ErrorReport,
    QT_TRANSLATE_NOOP("DeviceExchanger", "Error save settings"), nullptr, false};

const ReplyStatusAction kPasswordStatus[] = {
    {18, ReplyStatusAction::NoReport, nullptr, "Function not supported", false},
    {52, ReplyStatusAction::InfoReport, QT_TRANSLATE_NOOP("DeviceExchanger", "Access granted"),
     "Access granted!", true},
    {53, ReplyStatusAction::ErrorReport, QT_TRANSLATE_NOOP("DeviceExchanger", "Wrong password"),
     "Invalid key", false},
    {54, ReplyStatusAction::ErrorReport,
     QT_TRANSLATE_NOOP("DeviceExchanger", "Exceed number of attempts"), "Exceed number of attempts",
     false},
};

// The array is taken by reference so that N is deduced and the loop covers exactly the table's
// rows.
template <size_t N>
const ReplyStatusAction* findStatus(const ReplyStatusAction (&table)[N], uint8_t status)
{
    for (const ReplyStatusAction& action : table) {
        if (action.status == status)
            return &action;
    }
    return nullptr;
}

} // namespace

const ReplyStatusAction& settingsBlockStatusAction(uint8_t status)
{
    const ReplyStatusAction* action = findStatus(kSettingsBlockStatus, status);
    return action ? *action : kSettingsBlockFailure;
}

const ReplyStatusAction* passwordStatusAction(uint8_t status)
{
    return findStatus(kPasswordStatus, status);
}
