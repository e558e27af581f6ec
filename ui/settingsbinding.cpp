/*
 * Binds the editor's widgets to fields of the settings data through the kRows table, in both
 * directions. attach() finds each row's widget by object name and records a SettingControl for it
 * in `bound`, wiring the widget's change signal to controlChanged(); composite editors register
 * their own load hook and controls through addEditor(). load() fills the widgets row by row in
 * table order, then checkShown() flags the controls that cannot show the stored value as keeping
 * it, and refreshMarks() marks each control against the device's settings. store() writes every
 * applicable control that is not keeping a value back, and controlChanged() stores a single user
 * edit along with its followers, while `busy` keeps widget signals raised during loading and
 * storing from counting as edits.
 */
#include "settingsbinding.h"

#include "codedcombo.h"
#include "devicetypes.h"
#include "editormarks.h"
#include "hexdecedit.h"
#include "rxmmodbusdevicewidget.h"
#include "settingconversions.h"
#include "settingdisplay.h"
#include "settingsimage.h"
#include "uilog.h"
#include "utf8lengthvalidator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

using Conversion = SettingsBinding::Conversion;
using Scope = SettingsBinding::Scope;
using Row = SettingsBinding::Row;
using EditorMarks::Mark;

// Row arg for a Number row whose field is read as signed; loadRow compares the arg against it, so
// any other arg value reads the field as unsigned.
constexpr int kSigned = 1;
// Multiple rows show the stored count times this step: a stored 3 shows 15 minutes, and 17 typed
// in stores 17 / 5 = 3.
constexpr int kOneWireMinuteStep = 5;
// Upper limit for the DecimalText slave ID: a typed 300 is stored as 255.
constexpr uint8_t kMaxSlaveId = 255;
// Bytes per entry in the poll table: entry 2 starts at byte 8, with its function byte at 8 and its
// address bytes at 10 and 11.
constexpr int kPollEntrySize = 4;
// Bytes per DNS address; the two Dns rows use byte offsets 0 and 4 of the same field.
constexpr int kDnsAddressSize = 4;
// Dynamic property that markBound sets on text line edits, true while the text does not fit its
// field.
const char kOverlongProperty[] = "overlong";

