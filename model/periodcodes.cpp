/*
 * Maps one-byte period codes to the texts and selector items the window shows. A table of the ten
 * plain periods, ordered by duration rather than by code, holds both the untranslated short text
 * and the translatable selector text; multi-day codes have no rows, and their text is computed
 * from the code. The selector functions walk that table in order, filtering by model, so every
 * selector lists periods from shortest to longest.
 */
#include "periodcodes.h"

#include "devicetypes.h"
#include "mainwindowtr.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct PeriodInfo
{
    uint8_t code;
    const char* selectorText;
    const char* shortText;
    bool offeredForWq; // model 36 drops the short periods in favour of its multi-day codes
};

// Ascending period: the order of every period selector.
const PeriodInfo kPeriods[] = {
    {5, QT_TRANSLATE_NOOP("MainWindow", "5 minutes"), "5m", false},
    {6, QT_TRANSLATE_NOOP("MainWindow", "15 minutes"), "15m", false},
    {7, QT_TRANSLATE_NOOP("MainWindow", "30 minutes"), "30m", false},
    {1, QT_TRANSLATE_NOOP("MainWindow", "1 hour"), "1h", false},
    {9, QT_TRANSLATE_NOOP("MainWindow", "2 hour"), "2h", false},
    {10, QT_TRANSLATE_NOOP("MainWindow", "3 hour"), "3h", false},
    {11, QT_TRANSLATE_NOOP("MainWindow", "4 hour"), "4h", false},
    {2, QT_TRANSLATE_NOOP("MainWindow", "6 hours"), "6h", true},
    {3, QT_TRANSLATE_NOOP("MainWindow", "12 hours"), "12h", true},
    {4, QT_TRANSLATE_NOOP("MainWindow", "24 hours"), "24h", true},
};

constexpr uint8_t kFirstMultiDay = uint8_t(ECollectionPeriod::FirstMultiDay);
constexpr uint8_t kLastMultiDay = uint8_t(ECollectionPeriod::LastMultiDay);
constexpr uint8_t kLastListedMultiDay = 25; // 26..38 name a single day
// Days are listed up to the 30th, so each text stops at the last multiple of the step that is not
// above 30.
constexpr int kLastDayOffered = 30;

const PeriodInfo* findPeriod(uint8_t code)
{
    for (const PeriodInfo& info : kPeriods) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

// Gives the literal "unknown", untranslated, for any code without a row: 0, 8, the multi-day codes
// and anything above 38.
QString shortText(uint8_t code)
{
    const PeriodInfo* info = findPeriod(code);
    return info ? QString::fromLatin1(info->shortText) : QStringLiteral("unknown");
}

SelectorItem selectorItem(const PeriodInfo& info)
{
    // Translation happens at call time from the marked source text, so items built after a
    // language change come out in the new language.
    return {info.code, MainWindowTr::tr(info.selectorText)};
}

} // namespace

QString collectionPeriodToString(ECollectionPeriod period)
{
    return shortText(uint8_t(period));
}

QString transmissionPeriodToString(ETransPeriod period)
{
    return shortText(uint8_t(period));
}

QList<SelectorItem> periodSelectorItems(uint8_t model)
{
    // Every model code but WQ, unknown codes included, gets all ten plain periods.
    const bool wq = model == WQ;
    QList<SelectorItem> items;
    for (const PeriodInfo& info : kPeriods) {
        if (!wq || info.offeredForWq)
            items.append(selectorItem(info));
    }
    // For WQ the list is the three rows flagged offeredForWq (6, 12, 24 hours), then the 27
    // multi-day codes 12..38: 30 items in all.
    if (wq) {
        for (int code = kFirstMultiDay; code <= kLastMultiDay; ++code)
            items.append({uint8_t(code), multiDayPeriodText(uint8_t(code))});
    }
    return items;
}

QList<SelectorItem> standardPeriodSelectorItems()
{
    QList<SelectorItem> items;
    for (const PeriodInfo& info : kPeriods)
        items.append(selectorItem(info));
    return items;
}

QString periodSelectorText(uint8_t code)
{
    if (const PeriodInfo* info = findPeriod(code))
        return selectorItem(*info).text;
    // Codes without a row fall through to here, which returns empty for 0, 8 and codes above 38.
    return multiDayPeriodText(code);
}

QString multiDayPeriodText(uint8_t code)
{
    if (code < kFirstMultiDay || code > kLastMultiDay)
        return {};
    // The code minus 10 is the step in days. Code 17 gives step 7 and days 7, 14, 21, 28; code 12
    // gives every second day, 2 through 30.
    const int step = code - 10;
    QStringList days;
    for (int day = step; day <= kLastDayOffered; day += step)
        days.append(QString::number(day));
    // Up to code 25 the step leaves at least two days (25 gives 15 and 30), hence the plural; from
    // 26 on only the step itself fits, e.g. 26 gives "16 day of the month".
    const QString word = code <= kLastListedMultiDay ? MainWindowTr::tr("days of the month")
                                                     : MainWindowTr::tr("day of the month");
    return days.join(QLatin1Char(',')) + QLatin1Char(' ') + word;
}
