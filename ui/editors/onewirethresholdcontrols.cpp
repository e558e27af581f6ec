/*
 * Creates the four controls of one threshold row, lays them out, and moves record bytes between
 * them and setting `oneWireThresholds`. load() and settingControls() both find the record through
 * recordBytes(), which refuses numbers outside 0..9. store() writes through the same controls that
 * settingControls() returns, so reading and writing share one byte map. applyModeTexts() must fill
 * the selector before load() can find a stored mode.
 */
#include "onewirethresholdcontrols.h"

#include "codedcombo.h"
#include "settingchoices.h"
#include "settingregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

namespace {

// Byte offsets inside a 4-byte record. Max is stored before Min, although Min is shown first.
constexpr int kRecordSize = 4;
constexpr int kMaxByte = 0;
constexpr int kMinByte = 1;
constexpr int kDiffByte = 2;
constexpr int kModeByte = 3;
constexpr int kLowest = -55;
constexpr int kHighest = 125;

// Record 3 starts at byte 12. A number outside 0..9 gives null, and every caller then stops.
uint8_t* recordBytes(int record)
{
    if (record < 0 || record >= OneWireThresholdControls::kRecordCount)
        return nullptr;
    return settingField(SettingId::oneWireThresholds) + record * kRecordSize;
}

QSpinBox* makeSpinBox(QWidget* parent, const QString& name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range -55..125 fits in a signed byte.
    spin->setRange(kLowest, kHighest);
    return spin;
}

} // namespace

void OneWireThresholdControls::create(QWidget* parent, const QString& nameSuffix)
{
    min = makeSpinBox(parent, "oneWireMin" + nameSuffix);
    max = makeSpinBox(parent, "oneWireMax" + nameSuffix);
    diff = makeSpinBox(parent, "oneWireDiff" + nameSuffix);
    mode = new QComboBox(parent);
    mode->setObjectName("oneWireMode" + nameSuffix);
}

void OneWireThresholdControls::addToGrid(QGridLayout* grid, int row, int column) const
{
    grid->addWidget(min, row, column);
    grid->addWidget(max, row, column + 1);
    grid->addWidget(diff, row, column + 2);
    grid->addWidget(mode, row, column + 3);
}

void OneWireThresholdControls::applyModeTexts() const
{
    setCodedItems(mode, SettingChoices::oneWireModes());
}

void OneWireThresholdControls::load(int record) const
{
    const uint8_t* bytes = recordBytes(record);
    if (!bytes)
        return;
    // Bytes are read as signed, so 0xF6 loads as -10.
    min->setValue(int8_t(bytes[kMinByte]));
    max->setValue(int8_t(bytes[kMaxByte]));
    diff->setValue(int8_t(bytes[kDiffByte]));
    const int item = mode->findData(bytes[kModeByte]);
    // A mode with no listed item selects the first item.
    mode->setCurrentIndex(item < 0 ? 0 : item);
}

void OneWireThresholdControls::store(int record) const
{
    for (const SettingControl& control : settingControls(record))
        control.store();
}

QList<SettingControl> OneWireThresholdControls::settingControls(int record) const
{
    if (!recordBytes(record))
        return {};
    // Record 3's Min maps to byte 13. The value is stored as a signed byte, so -10 becomes 0xF6.
    // The record address is looked up again each time a store runs.
    auto temperature = [record](QSpinBox* spin, int byte) {
        return SettingControl{
            spin,
            {SettingId::oneWireThresholds, record * kRecordSize + byte, 1, 0xFF, true},
            [spin, record, byte] { recordBytes(record)[byte] = uint8_t(int8_t(spin->value())); }};
    };
    const QComboBox* selector = mode;
    return {temperature(max, kMaxByte),
            temperature(min, kMinByte),
            temperature(diff, kDiffByte),
            {mode,
             {SettingId::oneWireThresholds, record * kRecordSize + kModeByte, 1},
             [selector, record] {
                 uint8_t& byte = recordBytes(record)[kModeByte];
                 byte = uint8_t(currentCode(selector, byte));
             }}};
}

void OneWireThresholdControls::updateState(bool allOff) const
{
    // With no current code, the row counts as ThresholdOff. Mode 1 enables Min and Max, mode 2
    // enables only Diff, and mode 0 enables neither.
    const int current = currentCode(mode, ThresholdOff);
    mode->setEnabled(!allOff);
    min->setEnabled(!allOff && current == Threshold);
    max->setEnabled(!allOff && current == Threshold);
    diff->setEnabled(!allOff && current == Differential);
}