// Widget <-> setting table. Each block is one step of loading; the comments name the step.
const QVector<Row> kRows = {
    // clang-format off
    // Network, Hall sensor, bands, periods, time zone, APN and both MQTT servers, RS interface.
    {"NetworkTimeoutBox", SettingId::netRegTimeout, Conversion::Number},
    {"hallFieldDetected", SettingId::hallActions, Conversion::Bits, 0x03},
    {"hallFieldLoss", SettingId::hallActions, Conversion::Bits, 0x0C},
    {"band1CheckBox", SettingId::bandMask, Conversion::Bits, 0x01},
    {"band3CheckBox", SettingId::bandMask, Conversion::Bits, 0x02},
    {"band5CheckBox", SettingId::bandMask, Conversion::Bits, 0x04},
    {"band8CheckBox", SettingId::bandMask, Conversion::Bits, 0x08},
    {"band20CheckBox", SettingId::bandMask, Conversion::Bits, 0x10},
    {"band28CheckBox", SettingId::bandMask, Conversion::Bits, 0x20},
    {"TransmissionPeriodBox", SettingId::transmitPeriod, Conversion::Number},
    {"CollectionPeriodBox", SettingId::collectPeriod, Conversion::Number},
    {"TimeZoneBox", SettingId::timeZone, Conversion::Number, kSigned},
    {"IpProtocolBox", SettingId::ipProtocol, Conversion::Number},
    {"ApnTextBox", SettingId::apn, Conversion::Text},
    {"UsernameTextBox", SettingId::apnUser, Conversion::Text},
    {"PasswordTextBox", SettingId::apnPassword, Conversion::Text},
    {"MQTTBrockerIp", SettingId::mqttServer, Conversion::Text},
    {"MQTTBrockerPort", SettingId::mqttPort, Conversion::PortText},
    {"MQTTTopicName", SettingId::mqttTopic, Conversion::Text},
    {"MQTTClientName", SettingId::mqttClientName, Conversion::Text},
    {"mqttUsername", SettingId::mqttUser, Conversion::Text},
    {"mqttPassword", SettingId::mqttPassword, Conversion::Text},
    {"settingsMqttIp", SettingId::settingsMqttServer, Conversion::Text},
    {"settingsMqttPort", SettingId::settingsMqttPort, Conversion::PortText},
    {"settingsMqttTopic", SettingId::settingsMqttTopic, Conversion::Text},
    {"settingsMqttUser", SettingId::settingsMqttUser, Conversion::Text},
    {"settingsMqttPassword", SettingId::settingsMqttPassword, Conversion::Text},
    {"settingsTopicEnable", SettingId::mqttFlags, Conversion::Bits, 0x10},
    {"Activate8vCheckBox", SettingId::output8vEnable, Conversion::CheckedIsOne},
    {"InterfaceSpeedBox", SettingId::rsSpeed, Conversion::Number},
    {"InterfaceDataBitsBox", SettingId::rsDataBits, Conversion::Number},
    {"InterfaceParityBox", SettingId::rsParity, Conversion::Number},
    {"InterfaceStopBitsBox", SettingId::rsStopBits, Conversion::Number},
    {"AnswerTimeoutBox", SettingId::rsAnswerTimeout, Conversion::Number},
    {"InterfaceTypeBox", SettingId::rsInterfaceType, Conversion::Number},

    // The Settings-page Modbus group.
    {"modbusSlaveId", SettingId::modbusSlaveId, Conversion::DecimalText, 0, Scope::SettingsPageModbus},
    {"modbusRow1", SettingId::modbusPolls, Conversion::PollEntry, 0, Scope::SettingsPageModbus},
    {"modbusRow2", SettingId::modbusPolls, Conversion::PollEntry, 1, Scope::SettingsPageModbus},
    {"modbusRow3", SettingId::modbusPolls, Conversion::PollEntry, 2, Scope::SettingsPageModbus},
    {"modbusRow4", SettingId::modbusPolls, Conversion::PollEntry, 3, Scope::SettingsPageModbus},
    {"modbusRow5", SettingId::modbusPolls, Conversion::PollEntry, 4, Scope::SettingsPageModbus},
    {"modbusRow6", SettingId::modbusPolls, Conversion::PollEntry, 5, Scope::SettingsPageModbus},
    {"modbusRow7", SettingId::modbusPolls, Conversion::PollEntry, 6, Scope::SettingsPageModbus},
    {"modbusRow8", SettingId::modbusPolls, Conversion::PollEntry, 7, Scope::SettingsPageModbus},
    {"modbusRow9", SettingId::modbusPolls, Conversion::PollEntry, 8, Scope::SettingsPageModbus},
    {"modbusRow10", SettingId::modbusPolls, Conversion::PollEntry, 9, Scope::SettingsPageModbus},
    {"modbusSpeed", SettingId::modbusSpeed, Conversion::Number, 0, Scope::SettingsPageModbus},
    {"modbusDataBits", SettingId::modbusDataBits, Conversion::Number, 0, Scope::SettingsPageModbus},
    {"modbusParity", SettingId::modbusParity, Conversion::Number, 0, Scope::SettingsPageModbus},
    {"modbusStopBits", SettingId::modbusStopBits, Conversion::Number, 0, Scope::SettingsPageModbus},
    {"modbusAnswerTimeout", SettingId::modbusAnswerTimeout, Conversion::Number, 0, Scope::SettingsPageModbus},
    {"modbusSensorType", SettingId::modbusSensorType, Conversion::Number, 0, Scope::SettingsPageModbus},

    // Current loop, warm-up, resistance, transparent channel, MQTT flags.
    {"sendDataThreshold", SettingId::currentLoopFlags, Conversion::Bits, 0x01},
    {"startupTime", SettingId::warmUpTime, Conversion::Number, 0, Scope::WarmUp},
    {"startupTime_2", SettingId::warmUpTime, Conversion::Number, 0, Scope::WarmUpRxd},
    {"currentLowThresholdDoubleSpinBox", SettingId::currentLow, Conversion::Hundredths},
    {"currentHighThresholdDoubleSpinBox", SettingId::currentHigh, Conversion::Hundredths},
    {"rThresholdA", SettingId::insulationThresholdA, Conversion::Number},
    {"rThresholdB", SettingId::insulationThresholdB, Conversion::Number},
    {"awCheckBox", SettingId::resistanceFlags, Conversion::Bits, 0x01},
    {"aiCheckBox", SettingId::resistanceFlags, Conversion::Bits, 0x02},
    {"bwCheckBox", SettingId::resistanceFlags, Conversion::Bits, 0x04},
    {"biCheckBox", SettingId::resistanceFlags, Conversion::Bits, 0x08},
    {"sesTimeoutSpinBox", SettingId::sessionTimeout, Conversion::SwitchedValue, 0, Scope::Always, "sesTimeoutCheckBox"},
    {"operationModeComboBox", SettingId::operationMode, Conversion::Number},
    {"retainCheckBox", SettingId::mqttFlags, Conversion::Bits, 0x04},
    {"netStatCheckBox", SettingId::mqttFlags, Conversion::Bits, 0x08},
    {"qosSpinBox", SettingId::mqttFlags, Conversion::Bits, 0x03},

    // The ModBus page and Bolid. The Bolid switch comes first: switching it off hands the
    // remembered Modbus state back, which must not overwrite the state being loaded.
    {"bolidEnable", SettingId::bolidEnable, Conversion::Number, 0, Scope::ModbusPage},
    {"bolidAddress", SettingId::bolidAddress, Conversion::Number, 0, Scope::ModbusPage},
    {"bolidPollingPeriod", SettingId::bolidPollPeriod, Conversion::Number, 0, Scope::ModbusPage},
    {"bolidAlarmLevel", SettingId::bolidAlarmLevel, Conversion::Number, 0, Scope::ModbusPage},
    {"extModbusSlaveId", SettingId::modbusSlaveId, Conversion::Number, 0, Scope::ModbusPage},
    {"extModbusEnable", SettingId::extModbusFlags, Conversion::Bits, 0x01, Scope::ModbusPage},
    {"modbusUse8V", SettingId::extModbusFlags, Conversion::Bits, 0x02, Scope::ModbusPage},
    {"modbusWarmUp", SettingId::modbusWarmUp, Conversion::Number, 0, Scope::ModbusPage},
    {"extendedModbus", SettingId::modbusPolls, Conversion::Editor, 0, Scope::ModbusPage},

    // Modem priority, inputs, 1-Wire, schedules, DNS switch and the last MQTT flags.
    {"gsmPriorityMode", SettingId::modemPriority, Conversion::Number},
    {"colWhenOut", SettingId::collectPeriodOutOfThreshold, Conversion::Number},
    {"inputs", 0, Conversion::Editor},
    {"oneWireThresholds", SettingId::oneWireThresholds, Conversion::Editor},
    {"ext1WireEnable", SettingId::oneWireFlags, Conversion::Bits, 0x01},
    {"oneWirePeriod", SettingId::oneWirePollPeriod, Conversion::Multiple, kOneWireMinuteStep},
    {"schedules", 0, Conversion::Editor},
    {"dnsGroupBox", SettingId::mqttFlags, Conversion::Bits, 0x20},
    {"ackSettingChange", SettingId::mqttFlags, Conversion::Bits, 0x40},
    {"updateTimeFromOp", SettingId::mqttFlags, Conversion::Bits, 0x80},

    // The polling period is usable only while a sensor has a threshold rule.
    {"oneWirePolling", SettingId::oneWireThresholds, Conversion::Editor},

    // Settings subscription, DNS addresses, resistance control and current loop switches.
    {"mqttSubscribePeriod", SettingId::settingsSubscribePeriod, Conversion::Number},
    {"mainDnsEdit", SettingId::dnsServers, Conversion::Dns, 0},
    {"altDnsEdit", SettingId::dnsServers, Conversion::Dns, 4},
    {"enableResistanceControl", SettingId::resistanceFlags, Conversion::Bits, 0x10},
    {"enableCLoop", SettingId::currentLoopFlags, Conversion::Bits, 0x02},
    // clang-format on
};

