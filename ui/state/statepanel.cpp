/*
 * Keeps the device state pages in step with the settings image. The constructor looks up every
 * widget it paints by object name under root and caches the pointers in the widgets hash, missing
 * ones as null. All later painting goes through that hash, so a missing widget is warned about
 * once and then skipped. UpdateStateWidgets paints labels from the tables and a few dedicated
 * painters. A StateLoaded signal records the read time and clears the stale state, and a
 * disconnect greys the values and shows the stale notices with that time.
 */
#include "statepanel.h"

#include "deviceexchanger.h"
#include "devicetypes.h"
#include "mainwindowtr.h"
#include "settingsimage.h"
#include "stateformatter.h"
#include "statelog.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <iterator>

namespace {

using namespace StateFormatter;

using StateText = QString (*)(const SettingsImage&);

// Pairs an object name with the function that formats its text from the settings image; the
// captureless lambdas below convert to the StateText pointer.
struct TextRow
{
    const char* widget;
    StateText text;
};

// Labels that always show one state value, in the order the panel paints them.
const TextRow kTextRows[] = {
    {"FirmwareVerLabel", [](const SettingsImage& s) { return fieldText(s.firmwareVersion); }},
    {"ModemFmwLabel", [](const SettingsImage& s) { return fieldText(s.modemFirmware); }},
    {"ImeiLabel", [](const SettingsImage& s) { return fieldText(s.imei); }},
    {"IccSimLabel", [](const SettingsImage& s) { return fieldText(s.iccid); }},
    {"ImsiSimLabel", [](const SettingsImage& s) { return fieldText(s.imsi); }},
    {"DeviceTimeLabel", [](const SettingsImage& s) { return deviceTimeText(s.deviceTime); }},
    {"BbRecordsLabel", [](const SettingsImage& s) { return QString::number(s.bbRecordCount); }},
    {"uidLabel", [](const SettingsImage& s) { return uidText(s); }},
    {"ConnectionTimeLabel",
     [](const SettingsImage& s) { return connectionTimeText(s.connectionTime); }},
    {"modemModelLabel", [](const SettingsImage& s) { return fieldText(s.modemModel); }},
    {"SqLabel", [](const SettingsImage& s) { return signalQualityText(s.signalQuality); }},
    {"RsrqLabel", [](const SettingsImage& s) { return tenthsText(fieldText(s.rsrq)); }},
    {"RsrpLabel", [](const SettingsImage& s) { return tenthsText(fieldText(s.rsrp)); }},
    {"RssiLabel", [](const SettingsImage& s) { return tenthsText(fieldText(s.rssi)); }},
    {"SnrLabel", [](const SettingsImage& s) { return fieldText(s.snr); }},
    {"MccLabel", [](const SettingsImage& s) { return fieldText(s.mcc); }},
    {"MncLabel", [](const SettingsImage& s) { return fieldText(s.mnc); }},
    {"TacLabel", [](const SettingsImage& s) { return fieldText(s.tac); }},
    {"CidLabel", [](const SettingsImage& s) { return fieldText(s.cid); }},
    {"BandLabel", [](const SettingsImage& s) { return QString::number(s.band); }},
    {"LocalIpLabel", [](const SettingsImage& s) { return fieldText(s.localIp); }},
    {"Input1PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount1); }},
    {"Input2PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount2); }},
    {"Input3PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount3); }},
    {"Input4PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount4); }},
    {"Input5PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount5); }},
    {"Input6PulseCntLabel", [](const SettingsImage& s) { return QString::number(s.pulseCount6); }},
    {"TemperatureLabel", [](const SettingsImage& s) { return QString::number(s.temperature); }},
    {"HallStateLabel", [](const SettingsImage& s) { return QString::number(s.hallState); }},
    {"BatteryLevelLabel", [](const SettingsImage& s) { return QString::number(s.batteryLevel); }},
    {"BatteryVoltageLabel",
     [](const SettingsImage& s) { return QString::number(s.batteryVoltage); }},
    {"powerVoltage", [](const SettingsImage& s) { return QString::number(s.batteryVoltage); }},
    {"WarrantyPacketsLabel",
     [](const SettingsImage& s) { return QString::number(s.devicePacketCount); }},
    {"CurrentLoopLabel", [](const SettingsImage& s) { return currentLoopText(s.currentLoop); }},
    {"bbCountLabel", [](const SettingsImage& s) { return QString::number(s.bbRecordCount); }},
    {"adc1Label", [](const SettingsImage& s) { return voltsText(s.adc1); }},
    {"rxbAdc", [](const SettingsImage& s) { return voltsText(s.adc1); }},
    {"adc2Label", [](const SettingsImage& s) { return voltsText(s.adc2); }},
    {"readingsLabel",
     [](const SettingsImage& s) {
         // The reading depends on the diameter code, so an unknown code shows 0.0000 here while
         // the diameter label keeps its old text.
         return meterReadingText(s.meterPulseCount, s.meterDiameterCode);
     }},
    {"hardwareVersion", [](const SettingsImage& s) { return QString::number(s.hardwareVersion); }},
    {"wmxSerialNumber",
     [](const SettingsImage& s) { return QString::number(s.meterSerialNumber); }},
    {"wmxOperTime", [](const SettingsImage& s) { return operatingTimeText(s.modemOperatingTime); }},
    {"wmxDeviceMode", [](const SettingsImage& s) { return workModeText(s.meterWorkMode); }},
    {"wmxVerifDate", [](const SettingsImage& s) { return inspectionDateText(s); }},
};

// One resistance channel: insulation value and status, signal-wire status and value.
struct ResistanceChannel
{
    const char* insulationValue;
    const char* insulationStatus;
    const char* wireStatus;
    const char* wireValue;
    uint16_t (*insulation)(const SettingsImage&);
    uint8_t (*wire)(const SettingsImage&);
};

// Two channels, A and B, each naming its labels in the order insulation value, insulation status,
// wire status, wire value; only the status labels receive badge colours.
const ResistanceChannel kResistanceChannels[] = {
    {"Input1ResistLabel", "ra1Label", "ra2Label", "Input2ResistLabel",
     [](const SettingsImage& s) -> uint16_t { return s.insulationA; },
     [](const SettingsImage& s) -> uint8_t { return s.signalWireA; }},
    {"Input3ResistLabel", "rb1Label", "rb2Label", "Input4ResistLabel",
     [](const SettingsImage& s) -> uint16_t { return s.insulationB; },
     [](const SettingsImage& s) -> uint8_t { return s.signalWireB; }},
};

// Widgets painted outside the tables; the model selector is the only cached widget that stays
// enabled when values go stale.
const char kModelSelector[] = "DeviceModel";
const char kModelLabel[] = "DevModelLabel";
const char kSignalPicture[] = "signalQualityLabel";
const char kConnectionText[] = "connectionStateTxt";
const char kConnectionPicture[] = "connectionStateImg";
const char kOutput8V[] = "output8VLabel";
const char kDiameter[] = "diameterLabel";
constexpr int kTemperaturePositions = 10;

// Positions are zero-based but the names are one-based: position 0 is Temperature1 and position 9
// is Temperature10.
QString temperatureLabel(int position)
{
    return QStringLiteral("Temperature%1").arg(position + 1);
}

// Models whose ModBus page shows the extended Modbus table.
const QList<uint8_t> kExtendedModbusModels = {RXC_GSM, RXC_R2, RXE, RXC};

} // namespace

// now defaults to the system clock in seconds since the epoch. Widgets are looked up only here, so
// a widget added under root later is never painted.
StatePanel::StatePanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent)
    : QObject(parent), root(root), exchanger(exchanger), now(&QDateTime::currentSecsSinceEpoch)
{
    for (const TextRow& row : kTextRows)
        findWidget(QLatin1String(row.widget));
    for (const ResistanceChannel& channel : kResistanceChannels) {
        for (const char* name : {channel.insulationValue, channel.insulationStatus,
                                 channel.wireStatus, channel.wireValue})
            findWidget(QLatin1String(name));
    }
    for (const char* name : {kModelSelector, kModelLabel, kSignalPicture, kConnectionText,
                             kConnectionPicture, kOutput8V, kDiameter})
        findWidget(QLatin1String(name));
    for (int position = 0; position < kTemperaturePositions; ++position)
        findWidget(temperatureLabel(position));
    // Reads and disconnects only change the stale state; the values themselves are painted by
    // UpdateStateWidgets.
    connect(exchanger, &DeviceExchanger::StateLoaded, this, &StatePanel::stateRead);
    connect(exchanger, &DeviceExchanger::DeviceDisconnected, this, &StatePanel::deviceGone);
}

void StatePanel::setStaleNotices(const QList<QLabel*>& notices)
{
    // Reapplying the current state gives the new notices the right text and visibility at once,
    // rather than on the next read or disconnect.
    staleNotices = notices;
    setStale(stale);
}

void StatePanel::stateRead()
{
    lastRead = now();
    setStale(false);
}

void StatePanel::deviceGone()
{
    // Nothing was read yet: the pages show dashes, not old values.
    if (lastRead >= 0)
        setStale(true);
}

void StatePanel::setStale(bool values)
{
    stale = values;
    // Every cached widget except the model selector follows the stale state; null entries for
    // missing widgets are skipped.
    for (auto it = widgets.cbegin(); it != widgets.cend(); ++it) {
        if (it.value() && it.key() != QLatin1String(kModelSelector))
            it.value()->setEnabled(!stale);
    }
    // The ModBus read-data fields are kept outside the hash, so they are greyed separately here.
    for (QLineEdit* field : modbusReadData) {
        if (field)
            field->setEnabled(!stale);
    }
    // retranslate sets both the notice text and its visibility, so it has to run after every
    // change of stale.
    retranslate();
}

void StatePanel::retranslate()
{
    // lastRead is formatted in local time, unlike the device time labels, which use UTC.
    const QString when =
        QDateTime::fromSecsSinceEpoch(lastRead).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    const QString text =
        MainWindowTr::tr("The device is not connected. The values below were read at %1.")
            .arg(when);
    for (QLabel* notice : staleNotices) {
        notice->setText(text);
        notice->setVisible(stale);
    }
}

void StatePanel::setModbusReadDataFields(const QList<QLineEdit*>& fields)
{
    // Only stored: the fields are filled on the next UpdateStateWidgets and follow the next
    // setStale.
    modbusReadData = fields;
}

void StatePanel::setClock(std::function<qint64()> clock)
{
    // This clock feeds both lastRead and the clock-drift check, so replacing it affects both.
    now = std::move(clock);
}

void StatePanel::findWidget(const QString& name)
{
    QWidget* widget = root->findChild<QWidget*>(name);
    if (!widget)
        qCWarning(lcState) << "State widget missing:" << name;
    // A missing widget is stored as null, so every later lookup of this name yields null and
    // painting it does nothing.
    widgets.insert(name, widget);
}

void StatePanel::setText(const QString& name, const QString& text) const
{
    // Names not in the hash also yield null. Labels and line edits take the text; any other widget
    // type is left unchanged.
    QWidget* widget = widgets.value(name);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
}

void StatePanel::setIcon(const QString& name, const QString& icon) const
{
    auto* label = qobject_cast<QLabel*>(widgets.value(name));
    if (!label)
        return;
    // A path that loads no image gives a null pixmap, which blanks the label.
    label->setPixmap(QPixmap(icon));
    // Kept beside the picture so the source of what is shown can be read back.
    label->setProperty("iconPath", icon);
}

void StatePanel::setBadgeColour(const QString& name, BadgeColour colour) const
{
    QWidget* widget = widgets.value(name);
    const QString sheet = badgeStyleSheet(colour);
    // A new style sheet re-polishes the label; the poll mostly repeats the same colour.
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void StatePanel::UpdateStateWidgets()
{
    // The model label then shows the information name for the model code held in the selector's
    // current item data; without a selector, the label keeps its text.
    qCDebug(lcState) << "Device state received";

    // The information name, not the selector's: "Tarn RX-A v2", "Kelda Tarn WMX".
    if (auto* selector = qobject_cast<QComboBox*>(widgets.value(QLatin1String(kModelSelector))))
        setText(QLatin1String(kModelLabel),
                deviceInfoName(uint8_t(selector->currentData().toInt())));
    // Text rows are painted in table order; a row whose widget is missing costs only its
    // formatting.
    for (const TextRow& row : kTextRows)
        setText(QLatin1String(row.widget), row.text(settingsImage));
    // Runs on every update, so while the device clock stays off by more than the tolerance and the
    // device is connected, each update asks again for the time to be set.
    correctClock();
    setIcon(QLatin1String(kSignalPicture), signalIcon(fieldText(settingsImage.rsrp)));
    paintConnectionState();
    paintOneWire();
    // An 8 V output code other than 0 or 1 leaves the previous text.
    if (const std::optional<QString> output = output8VText(settingsImage.output8V))
        setText(QLatin1String(kOutput8V), *output);
    paintResistances();
    paintMeter();
    paintModbusReadData();
    // Only the models in kExtendedModbusModels, matched against currentDeviceType, announce new
    // extended Modbus values.
    if (kExtendedModbusModels.contains(currentDeviceType))
        emit extendedModbusValuesChanged();

    qCDebug(lcState).noquote() << "sensors:" << sensorOrderText(settingsImage);
}

void StatePanel::correctClock()
{
    if (needsClockCorrection(settingsImage.deviceTime, now(), exchanger->isConnected()))
        exchanger->SetDevTime();
}

void StatePanel::paintConnectionState()
{
    const std::optional<ConnectionStateView> state = connectionState(settingsImage.connectionState);
    // A code outside the table leaves both the text and the picture as they were.
    if (!state)
        return;
    setText(QLatin1String(kConnectionText), state->text);
    setIcon(QLatin1String(kConnectionPicture), state->icon);
}

void StatePanel::paintOneWire()
{
    for (int position = 0; position < kTemperaturePositions; ++position)
        setText(temperatureLabel(position), oneWirePositionText(settingsImage, position));
    // Emitted on every paint, whether or not any temperature changed.
    emit oneWireValuesChanged();
}

void StatePanel::paintResistances()
{
    for (const ResistanceChannel& channel : kResistanceChannels) {
        // Values are read through the channel's accessors, so both channels share this painting
        // code.
        const Badge insulation = insulationBadge(channel.insulation(settingsImage));
        const Badge wire = wireBadge(channel.wire(settingsImage));
        setText(QLatin1String(channel.insulationValue), insulation.value);
        setText(QLatin1String(channel.insulationStatus), insulation.status);
        setText(QLatin1String(channel.wireValue), wire.value);
        setText(QLatin1String(channel.wireStatus), wire.status);
        // Only the status labels are coloured, and setBadgeColour skips a style sheet that is
        // already in place.
        setBadgeColour(QLatin1String(channel.insulationStatus), insulation.colour);
        setBadgeColour(QLatin1String(channel.wireStatus), wire.colour);
    }
}

void StatePanel::paintMeter()
{
    // An unknown diameter code keeps the previous text.
    if (const std::optional<QString> diameter = diameterText(settingsImage.meterDiameterCode))
        setText(QLatin1String(kDiameter), *diameter);
}

void StatePanel::paintModbusReadData()
{
    // Painting stops at the shorter of the field list and param1054, so extra fields keep their
    // text and extra values are not shown.
    const int rows = qMin(modbusReadData.size(), int(std::size(settingsImage.param1054)));
    for (int row = 0; row < rows; ++row) {
        // Null entries in the field list are skipped.
        if (modbusReadData.at(row))
            modbusReadData.at(row)->setText(modbusReadDataText(settingsImage.param1054[row]));
    }
}
