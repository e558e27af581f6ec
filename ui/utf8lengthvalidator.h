#pragma once

#include <QValidator>

// Refuses edits that would make a text longer than a device field holds. The fields count UTF-8
// bytes while a line edit's maximum length counts characters, so a Cyrillic text would otherwise
// fit the edit and not the device.
class Utf8LengthValidator : public QValidator
{
    Q_OBJECT

public:
    Utf8LengthValidator(int maxBytes, QObject* parent);

    int maxBytes() const { return limit; }
    State validate(QString& input, int& pos) const override;

private:
    int limit;
};