// Rows name their settings through SettingId, so every ID here has a field.
uint8_t* field(uint16_t id)
{
    return findSetting(id)->field();
}

// Width of the setting's field in bytes; it decides how readNumber and writeNumber read and write
// the value.
int fieldWidth(uint16_t id)
{
    return findSetting(id)->width;
}

// Reads the field as little-endian. Widths 1 and 2 honour isSigned; any other width is read as
// four unsigned bytes and cast to int. Example: a one-byte 0xFE reads as -2 when signed and as 254
// when not.
int readNumber(uint16_t id, bool isSigned)
{
    const uint8_t* bytes = field(id);
    switch (fieldWidth(id)) {
    case 1:
        return isSigned ? int(int8_t(bytes[0])) : bytes[0];
    case 2:
        return isSigned ? int(qFromLittleEndian<qint16>(bytes)) : qFromLittleEndian<quint16>(bytes);
    default:
        return int(qFromLittleEndian<quint32>(bytes));
    }
}

// Writes the low fieldWidth bytes of value, least significant first, dropping the higher bytes:
// 300 (0x12C) in a one-byte field becomes 0x2C, and -2 becomes 0xFE.
void writeNumber(uint16_t id, int value)
{
    uint8_t* bytes = field(id);
    for (int i = 0; i < fieldWidth(id); ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}

// Only the first byte of the field is looked at; the masked bits are shifted down to start at bit
// 0. Example: mask 0x0C on byte 0x0B gives 0x08 >> 2 = 2.
int readBits(uint16_t id, int mask)
{
    return (field(id)[0] & mask) >> qCountTrailingZeroBits(uint32_t(mask));
}

// Clears the mask's bits, then shifts value up to the mask and cuts off whatever falls outside it.
// Example: mask 0x0C with value 5 gives 0x14 & 0x0C = 0x04.
void writeBits(uint16_t id, int mask, int value)
{
    uint8_t& byte = field(id)[0];
    byte = uint8_t((byte & ~mask) | ((value << qCountTrailingZeroBits(uint32_t(mask))) & mask));
}

// The number a selector, spin box or switch holds; nothing for a selector without a current
// item, so a stored code the list does not offer is kept.
std::optional<int> widgetNumber(const QWidget* widget)
{
    // currentData() is invalid when the selector has no current item or that item carries no data.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        const QVariant data = combo->currentData();
        return data.isValid() ? std::optional<int>(data.toInt()) : std::nullopt;
    }
    if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
        return spin->value();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isChecked() ? 1 : 0;
    // QGroupBox is not a QAbstractButton, so a checkable group needs its own case.
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->isChecked() ? 1 : 0;
    // Line edits and double spin boxes yield nothing here, so callers that depend on this number
    // leave the field untouched.
    return std::nullopt;
}

