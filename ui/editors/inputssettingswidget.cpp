/*
 * Builds a grid with one row per input under two header rows and a pulse diagram. It moves each
 * input's mode, guard edge, pulse filter and pulse alarm thresholds between the editors and four
 * settings per input. Each row's enabled cells follow its mode and alarm switches through
 * updateRowState, and setInputCount hides the rows beyond the model's input count. loadSettings
 * decodes the packed filter and alarm fields into the editors, and settingControls pairs every
 * editor with the bytes it writes back. Texts, selector items, accessible names and the diagram
 * size are redone on every language change.
 */
#include "inputssettingswidget.h"

#include "codedcombo.h"
#include "periodcodes.h"
#include "settingchoices.h"
#include "settingregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QtEndian>

#include <climits>

namespace {

// Settings of one input, by setting ID.
struct InputSettingIds
{
    SettingId::Id mode;
    SettingId::Id guardEdge;
    SettingId::Id filter;
    SettingId::Id alarm;
};

using namespace SettingId;
// Indexed by input; the order here decides which settings each grid row edits.
constexpr InputSettingIds kInputSettings[InputsSettingsWidget::kInputCount] = {
    {inputMode1, guardMode1, pulseFilter1, pulseAlarm1},
    {inputMode2, guardMode2, pulseFilter2, pulseAlarm2},
    {inputMode3, guardMode3, pulseFilter3, pulseAlarm3},
    {inputMode4, guardMode4, pulseFilter4, pulseAlarm4},
    {inputMode5, guardMode5, pulseFilter5, pulseAlarm5},
    {inputMode6, guardMode6, pulseFilter6, pulseAlarm6},
};

// The input mode code that makes an input a pulse counter; this widget treats any other code as
// guard mode.
constexpr int kPulseMode = 1;

// Pulse alarm field (11 bytes): flags, more-than period and count, less-than period and count.
constexpr int kAlarmFlags = 0;
// Counts are 32-bit values with the low byte first, at bytes 2 to 5 and 7 to 10; each period is a
// single code byte.
constexpr int kMorePeriod = 1;
constexpr int kMoreCount = 2;
constexpr int kLessPeriod = 6;
constexpr int kLessCount = 7;
constexpr uint8_t kMoreOnBit = 0x01;
constexpr uint8_t kLessOnBit = 0x02;

// Pulse filter field (4 bytes): minimum pulse, then minimum pause, in ms.
constexpr int kFilterPulse = 0;
// Both values are 16-bit with the low byte first, at bytes 0-1 and 2-3.
constexpr int kFilterPause = 2;

// Grid columns of an input row.
enum Column
{
    // Columns must stay in the order in which InputRow::widgets returns its widgets, since
    // buildRow uses the list index as the grid column.
    LabelColumn,
    ModeColumn,
    GuardEdgeColumn,
    PulseColumn,
    PauseColumn,
    MoreOnColumn,
    MoreCountColumn,
    MorePeriodColumn,
    LessOnColumn,
    LessCountColumn,
    LessPeriodColumn,
    ColumnCount
};

constexpr int kHeaderRows = 2;

// These make helpers only create the editor with its object name (and, for the spin box, its
// range); the callers lay them out.
QSpinBox* makeSpinBox(QWidget* parent, const QString& name, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

QComboBox* makeCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name)
{
    auto* check = new QCheckBox(parent);
    check->setObjectName(name);
    return check;
}

// QSpinBox holds an int, so a stored 32-bit count above INT_MAX is shown as INT_MAX, e.g.
// 4294967295 becomes 2147483647.
int countForSpinBox(uint32_t stored)
{
    return int(qMin<uint32_t>(stored, INT_MAX));
}

} // namespace

QList<QWidget*> InputsSettingsWidget::InputRow::widgets() const
{
    // Same order as the Column enum; buildRow and setInputCount both rely on it.
    return {label,     mode,       guardEdge, pulse,     pause,     moreOn,
            moreCount, morePeriod, lessOn,    lessCount, lessPeriod};
}

