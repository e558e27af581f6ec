#include "selectorlists.h"

#include "devicetypes.h"
#include "mainwindowtr.h"
#include "uilog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

namespace {

using Item = SelectorLists::Item;

// A run of items with the models it is offered for (empty lists: every model).
struct Block
{
    QList<Item> items;
    QList<uint8_t> onlyFor = {};
    QList<uint8_t> exceptFor = {};

    bool offeredFor(uint8_t model) const
    {
        return (onlyFor.isEmpty() || onlyFor.contains(model)) && !exceptFor.contains(model);
    }
};

struct SelectorList
{
    QStringList selectors;
    QList<Block> blocks;
};

Item translatable(int data, const char* source)
{
    return Item{data, QString(), source};
}
Item plain(int data, const QString& text)
{
    return Item{data, text};
}
Item withUnit(int data, const QString& text, const char* unit)
{
    return Item{data, text, nullptr, unit};
}

const QList<Item> kShortPeriods = {
    translatable(5, QT_TRANSLATE_NOOP("MainWindow", "5 minutes")),
    translatable(6, QT_TRANSLATE_NOOP("MainWindow", "15 minutes")),
    translatable(7, QT_TRANSLATE_NOOP("MainWindow", "30 minutes")),
    translatable(1, QT_TRANSLATE_NOOP("MainWindow", "1 hour")),
};
const QList<Item> kHourPeriods = {
    translatable(9, QT_TRANSLATE_NOOP("MainWindow", "2 hour")),
    translatable(10, QT_TRANSLATE_NOOP("MainWindow", "3 hour")),
    translatable(11, QT_TRANSLATE_NOOP("MainWindow", "4 hour")),
};
const QList<Item> kLongPeriods = {
    translatable(2, QT_TRANSLATE_NOOP("MainWindow", "6 hours")),
    translatable(3, QT_TRANSLATE_NOOP("MainWindow", "12 hours")),
    translatable(4, QT_TRANSLATE_NOOP("MainWindow", "24 hours")),
};

// Every N-th day of the month, N = 2..15 (code N + 10).
QList<Item> everyNthDay()
{
    QList<Item> items;
    for (int n = 2; n <= 15; ++n) {
        QStringList days;
        for (int day = n; day <= 30; day += n)
            days += QString::number(day);
        items +=
            withUnit(n + 10, days.join(','), QT_TRANSLATE_NOOP("MainWindow", "days of the month"));
    }
    return items;
}

// One day of the month, 16..28 (code day + 10).
QList<Item> oneDayOfMonth()
{
    QList<Item> items;
    for (int day = 16; day <= 28; ++day)
        items += withUnit(day + 10, QString::number(day),
                          QT_TRANSLATE_NOOP("MainWindow", "day of the month"));
    return items;
}

QList<Item> timeZones()
{
    static const int offsets[] = {-720, -660, -600, -570, -540, -480, -420, -360, -300, -270,
                                  -240, -210, -180, -120, -60,  0,    60,   120,  180,  210,
                                  240,  270,  300,  330,  345,  360,  390,  420,  480,  510,
                                  540,  570,  600,  630,  660,  690,  720,  780,  840};
    QList<Item> items;
    for (int minutes : offsets) {
        const int magnitude = qAbs(minutes);
        items += plain(minutes, QStringLiteral("UTC%1%2:%3")
                                    .arg(minutes < 0 ? '-' : '+')
                                    .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                                    .arg(magnitude % 60, 2, 10, QLatin1Char('0')));
    }
    return items;
}

QList<Item> milliseconds(std::initializer_list<int> values)
{
    QList<Item> items;
    for (int ms : values)
        items += withUnit(ms, QString::number(ms), QT_TRANSLATE_NOOP("MainWindow", "ms"));
    return items;
}

QList<Item> networkTimeouts()
{
    QList<Item> items;
    for (int minutes = 1; minutes <= 10; ++minutes)
        items += plain(minutes * 60, QString::number(minutes));
    return items;
}

const QList<Item> kSpeeds = {plain(1, "4800"),  plain(2, "9600"),  plain(3, "14400"),
                             plain(4, "19200"), plain(5, "38400"), plain(6, "57600"),
                             plain(7, "115200")};

const QList<SelectorList>& lists()
{
    static const QList<SelectorList> all = {
        {{"CollectionPeriodBox", "TransmissionPeriodBox"},
         {{kShortPeriods, {}, {WQ}},
          {kHourPeriods, {}, {WQ}},
          {kLongPeriods},
          {everyNthDay(), {WQ}},
          {oneDayOfMonth(), {WQ}}}},
        {{"colWhenOut"}, {{kShortPeriods + kHourPeriods + kLongPeriods}}},
        {{"TimeZoneBox"}, {{timeZones()}}},
        {{"hallFieldDetected", "hallFieldLoss"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "Generate record")),
            translatable(2, QT_TRANSLATE_NOOP("MainWindow", "Generate and send"))}}}},
        {{"InterfaceSpeedBox"}, {{{plain(10, "1200"), plain(11, "2400")}, {RXC, RXE}}, {kSpeeds}}},
        {{"InterfaceDataBitsBox", "modbusDataBits"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "7 bit")),
            translatable(2, QT_TRANSLATE_NOOP("MainWindow", "8 bit"))}}}},
        {{"InterfaceStopBitsBox", "modbusStopBits"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "1 stop bit")),
            translatable(2, QT_TRANSLATE_NOOP("MainWindow", "2 stop bit"))}}}},
        {{"InterfaceParityBox"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "none")),
            translatable(2, QT_TRANSLATE_NOOP("MainWindow", "even"))}}}},
        {{"modbusParity"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "none")),
            translatable(2, QT_TRANSLATE_NOOP("MainWindow", "even")),
            translatable(3, QT_TRANSLATE_NOOP("MainWindow", "odd"))}}}},
        {{"AnswerTimeoutBox"}, {{milliseconds({100, 500, 1000, 3000, 5000})}}},
        {{"modbusAnswerTimeout"}, {{milliseconds({100, 500, 1000, 3000, 5000, 10000})}}},
        {{"InterfaceTypeBox"}, {{{plain(1, "RS-232"), plain(2, "RS-485")}}}},
        {{"IpProtocolBox"},
         {{{plain(1, "IPv4"), plain(2, "IPv6")}}, {{plain(3, "Non-IP")}, {RXA_R2, RXB_R2}}}},
        {{"NetworkTimeoutBox"}, {{networkTimeouts()}}},
        {{"modbusSpeed"}, {{kSpeeds}}},
        {{"modbusSensorType"},
         {{{translatable(1, QT_TRANSLATE_NOOP("MainWindow", "None")),
            plain(2, QString::fromUtf8("СДВ \"НПК ВИП\""))}}}},
        {{"operationModeComboBox"},
         {{{translatable(2, QT_TRANSLATE_NOOP("MainWindow", "Transparent channel")),
            translatable(1, QT_TRANSLATE_NOOP("MainWindow", "Collect data"))}}}},
        {{"gsmPriorityMode"}, {{{plain(0, "LTE CAT NB1"), plain(1, "GSM 3G")}}}},
    };
    return all;
}

} // namespace

QString SelectorLists::Item::text() const
{
    QString result = source ? MainWindowTr::tr(source) : plain;
    if (unit)
        result += QLatin1Char(' ') + MainWindowTr::tr(unit);
    return result;
}

QList<SelectorLists::Item> SelectorLists::items(const QString& selector, uint8_t model)
{
    QList<Item> result;
    for (const SelectorList& list : lists()) {
        if (!list.selectors.contains(selector))
            continue;
        for (const Block& block : list.blocks) {
            if (block.offeredFor(model))
                result += block.items;
        }
    }
    return result;
}

QStringList SelectorLists::selectorNames()
{
    QStringList names;
    for (const SelectorList& list : lists())
        names += list.selectors;
    return names;
}

void SelectorLists::fill(QWidget* root, uint8_t model)
{
    for (const QString& name : selectorNames()) {
        auto* combo = root->findChild<QComboBox*>(name);
        if (!combo) {
            qCWarning(lcUi) << "selectors: no combo box" << name;
            continue;
        }
        combo->clear();
        for (const Item& item : items(name, model))
            combo->addItem(item.text(), item.data);
    }
}