// Widgets of any other kind are passed over without any effect; a selector is moved to the item
// whose code matches the value.
void setWidgetNumber(QWidget* widget, int value)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        selectByCode(combo, value);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setChecked(value != 0);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setChecked(value != 0);
}

// Calls `changed` whenever the control's value changes, whoever changed it.
void connectChanges(QWidget* widget, QObject* receiver, std::function<void()> changed)
{
    // The first matching type wins, so HexDecEdit is tried before the general kinds.
    // currentIndexChanged and valueChanged are overloaded signals and need QOverload to pick the
    // int or double form.
    if (auto* hexDec = qobject_cast<HexDecEdit*>(widget))
        QObject::connect(hexDec, &HexDecEdit::changed, receiver, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), receiver,
                         changed);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QObject::connect(edit, &QLineEdit::textChanged, receiver, changed);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::toggled, receiver, changed);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        QObject::connect(group, &QGroupBox::toggled, receiver, changed);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), receiver, changed);
    else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget))
        QObject::connect(doubleSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), receiver,
                         changed);
    else
        qCWarning(lcUi) << "settings control without a change signal:" << widget->objectName();
}

// The image is viewed as raw bytes; a setting's offset indexes into this view.
const uint8_t* imageBytes(const SettingsImage& image)
{
    return reinterpret_cast<const uint8_t*>(&image);
}

// Cuts the setting's whole field out of the image and then lets the part pick its own bytes from
// it.
QByteArray partBytes(const SettingsImage& image, const SettingPart& part)
{
    const SettingInfo* setting = findSetting(part.id);
    return part.bytesOf(imageBytes(image) + setting->offset, setting->width);
}

// Length 0 counts as the whole width here, so a part with default offset, mask and length stands
// for the entire field.
bool wholeField(const SettingPart& part)
{
    return part.offset == 0 && part.mask == 0xFF &&
           (part.length == 0 || part.length == findSetting(part.id)->width);
}

// The part's value in `image` for people: the setting's display form when the part is the whole
// field, otherwise the number its bits hold.
QString partText(const SettingsImage& image, const SettingPart& part)
{
    const SettingInfo* setting = findSetting(part.id);
    const QByteArray bytes = partBytes(image, part);
    if (wholeField(part))
        return SettingDisplay::text(*setting, bytes);
    // Builds the value little-endian, starting from the last byte: bytes {0x34, 0x12} give 0x1234.
    // A masked part is then shifted down; an unmasked signed part is sign-extended, so a one-byte
    // 0xFE becomes 254 - 256 = -2.
    qint64 value = 0;
    for (int i = bytes.size() - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes.at(i));
    if (part.mask != 0xFF)
        value >>= qCountTrailingZeroBits(uint32_t(part.mask));
    else if (part.isSigned && !bytes.isEmpty() && (bytes.back() & 0x80))
        value -= qint64(1) << (8 * bytes.size());
    return QString::number(value);
}

