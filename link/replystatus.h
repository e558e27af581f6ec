#pragma once

#include <cstdint>

// What the configurator does with the status byte of a settings-block or password reply.
struct ReplyStatusAction
{
    enum Report
    {
        NoReport,
        InfoReport,
        ErrorReport
    };

    uint8_t status;
    Report report;
    const char* text;      // user text, translated in the DeviceExchanger context
    const char* debugLine; // untranslated; nullptr for none
    bool grantsAccess;     // correctPin follows the text
};

// Every settings-block status maps to an action (unlisted ones to "Error save settings").
const ReplyStatusAction& settingsBlockStatusAction(uint8_t status);

// nullptr for a password status that is ignored.
const ReplyStatusAction* passwordStatusAction(uint8_t status);
