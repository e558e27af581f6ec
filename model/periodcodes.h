#pragma once

#include "selectoritem.h"

#include <QList>
#include <QString>
#include <cstdint>

// One-byte period codes shared by the simple periods of model 36, the pulse alarm windows and the
// out-of-threshold collection period. Code 8 is not used; 12..38 are the multi-day codes of
// model 36 (every (code - 10)-th day of the month).
enum class ECollectionPeriod : uint8_t
{
    OneHour = 1,
    SixHours = 2,
    TwelveHours = 3,
    TwentyFourHours = 4,
    FiveMinutes = 5,
    FifteenMinutes = 6,
    ThirtyMinutes = 7,
    TwoHours = 9,
    ThreeHours = 10,
    FourHours = 11,
    FirstMultiDay = 12,
    LastMultiDay = 38,
};

// The transmission period uses the very same codes.
using ETransPeriod = ECollectionPeriod;

// Short texts ("5m" ... "24h"); "unknown" for any other code, multi-day codes included.
QString collectionPeriodToString(ECollectionPeriod period);
QString transmissionPeriodToString(ETransPeriod period);

// Items of CollectionPeriodBox / TransmissionPeriodBox for a model: every model but 36 gets
// 5, 15, 30 minutes, 1 hour and 2, 3, 4 hours; all get 6, 12, 24 hours; 36 then gets 12..38.
QList<SelectorItem> periodSelectorItems(uint8_t model);

// The ten plain codes in ascending period (colWhenOut and the pulse alarm windows).
QList<SelectorItem> standardPeriodSelectorItems();

// Selector text of any code, multi-day codes included; empty for an unused code.
QString periodSelectorText(uint8_t code);

// Text of a multi-day code 12..38, e.g. "7,14,21,28 days of the month"; empty otherwise.
QString multiDayPeriodText(uint8_t code);