// Linear search over the table by widget name; returns nullptr for a name the table does not list.
const Row* rowNamed(const QString& name)
{
    for (const Row& row : kRows) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

} // namespace

SettingsBinding::SettingsBinding(QObject* parent) : QObject(parent) {}

const QVector<SettingsBinding::Row>& SettingsBinding::rows()
{
    return kRows;
}

// Only ModbusPage rows depend on the model; every other scope loads for every model, including the
// rows that stores() turns off.
bool SettingsBinding::loads(Scope scope, uint8_t model)
{
    return scope != Scope::ModbusPage || DeviceLists::isIn(DeviceLists::modbusPage, model);
}

// Splits paired controls for one setting so that exactly one of each pair writes: the slave ID
// comes from modbusSlaveId or from extModbusSlaveId depending on whether the model is in the
// Modbus-page list, and the warm-up time comes from startupTime or startupTime_2 depending on
// whether the model is RXD.
bool SettingsBinding::stores(Scope scope, uint8_t model)
{
    switch (scope) {
    case Scope::Always:
        return true;
    case Scope::SettingsPageModbus:
        return !DeviceLists::isIn(DeviceLists::modbusPage, model);
    case Scope::ModbusPage:
        return DeviceLists::isIn(DeviceLists::modbusPage, model);
    case Scope::WarmUp:
        return model != RXD;
    case Scope::WarmUpRxd:
        return model == RXD;
    }
    // Reached only for a scope value outside the enumeration.
    return false;
}

// Rebuilds the name-to-widget map and returns the names it could not find under root. Editor rows
// are skipped here because their controls come in through addEditor(). A name that is already in
// the map is not searched for again.
QStringList SettingsBinding::attach(QWidget* root)
{
    QStringList missing;
    widgets.clear();
    for (const Row& row : kRows) {
        if (row.conversion == Conversion::Editor)
            continue;
        for (const char* name : {row.name, row.partner}) {
            if (!name || widgets.contains(QLatin1String(name)))
                continue;
            QWidget* found = root->findChild<QWidget*>(QLatin1String(name));
            if (!found) {
                qCWarning(lcUi) << "settings editor not found:" << name;
                missing += QLatin1String(name);
                continue;
            }
            widgets.insert(QLatin1String(name), found);
        }
        // Null when the row's own widget was not found; its partner may still have been found, but
        // the row is then left unbound.
        QWidget* w = widget(row.name);
        if (!w)
            continue;
        // Limits typing to fieldWidth - 1 UTF-8 bytes, the same limit that markBound's overlong
        // text quotes to the user.
        if (row.conversion == Conversion::Text) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setValidator(new Utf8LengthValidator(fieldWidth(row.id) - 1, edit));
        }
        // A poll row gets no control of its own; instead the entry's function selector is bound to
        // one byte at entry * 4 and its address edit to two bytes at entry * 4 + 2. Example:
        // modbusRow3 (arg 2) maps to byte 8 and to bytes 10 and 11.
        if (row.conversion == Conversion::PollEntry) {
            auto* poll = qobject_cast<RXMModbusDeviceWidget*>(w);
            const int entry = row.arg;
            const int at = entry * kPollEntrySize;
            bind({poll->functionSelector(),
                  {row.id, at, 1},
                  [poll, entry] { poll->storeFunction(entry); }},
                 row.scope);
            bind({poll->addressEdit(),
                  {row.id, at + 2, 2},
                  [poll, entry] { poll->storeAddress(entry); }},
                 row.scope);
            continue;
        }
        // The partner is bound with the same row and the same main widget, so an edit in either
        // one runs storeRow(row, w), which reads both widgets.
        bind(controlFor(row, w, row.name), row.scope);
        if (row.partner && widget(row.partner))
            bind(controlFor(row, w, row.partner), row.scope);
    }
    return missing;
}

// Only Bits rows get a mask and only Dns rows get an offset and a four-byte length; every other
// conversion keeps the part's defaults. The store closure copies the row and always uses the row's
// main widget, even for a partner control.
SettingControl SettingsBinding::controlFor(const Row& row, QWidget* w, const char* widgetName)
{
    SettingControl control;
    control.widget = widget(widgetName);
    control.part.id = row.id;
    if (row.conversion == Conversion::Bits)
        control.part.mask = uint8_t(row.arg);
    if (row.conversion == Conversion::Dns) {
        control.part.offset = row.arg;
        control.part.length = kDnsAddressSize;
    }
    control.store = [this, row, w] { storeRow(row, w); };
    return control;
}

