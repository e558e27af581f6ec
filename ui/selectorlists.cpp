/*
 * Maps combo-box object names to functions that build each box's entries for a device model;
 * several boxes can share one list. items returns the first table entry that names the selector,
 * selectorNames flattens all names in table order, and fill finds each named box under a root
 * widget and repopulates it, storing each entry's code as item data.
 */
#include "selectorlists.h"

#include "devicetypes.h"
#include "periodcodes.h"
#include "settingchoices.h"
#include "uilog.h"

#include <QComboBox>
#include <QWidget>

#include <functional>

namespace {

using namespace SettingChoices;

struct SelectorList
{
    QStringList selectors;
    std::function<SelectorItems(uint8_t model)> items;
};

// A list every model gets.
std::function<SelectorItems(uint8_t)> always(SelectorItems (*list)())
{
    // Adapts a list function that takes no model to the model-taking signature, ignoring the
    // model.
    return [list](uint8_t) { return list(); };
}

const QList<SelectorList>& lists()
{
    // The table is built once, on first use. If a name appeared in two entries, items would use
    // the earlier one.
    static const QList<SelectorList> all = {
        {{"CollectionPeriodBox", "TransmissionPeriodBox"}, periodSelectorItems},
        {{"colWhenOut"}, always(standardPeriodSelectorItems)},
        {{"TimeZoneBox"}, always(timeZones)},
        {{"hallFieldDetected", "hallFieldLoss"}, always(hallActions)},
        {{"InterfaceSpeedBox"},
         [](uint8_t model) {
             // RXC and RXE get the slow speeds ahead of the common speeds; every other model gets
             // only the common list.
             return (model == RXC || model == RXE ? slowSpeeds() : SelectorItems()) + speeds();
         }},
        {{"InterfaceDataBitsBox", "modbusDataBits"}, always(dataBits)},
        {{"InterfaceStopBitsBox", "modbusStopBits"}, always(stopBits)},
        {{"InterfaceParityBox"}, [](uint8_t) { return parities(false); }},
        {{"modbusParity"}, [](uint8_t) { return parities(true); }},
        {{"AnswerTimeoutBox"}, [](uint8_t) { return answerTimeouts(false); }},
        {{"modbusAnswerTimeout"}, [](uint8_t) { return answerTimeouts(true); }},
        {{"InterfaceTypeBox"}, always(interfaceTypes)},
        {{"IpProtocolBox"},
         [](uint8_t model) { return ipProtocols(model == RXA_R2 || model == RXB_R2); }},
        {{"NetworkTimeoutBox"}, always(networkTimeouts)},
        {{"modbusSpeed"}, always(speeds)},
        {{"modbusSensorType"}, always(modbusSensorTypes)},
        {{"operationModeComboBox"}, always(operationModes)},
        {{"gsmPriorityMode"}, always(modemPriorities)},
    };
    return all;
}

} // namespace

SelectorItems SelectorLists::items(const QString& selector, uint8_t model)
{
    for (const SelectorList& list : lists()) {
        if (list.selectors.contains(selector))
            return list.items(model);
    }
    // An unknown selector yields an empty list.
    return {};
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
        // A missing box is logged and skipped, so one absent name does not stop the other boxes
        // from filling.
        if (!combo) {
            qCWarning(lcUi) << "selectors: no combo box" << name;
            continue;
        }
        // Clearing first keeps entries from a previous model out of the box; each item's data is
        // the stored setting code.
        combo->clear();
        for (const SelectorItem& item : items(name, model))
            combo->addItem(item.text, item.code);
    }
}
