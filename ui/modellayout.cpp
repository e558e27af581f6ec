/*
 * Shows, hides, enables and sets ranges on the form's widgets, found by object name, to suit a
 * device model. `apply` first resets the form to a baseline: the shown, hidden and enabled lists,
 * and a QoS maximum of 2. It then walks the row table in order and applies every row that lists
 * the model, gathering `Extras` for the caller to act on. The Device button's text is set last,
 * and then the commands in `kAlwaysHidden` are hidden. `restoredPage` maps a saved page to one the
 * model offers. `missingWidgets` reports which names in these tables have no widget under the
 * root.
 */
#include "modellayout.h"

#include "devicetypes.h"
#include "uilog.h"

#include <QAbstractButton>
#include <QSpinBox>
#include <QWidget>

namespace {

// A spin box, by object name, and the range `apply` gives it for the row's models.
struct SpinRange
{
    const char* name;
    int minimum;
    int maximum;
};

// One table entry. The fields have defaults, so a row given by braces may leave out its trailing
// fields.
struct LayoutRow
{
    QList<uint8_t> models;
    QStringList shown = {};
    QStringList hidden = {};
    // -1 leaves `extras.inputs` as it was; otherwise the last matching row's value wins.
    int inputs = -1;
    // -1 keeps the QoS maximum already set, either the baseline or an earlier row's value.
    int qosMaximum = -1;
    QList<SpinRange> ranges = {};
    // OR-ed into the extras, so one matching row with true is enough.
    bool refreshOperationMode = false;
};

// This must come before `kBaselineShown`, which copies it. Namespace-scope objects in one file are
// initialised in the order they are defined.
const QString kBand1 = ModelLayout::bandSwitchName(1);

// Every relayout starts from here.
const QStringList kBaselineShown = {"OneWireSettingsButton",
                                    "DeviceButton",
                                    "itfSelectSetting",
                                    "OneWireGroupBox",
                                    "batteryStates",
                                    "hallSensor",
                                    "AddbbDataButton",
                                    "temperatureWidget",
                                    "hallSettings",
                                    kBand1,
                                    "settingsVMQTTGroup",
                                    "modbusUse8V",
                                    "label_72",
                                    "modbusWarmUp",
                                    "RXM_BandConfigWidget",
                                    "dnsSettingsGroup",
                                    "RegisterButton"};

// These are hidden at every relayout; each model's rows show again the ones it has.
const QStringList kBaselineHidden = {"ModBusSettingsButton",
                                     "pulseCounts12",
                                     "pulseCounts34",
                                     "pulseCounts56",
                                     "Uspd4States",
                                     "Uspd2Settings",
                                     "Uspd2Settings2",
                                     "Uspd3States",
                                     "powerStates",
                                     "commandsGroupBox",
                                     "keldaGroup",
                                     "deviceCom",
                                     "modbusSettings",
                                     "rxmStates",
                                     "resistanceControl",
                                     "extSensorGroup",
                                     "rxcSet",
                                     "wmxStatesWidget",
                                     "hardwareVersionWidget",
                                     "resetBlockButton",
                                     "Activate8vCheckBox",
                                     "priorityModeWdg",
                                     "serverTxScheduleGroup",
                                     "serverCollectScheduleGroup",
                                     "transmissionPeriodWidget",
                                     "colPeriodWidget",
                                     "colWhenOutWdg",
                                     "bolidSettingsGroup",
                                     "inputsSettingsGroup"};

// `apply` only ever enables these and never disables them, so any widget here that was disabled is
// enabled again at each relayout.
const QStringList kBaselineEnabled = {"colPeriodWidget",  "transmissionPeriodWidget",
                                      "timeZoneWidget",   "topicNameLabel",
                                      "clientNameLabel",  "MQTTTopicName",
                                      "MQTTClientName",   "authGroup",
                                      "sesTimeoutWidget", "Uspd2Settings",
                                      "mqttQosSettings"};

// The `_R2` rows lower this to 1.
constexpr int kBaselineQosMaximum = 2;

// Commands whose device functions are not offered: hidden last, whatever the model.
const QStringList kAlwaysHidden = {"calModeBtn", "resetDataBtn", "resetBlockButton"};

// Appended to the `shown` lists of the family rows.
const QStringList kBothSchedules = {"serverTxScheduleGroup", "serverCollectScheduleGroup"};

// Rows apply in order; a model may match several rows (a family row, then its variant's row).
const QList<LayoutRow>& layoutRows()
{
    // Built once, on the first call. For RXC_R2, three rows match. The RXC row shows its widgets,
    // hides batteryStates and sets inputs 2 and refreshOperationMode. The RXC_GSM/RXC_R2 row shows
    // priorityModeWdg and hides band 1. The RXC_R2 row hides dnsSettingsGroup and sets the QoS
    // maximum to 1. A later row's `hidden` overrides an earlier row's `shown`.
    static const QList<LayoutRow> rows = {
        {{RXA, RXA_R2},
         QStringList{"pulseCounts12", "pulseCounts34", "pulseCounts56", "Uspd2Settings2",
                     "inputsSettingsGroup"} +
             kBothSchedules,
         {"OneWireGroupBox", "OneWireSettingsButton"},
         6},
        {{RXA_R2}, {"priorityModeWdg"}, {kBand1, "dnsSettingsGroup"}, -1, 1},
        {{RXB, RXB_R2},
         QStringList{"Uspd3States", "extSensorGroup", "pulseCounts12", "Uspd2Settings2",
                     "editOneWireSensors", "inputsSettingsGroup"} +
             kBothSchedules,
         {},
         2,
         -1,
         {{"startupTime", 1, 60}}},
        {{RXB_R2}, {"priorityModeWdg"}, {kBand1, "dnsSettingsGroup"}, -1, 1},
        {{RXC, RXC_GSM, RXC_R2},
         QStringList{"Uspd2Settings", "Uspd2Settings2", "Activate8vCheckBox", "powerStates",
                     "rxcSet", "ModBusSettingsButton", "pulseCounts12", "inputsSettingsGroup"} +
             kBothSchedules,
         {"batteryStates"},
         2,
         -1,
         {},
         true},
        {{RXC_GSM, RXC_R2}, {"priorityModeWdg"}, {kBand1}},
        {{RXC_R2}, {}, {"dnsSettingsGroup"}, -1, 1},
        {{RXD},
         QStringList{"resistanceControl", "Uspd4States", "Uspd2Settings2", "pulseCounts12",
                     "inputsSettingsGroup"} +
             kBothSchedules,
         {"extSensorGroup"},
         2,
         -1,
         {{"startupTime_2", 0, 60}}},
        {{RXE},
         QStringList{"rxmStates", "pulseCounts12", "Uspd2Settings2", "Uspd2Settings",
                     "ModBusSettingsButton", "editOneWireSensors", "addAllSesorsButton",
                     "addOneSesorsButton", "settingsVMQTTGroup", "inputsSettingsGroup"} +
             kBothSchedules,
         {"hallSensor", "hallSettings", "itfSelectSetting", "modbusUse8V", "label_72",
          "modbusWarmUp"},
         2},
        {{WQ},
         {"commandsGroupBox", "keldaGroup", "deviceCom", "wmxStatesWidget", "hardwareVersionWidget",
          "transmissionPeriodWidget", "colPeriodWidget"},
         {"hallSettings", "hallSensor", "OneWireGroupBox", "settingsVMQTTGroup"}},
    };
    return rows;
}

// Returns nullptr and logs a warning when `root` has no widget of that name.
QWidget* widget(QWidget* root, const QString& name)
{
    QWidget* w = root->findChild<QWidget*>(name);
    if (!w)
        qCWarning(lcUi) << "layout: no widget" << name;
    return w;
}

// Names with no widget are logged by `widget` and skipped.
void setVisible(QWidget* root, const QStringList& names, bool visible)
{
    for (const QString& name : names) {
        if (QWidget* w = widget(root, name))
            w->setVisible(visible);
    }
}

// Does nothing, and gives no warning, when the QoS spin box is absent.
void setQosMaximum(QWidget* root, int maximum)
{
    if (auto* qos = root->findChild<QSpinBox*>(QStringLiteral("qosSpinBox")))
        qos->setMaximum(maximum);
}

} // namespace