// The name must be a kRows row (this is asserted), because the editor's controls take that row's
// scope.
void SettingsBinding::addEditor(const QString& name, std::function<void()> load,
                                const QList<SettingControl>& controls)
{
    editors.insert(name, {std::move(load)});
    const Row* row = rowNamed(name);
    Q_ASSERT(row);
    for (const SettingControl& control : controls)
        bind(control, row->scope);
}

// The connection captures the control's position in `bound`, so entries must never be removed or
// reordered while these connections exist.
void SettingsBinding::bind(const SettingControl& control, Scope scope)
{
    const int index = bound.size();
    bound.append({control, scope});
    connectChanges(control.widget, this, [this, index] { controlChanged(index); });
}

// Null for names that attach() did not find, or before attach() has run.
QWidget* SettingsBinding::widget(const char* name) const
{
    return widgets.value(QLatin1String(name));
}

// Returns the first bound entry whose widget is w, or -1 if there is none.
int SettingsBinding::indexOf(const QWidget* w) const
{
    for (int i = 0; i < bound.size(); ++i) {
        if (bound.at(i).control.widget == w)
            return i;
    }
    return -1;
}

// A control counts only when its scope both loads and stores for the current model.
bool SettingsBinding::storedFor(const Bound& b) const
{
    return loads(b.scope, model) && stores(b.scope, model);
}

// The model is recorded first because storedFor() reads it. busy stays true until the function
// returns, so widget signals raised while filling the widgets do not run controlChanged(). Table
// order matters, as the Bolid comment in kRows explains.
void SettingsBinding::load(uint8_t model_)
{
    model = model_;
    const QScopedValueRollback<bool> own(busy, true);
    for (const Row& row : kRows) {
        if (!loads(row.scope, model))
            continue;
        if (row.conversion == Conversion::Editor) {
            const auto hooks = editors.constFind(QLatin1String(row.name));
            if (hooks != editors.constEnd())
                hooks->load();
            continue;
        }
        if (QWidget* w = widget(row.name))
            loadRow(row, w);
    }
    // Runs after every widget is filled, because a control's store may read other widgets, such as
    // a switch's partner.
    checkShown();
    refreshMarks();
}

// Each control stores what it shows and the image is put back: where that changed its part, the
// control cannot show the stored value and keeps it.
void SettingsBinding::checkShown()
{
    // Each check snapshots the image, lets the control store what it now shows, compares the
    // control's part, and then restores the snapshot, so the check itself never changes the image.
    // Example: a spin box with range 0 to 100 loaded with 250 shows 100, stores 100, and is
    // therefore flagged as keeping.
    for (Bound& b : bound) {
        b.keeping = false;
        if (!storedFor(b))
            continue;
        // A selector without a current item stores nothing, but it shows nothing either.
        const auto* combo = qobject_cast<const QComboBox*>(b.control.widget);
        const SettingsImage before = settingsImage;
        b.control.store();
        b.keeping = partBytes(before, b.control.part) != partBytes(settingsImage, b.control.part) ||
                    (combo && combo->currentIndex() < 0);
        settingsImage = before;
    }
}

// Controls that are keeping a value are skipped, so a value they cannot show stays in the image
// unchanged.
void SettingsBinding::store(uint8_t model_)
{
    model = model_;
    const QScopedValueRollback<bool> own(busy, true);
    for (const Bound& b : qAsConst(bound)) {
        if (storedFor(b) && !b.keeping)
            b.control.store();
    }
    refreshMarks();
}

// Ignored while loading or storing, when the editsAllowed callback refuses, or when the control
// does not apply to the current model.
void SettingsBinding::controlChanged(int index)
{
    if (busy || (editsAllowed && !editsAllowed()) || !storedFor(bound.at(index)))
        return;
    // Followers listed in alsoStores are stored together with the edited control, but only those
    // that apply to the current model.
    QList<int> edited = {index};
    for (const QWidget* follower : bound.at(index).control.alsoStores) {
        const int i = indexOf(follower);
        if (i >= 0 && storedFor(bound.at(i)))
            edited.append(i);
    }
    {
        const QScopedValueRollback<bool> own(busy, true);
        for (int i : edited) {
            // An edit ends the keeping state: the control's shown value now replaces the stored
            // one.
            bound[i].keeping = false;
            bound.at(i).control.store();
        }
    }
    // Controls sharing a part with the edited ones (a switch and its value) change marks too.
    for (const Bound& b : qAsConst(bound)) {
        for (int i : edited) {
            if (b.control.part.id == bound.at(i).control.part.id) {
                markBound(b);
                break;
            }
        }
    }
    // this-> is needed because the local list named edited hides the signal of the same name.
    emit this->edited();
}

