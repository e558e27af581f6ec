/*
 * Measures a text in UTF-8 bytes against a fixed limit.
 */
#include "utf8lengthvalidator.h"

#include "settingconversions.h"

Utf8LengthValidator::Utf8LengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), limit(maxBytes)
{
}

QValidator::State Utf8LengthValidator::validate(QString& input, int&) const
{
    // Too long is Invalid, never Intermediate, so the edit is refused; the cursor position is
    // unused.
    return SettingConversions::utf8Length(input) <= limit ? Acceptable : Invalid;
}