// For example, band 3 gives "band3CheckBox".
QString ModelLayout::bandSwitchName(int band)
{
    return QStringLiteral("band%1CheckBox").arg(band);
}

// The order is needed: baseline, then rows in table order, then the always-hidden commands.
// Without the baseline, widgets shown for the previous model would stay visible.
ModelLayout::Extras ModelLayout::apply(QWidget* root, uint8_t model)
{
    setVisible(root, kBaselineShown, true);
    setVisible(root, kBaselineHidden, false);
    for (const QString& name : kBaselineEnabled) {
        if (QWidget* w = widget(root, name))
            w->setEnabled(true);
    }
    setQosMaximum(root, kBaselineQosMaximum);

    Extras extras;
    for (const LayoutRow& row : layoutRows()) {
        if (!row.models.contains(model))
            continue;
        setVisible(root, row.shown, true);
        setVisible(root, row.hidden, false);
        if (row.inputs >= 0)
            extras.inputs = row.inputs;
        if (row.qosMaximum >= 0)
            setQosMaximum(root, row.qosMaximum);
        for (const SpinRange& range : row.ranges) {
            if (auto* spin = root->findChild<QSpinBox*>(QLatin1String(range.name)))
                spin->setRange(range.minimum, range.maximum);
        }
        // This can only be turned on here, never off.
        extras.refreshOperationMode |= row.refreshOperationMode;
    }

    if (auto* deviceButton = root->findChild<QAbstractButton*>(QStringLiteral("DeviceButton")))
        deviceButton->setText(deviceInfoName(model));
    // Done after the rows, so no row's `shown` list can bring these commands back.
    setVisible(root, kAlwaysHidden, false);
    return extras;
}

// Pages 2 and 3 are kept only when the model is exactly RXC; any other model falls back to page 1.
// For example, page 3 with RXB gives 1, page 3 with RXC stays 3, and page 0 always stays 0.
int ModelLayout::restoredPage(int page, uint8_t model)
{
    constexpr int settingsPage = 1;
    constexpr int modbusPage = 2;
    constexpr int oneWirePage = 3;
    if (model != RXC && (page == modbusPage || page == oneWirePage))
        return settingsPage;
    return page;
}

// Covers every name in the lists and rows, including the spin-range names. It uses `findChild`
// directly, so it logs nothing.
QStringList ModelLayout::missingWidgets(QWidget* root)
{
    QStringList names = kBaselineShown + kBaselineHidden + kBaselineEnabled + kAlwaysHidden;
    for (const LayoutRow& row : layoutRows()) {
        names += row.shown;
        names += row.hidden;
        for (const SpinRange& range : row.ranges)
            names += QLatin1String(range.name);
    }
    // Names repeat across lists and rows (pulseCounts12 is in several rows), so this makes each
    // missing name appear once.
    names.removeDuplicates();
    QStringList missing;
    for (const QString& name : names) {
        if (!root->findChild<QWidget*>(name))
            missing += name;
    }
    return missing;
}