// A null pointer means there is nothing to compare against, so no control is marked as Changed.
void SettingsBinding::setDeviceSettings(const SettingsImage* device_)
{
    device = device_;
    refreshMarks();
}

void SettingsBinding::refreshMarks()
{
    for (const Bound& b : qAsConst(bound))
        markBound(b);
}

// Chooses one mark in priority order: none when the control does not apply or the model does not
// support the setting; Kept for overlong text; Kept for a value the control cannot show; Changed
// when the part differs from the device; none otherwise.
void SettingsBinding::markBound(const Bound& b)
{
    QWidget* w = b.control.widget;
    const SettingPart& part = b.control.part;
    const SettingInfo* setting = findSetting(part.id);
    auto* edit = qobject_cast<QLineEdit*>(w);
    const bool text = edit && setting->kind == SettingKind::Text;
    // Too long: typed beyond what the field holds, or filled by the device to the last byte.
    const bool overlong =
        text && (SettingConversions::utf8Length(edit->text()) >= int(setting->width) ||
                 (b.keeping && qstrnlen(reinterpret_cast<const char*>(setting->field()),
                                        setting->width) == setting->width));
    if (text)
        w->setProperty(kOverlongProperty, overlong);

    if (!storedFor(b) || !setting->isSupportedBy(model)) {
        EditorMarks::setMark(w, Mark::None);
        return;
    }
    if (overlong) {
        EditorMarks::setMark(
            w, Mark::Kept,
            tr("Too long for the device: the field holds %1 bytes of UTF-8 text (a "
               "Cyrillic letter takes two bytes). Only the beginning that fits is stored.")
                .arg(setting->width - 1));
        return;
    }
    if (b.keeping) {
        EditorMarks::setMark(w, Mark::Kept,
                             tr("The device holds %1 here, which this field cannot show (%2). It "
                                "is kept as it is until you change the field.")
                                 .arg(partText(settingsImage, part), keptReason(b)));
        return;
    }
    if (device && partBytes(*device, part) != partBytes(settingsImage, part)) {
        EditorMarks::setMark(w, Mark::Changed,
                             tr("Changed: the device holds %1.").arg(partText(*device, part)));
        return;
    }
    EditorMarks::setMark(w, Mark::None);
}

// Gives the reason by widget type; a double spin box prints its range with its own number of
// decimals.
QString SettingsBinding::keptReason(const Bound& b) const
{
    const QWidget* w = b.control.widget;
    if (qobject_cast<const QComboBox*>(w))
        return tr("the list has no entry for it");
    if (const auto* spin = qobject_cast<const QSpinBox*>(w))
        return tr("it offers %1 to %2").arg(spin->minimum()).arg(spin->maximum());
    if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(w))
        return tr("it offers %1 to %2")
            .arg(spin->minimum(), 0, 'f', spin->decimals())
            .arg(spin->maximum(), 0, 'f', spin->decimals());
    if (qobject_cast<const QLineEdit*>(w))
        return tr("the text is not in UTF-8");
    return tr("the switch cannot show it with the other settings");
}

// Lists only the controls that apply to the current model; controls bound to several parts of the
// same ID each appear.
QList<QWidget*> SettingsBinding::controlsOf(uint16_t id) const
{
    QList<QWidget*> controls;
    for (const Bound& b : bound) {
        if (b.control.part.id == id && storedFor(b))
            controls.append(b.control.widget);
    }
    return controls;
}

// A widget that is not bound never counts as keeping.
bool SettingsBinding::keepsStoredValue(const QWidget* w) const
{
    const int index = indexOf(w);
    return index >= 0 && bound.at(index).keeping;
}

