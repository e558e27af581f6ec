#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>

class QWidget;

// The part of a setting's field that one editor control shows: bytes [offset, offset + length)
// (length 0: to the end of the field), and in each of them the bits of `mask`.
struct SettingPart
{
    uint16_t id = 0;
    int offset = 0;
    int length = 0;
    uint8_t mask = 0xFF;
    bool isSigned = false; // the bytes read as a signed number

    // The part as bytes of the field `field` (width bytes), other bits cleared.
    QByteArray bytesOf(const uint8_t* field, int width) const;
};

// An editor control of the settings pages: the part of a setting it shows and how its value is
// stored. Storing writes that part and nothing else, so a control the user never touched can
// leave the device's value as it is.
struct SettingControl
{
    QWidget* widget = nullptr;
    SettingPart part;
    std::function<void()> store;
    // Controls whose stored value follows from this one's (a poll entry's read count from its
    // function): when the user edits this control they are stored with it.
    QList<QWidget*> alsoStores = {};
};