InputsSettingsWidget::InputsSettingsWidget(QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_picture(new QLabel(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    buildHeader();
    for (int input = 0; input < kInputCount; ++input)
        buildRow(input);
    // Spare room goes right of and below the rows, never between them.
    m_grid->setColumnStretch(ColumnCount, 1);
    m_grid->setRowStretch(kHeaderRows + kInputCount, 1);
    // Items must exist before updateRowState reads each mode; a selector with no item counts as
    // code 0.
    retranslate();
    for (int input = 0; input < kInputCount; ++input)
        updateRowState(input);
}

QLabel* InputsSettingsWidget::addHeader(const char* text, int row, int column, int rowSpan,
                                        int columnSpan, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    m_grid->addWidget(label, row, column, rowSpan, columnSpan, alignment);
    m_headers.append({label, text});
    return label;
}

void InputsSettingsWidget::buildHeader()
{
    const Qt::Alignment bottom = Qt::AlignHCenter | Qt::AlignBottom;
    // The headers that span both rows are the ones with no sub-heading beneath them.
    addHeader(QT_TR_NOOP("Input mode:"), 0, ModeColumn, kHeaderRows, 1, bottom)
        ->setObjectName("inputsModeHeader");
    addHeader(QT_TR_NOOP("Alarm on \n(guard mode):"), 0, GuardEdgeColumn, kHeaderRows, 1, bottom)
        ->setObjectName("inputsGuardHeader");
    // The filter and pulse headers are kept because the diagram height is derived from them.
    m_filterHeader = addHeader(QT_TR_NOOP("Pulse filtering\n(minimum duration, ms):"), 0,
                               PulseColumn, 1, 2, bottom);
    m_filterHeader->setObjectName("inputsFilterHeader");
    m_pulseHeader = addHeader(QT_TR_NOOP("pulse"), 1, PulseColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("pause"), 1, PauseColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("Alarm tresholds:"), 0, MoreOnColumn, 1, 6, bottom)
        ->setObjectName("inputsAlarmHeader");
    addHeader(QT_TR_NOOP("More\nthan:"), 1, MoreOnColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("pulse count"), 1, MoreCountColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("over a period"), 1, MorePeriodColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("Less\nthan:"), 1, LessOnColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("pulse count"), 1, LessCountColumn, 1, 1, bottom);
    addHeader(QT_TR_NOOP("over a period"), 1, LessPeriodColumn, 1, 1, bottom);

    // The pulse diagram explains the filter columns; it comes from the application's resources.
    m_picture->setObjectName("inputsPulsePicture");
    m_picture->setAlignment(Qt::AlignCenter);
    m_grid->addWidget(m_picture, 0, LabelColumn, kHeaderRows, 1, Qt::AlignCenter);
}

void InputsSettingsWidget::buildRow(int input)
{
    // Object names end with the 1-based input number, e.g. inputPulse3.
    const QString n = QString::number(input + 1);
    InputRow row;
    row.label = new QLabel(this);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.label->setObjectName("inputLabel" + n);
    row.mode = makeCombo(this, "inputMode" + n);
    row.guardEdge = makeCombo(this, "inputGuard" + n);
    // Filter durations accept 2 to 65535 ms, matching their 16-bit storage; counts go up to
    // INT_MAX.
    row.pulse = makeSpinBox(this, "inputPulse" + n, 2, 65535);
    row.pause = makeSpinBox(this, "inputPause" + n, 2, 65535);
    row.moreOn = makeCheckBox(this, "inputMoreOn" + n);
    row.moreCount = makeSpinBox(this, "inputMoreCount" + n, 0, INT_MAX);
    row.morePeriod = makeCombo(this, "inputMorePeriod" + n);
    row.lessOn = makeCheckBox(this, "inputLessOn" + n);
    row.lessCount = makeSpinBox(this, "inputLessCount" + n, 0, INT_MAX);
    row.lessPeriod = makeCombo(this, "inputLessPeriod" + n);

    const int gridRow = kHeaderRows + input;
    const QList<QWidget*> widgets = row.widgets();
    for (int column = 0; column < widgets.size(); ++column) {
        // Only the two alarm switches are centred in their cells.
        const bool checkBox = column == MoreOnColumn || column == LessOnColumn;
        m_grid->addWidget(widgets.at(column), gridRow, column,
                          checkBox ? Qt::AlignCenter : Qt::Alignment());
    }

    // The row's enabled state changes with its mode and both alarm switches; counts and periods do
    // not affect it.
    auto update = [this, input] { updateRowState(input); };
    connect(row.mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, update);
    connect(row.moreOn, &QCheckBox::stateChanged, this, update);
    connect(row.lessOn, &QCheckBox::stateChanged, this, update);
    m_rows.append(row);
}

void InputsSettingsWidget::retranslate()
{
    for (const auto& header : qAsConst(m_headers))
        header.first->setText(tr(header.second));
    const SelectorItems modes = SettingChoices::inputModes();
    const SelectorItems conditions = SettingChoices::guardConditions();
    const SelectorItems periods = standardPeriodSelectorItems();
    for (int input = 0; input < m_rows.size(); ++input) {
        const InputRow& row = m_rows.at(input);
        row.label->setText(tr("Input %1:").arg(input + 1));
        // The cells sit under column headers: each name says the input and the column.
        const QString prefix = tr("Input %1").arg(input + 1) + QStringLiteral(", ");
        // Each column text is marked for translation and translated below with tr.
        const std::pair<QWidget*, const char*> cells[] = {
            {row.mode, QT_TR_NOOP("input mode")},
            {row.guardEdge, QT_TR_NOOP("alarm on (guard mode)")},
            {row.pulse, QT_TR_NOOP("minimum pulse, ms")},
            {row.pause, QT_TR_NOOP("minimum pause, ms")},
            {row.moreOn, QT_TR_NOOP("alarm on more pulses")},
            {row.moreCount, QT_TR_NOOP("more than, pulse count")},
            {row.morePeriod, QT_TR_NOOP("more than, over a period")},
            {row.lessOn, QT_TR_NOOP("alarm on fewer pulses")},
            {row.lessCount, QT_TR_NOOP("less than, pulse count")},
            {row.lessPeriod, QT_TR_NOOP("less than, over a period")}};
        for (const auto& [cell, column] : cells)
            cell->setAccessibleName(prefix + tr(column));
        // Selector items are applied again while their codes are kept, so the choices survive a
        // language switch.
        setCodedItems(row.mode, modes);
        setCodedItems(row.guardEdge, conditions);
        setCodedItems(row.morePeriod, periods);
        setCodedItems(row.lessPeriod, periods);
    }

    // Scaled to the two header rows, whose height follows the translated texts.
    const QPixmap picture(":/icons/pulse_img.png");
    // Without the resource the diagram label is hidden; the texts above are already updated.
    if (picture.isNull()) {
        m_picture->hide();
        return;
    }
    // qMax stops a negative spacing from shrinking the picture.
    const int height = m_filterHeader->sizeHint().height() + m_pulseHeader->sizeHint().height() +
                       qMax(0, m_grid->verticalSpacing());
    // Smooth scaling keeps the diagram readable at the computed height.
    m_picture->setPixmap(picture.scaledToHeight(height, Qt::SmoothTransformation));
}

void InputsSettingsWidget::updateRowState(int input)
{
    const InputRow& row = m_rows.at(input);
    // A mode with no current item counts as code 0, and so as guard mode.
    const bool pulse = currentCode(row.mode, 0) == kPulseMode;
    row.guardEdge->setEnabled(!pulse);
    for (QWidget* widget : {static_cast<QWidget*>(row.pulse), static_cast<QWidget*>(row.pause),
                            static_cast<QWidget*>(row.moreOn), static_cast<QWidget*>(row.lessOn)})
        widget->setEnabled(pulse);
    // Thresholds follow their own switch; in guard mode the switches are off anyway on store.
    const bool moreOn = pulse && row.moreOn->isChecked();
    const bool lessOn = pulse && row.lessOn->isChecked();
    row.moreCount->setEnabled(moreOn);
    row.morePeriod->setEnabled(moreOn);
    row.lessCount->setEnabled(lessOn);
    row.lessPeriod->setEnabled(lessOn);
}

void InputsSettingsWidget::setInputCount(int n)
{
    // E.g. a model with three inputs shows rows 1 to 3 and hides the rest; values outside
    // 0..kInputCount are clamped.
    m_inputCount = qBound(0, n, int(kInputCount));
    for (int input = 0; input < m_rows.size(); ++input) {
        for (QWidget* widget : m_rows.at(input).widgets())
            widget->setVisible(input < m_inputCount);
    }
}

void InputsSettingsWidget::loadSettings()
{
    for (int input = 0; input < m_rows.size(); ++input) {
        const InputRow& row = m_rows.at(input);
        const InputSettingIds& ids = kInputSettings[input];
        // Pointers into this input's stored filter and alarm fields.
        const uint8_t* filter = settingField(ids.filter);
        const uint8_t* alarm = settingField(ids.alarm);

        // The mode and guard edge settings are one byte each; a code with no matching item leaves
        // the selector empty.
        selectByCode(row.mode, *settingField(ids.mode));
        selectByCode(row.guardEdge, *settingField(ids.guardEdge));
        row.pulse->setValue(qFromLittleEndian<quint16>(filter + kFilterPulse));
        row.pause->setValue(qFromLittleEndian<quint16>(filter + kFilterPause));
        // Bit 0x01 of the flags byte switches the more-than alarm, and 0x02 the less-than alarm.
        row.moreOn->setChecked(alarm[kAlarmFlags] & kMoreOnBit);
        row.lessOn->setChecked(alarm[kAlarmFlags] & kLessOnBit);
        row.moreCount->setValue(countForSpinBox(qFromLittleEndian<quint32>(alarm + kMoreCount)));
        row.lessCount->setValue(countForSpinBox(qFromLittleEndian<quint32>(alarm + kLessCount)));
        selectByCode(row.morePeriod, alarm[kMorePeriod]);
        selectByCode(row.lessPeriod, alarm[kLessPeriod]);
        // Called directly because setting an unchanged value emits no signal to update the row.
        updateRowState(input);
    }
}

void InputsSettingsWidget::storeSettings()
{
    // Stores every editor, in the order settingControls lists them.
    for (const SettingControl& control : settingControls())
        control.store();
}

QList<SettingControl> InputsSettingsWidget::settingControls() const
{
    QList<SettingControl> controls;
    // Each input adds ten controls, one for every editor except the label.
    for (int input = 0; input < m_rows.size(); ++input) {
        const InputRow& row = m_rows.at(input);
        const InputSettingIds ids = kInputSettings[input];
        // A single-byte selector: while it has no current item, the stored code is kept.
        auto code = [](QComboBox* combo, SettingId::Id id, int offset) {
            return SettingControl{combo, {id, offset, 1}, [combo, id, offset] {
                                      uint8_t& byte = settingField(id)[offset];
                                      byte = uint8_t(currentCode(combo, byte));
                                  }};
        };
        // Width 2 writes a 16-bit value and any other width a 32-bit one, both with the low byte
        // first.
        auto number = [](QSpinBox* spin, SettingId::Id id, int offset, int width) {
            return SettingControl{spin, {id, offset, width}, [spin, id, offset, width] {
                                      uint8_t* bytes = settingField(id) + offset;
                                      const quint32 value = quint32(spin->value());
                                      if (width == 2)
                                          qToLittleEndian<quint16>(quint16(value), bytes);
                                      else
                                          qToLittleEndian<quint32>(value, bytes);
                                  }};
        };
        // row is captured by reference only to read the mode pointer now; the returned store
        // action holds copies.
        auto alarmSwitch = [&row, ids](QCheckBox* check, uint8_t bit) {
            const QComboBox* mode = row.mode;
            return SettingControl{check, {ids.alarm, kAlarmFlags, 1, bit}, [check, mode, ids, bit] {
                                      // The mode comes from the selector, or from the stored mode
                                      // byte while the selector has no item.
                                      const int current =
                                          currentCode(mode, *settingField(ids.mode));
                                      uint8_t& flags = settingField(ids.alarm)[kAlarmFlags];
                                      // A switch's bit is set only for a pulse-mode input with the
                                      // box checked; e.g. flags 0x03 on an input switched to guard
                                      // mode become 0x00 once both switches store.
                                      const bool on = current == kPulseMode && check->isChecked();
                                      flags = uint8_t(on ? flags | bit : flags & ~bit);
                                  }};
        };
        SettingControl mode = code(row.mode, ids.mode, 0);
        // The alarm switches depend on the mode, so they are listed as stored along with it.
        mode.alsoStores = {row.moreOn, row.lessOn};
        controls += mode;
        controls += code(row.guardEdge, ids.guardEdge, 0);
        // Pulse and pause share the filter setting, at offsets 0 and 2.
        controls += number(row.pulse, ids.filter, kFilterPulse, 2);
        controls += number(row.pause, ids.filter, kFilterPause, 2);
        controls += alarmSwitch(row.moreOn, kMoreOnBit);
        controls += number(row.moreCount, ids.alarm, kMoreCount, 4);
        controls += code(row.morePeriod, ids.alarm, kMorePeriod);
        controls += alarmSwitch(row.lessOn, kLessOnBit);
        controls += number(row.lessCount, ids.alarm, kLessCount, 4);
        controls += code(row.lessPeriod, ids.alarm, kLessPeriod);
    }
    return controls;
}

void InputsSettingsWidget::changeEvent(QEvent* event)
{
    // Texts are rebuilt before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