// Example conversions: Hundredths turns 1234 into 12.34; Multiple turns 3 into 15; PortText parses
// the stored text, and text that is not a number gives 0. CheckedIsOne checks the box only for
// exactly 1, so a stored 2 unchecks it and checkShown then flags the box as keeping.
void SettingsBinding::loadRow(const Row& row, QWidget* w)
{
    const uint16_t id = row.id;
    switch (row.conversion) {
    case Conversion::Number:
        setWidgetNumber(w, readNumber(id, row.arg == kSigned));
        break;
    case Conversion::Bits:
        setWidgetNumber(w, readBits(id, row.arg));
        break;
    case Conversion::CheckedIsOne:
        setWidgetNumber(w, readNumber(id, false) == 1);
        break;
    case Conversion::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(SettingConversions::fieldToText(field(id), fieldWidth(id)));
        break;
    case Conversion::PortText:
        setWidgetNumber(w, SettingConversions::fieldToText(field(id), fieldWidth(id)).toInt());
        break;
    case Conversion::Hundredths:
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(w))
            spin->setValue(readNumber(id, false) / 100.0);
        break;
    case Conversion::Multiple:
        setWidgetNumber(w, readNumber(id, false) * row.arg);
        break;
    case Conversion::Dns:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(SettingConversions::bytesToDns(field(id) + row.arg));
        break;
    case Conversion::DecimalText:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(QString::number(readNumber(id, false)));
        break;
    case Conversion::SwitchedValue: {
        // A stored 0 turns the switch off and clears the spin box; any other value turns the
        // switch on and shows that value.
        const int value = readNumber(id, false);
        // The switch's own rule runs first and presets or clears the spin box.
        setWidgetNumber(widget(row.partner), value != 0);
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            if (value != 0)
                spin->setValue(value);
            else
                spin->clear();
        }
        break;
    }
    case Conversion::PollEntry:
        // The poll widget loads the whole entry itself; its two bound controls store its parts.
        if (auto* poll = qobject_cast<RXMModbusDeviceWidget*>(w))
            poll->loadPollEntry(row.arg);
        break;
    case Conversion::Editor:
        break;
    }
}

void SettingsBinding::storeRow(const Row& row, QWidget* w)
{
    const uint16_t id = row.id;
    // Conversions whose widget yields no number leave the field as it is.
    switch (row.conversion) {
    case Conversion::Number:
    case Conversion::CheckedIsOne:
        if (const std::optional<int> value = widgetNumber(w))
            writeNumber(id, *value);
        break;
    case Conversion::Bits:
        if (const std::optional<int> value = widgetNumber(w))
            writeBits(id, row.arg, *value);
        break;
    case Conversion::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const auto text = SettingConversions::textToField(edit->text(), fieldWidth(id));
            std::memcpy(field(id), text.bytes.constData(), size_t(text.bytes.size()));
        }
        break;
    case Conversion::PortText:
        if (const std::optional<int> value = widgetNumber(w)) {
            const auto text =
                SettingConversions::textToField(QString::number(*value), fieldWidth(id));
            std::memcpy(field(id), text.bytes.constData(), size_t(text.bytes.size()));
        }
        break;
    // The hundredths are clamped to 0..0xFFFF before writing, so a negative result is stored as 0
    // and one above 0xFFFF as 0xFFFF.
    case Conversion::Hundredths:
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(w))
            writeNumber(id, qBound(0, SettingConversions::hundredths(spin->value()), 0xFFFF));
        break;
    // Integer division truncates: 17 stores 3, which loads back as 15.
    case Conversion::Multiple:
        if (const std::optional<int> value = widgetNumber(w))
            writeNumber(id, *value / row.arg);
        break;
    case Conversion::Dns:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            SettingConversions::dnsToBytes(edit->text(), field(id) + row.arg);
        break;
    case Conversion::DecimalText:
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The edit is rewritten to the normalised form with signals blocked. The number is
            // then capped at 255; text that does not parse as an unsigned number gives 0.
            const QString normal = SettingConversions::normalisedSlaveId(edit->text());
            if (normal != edit->text()) {
                // The edit shows the stored form; that is no new edit to store.
                const QSignalBlocker blocker(edit);
                edit->setText(normal);
            }
            writeNumber(id, int(qMin<uint>(normal.toUInt(), kMaxSlaveId)));
        }
        break;
    case Conversion::SwitchedValue: {
        // Both widgets must yield a number for anything to be written; with the switch off, 0 is
        // stored whatever the spin box shows.
        const std::optional<int> on = widgetNumber(widget(row.partner));
        const std::optional<int> value = widgetNumber(w);
        if (on && value)
            writeNumber(id, *on ? *value : 0);
        break;
    }
    // Poll entries are stored through their selector and address controls, and editors through the
    // controls they registered.
    case Conversion::PollEntry:
    case Conversion::Editor:
        break;
    }
}
