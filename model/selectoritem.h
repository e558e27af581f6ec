#pragma once

#include <QList>
#include <QString>

// One entry of a selector list: the stored code (item data) and its text in the installed
// language.
struct SelectorItem
{
    int code;
    QString text;
};

using SelectorItems = QList<SelectorItem>;
