/*
 * Builds and drives the server schedule editor. compose() fills a ServerScheduleUi inside a group
 * box with a type selector and four pages of check boxes: daily hours, monthly days with a
 * last-day box, weekdays, and five-minute slots of the hour. The monthly and weekly pages also get
 * an hour and random-time row, and a retry row is added on request. The type selector shows only
 * its own page. loadFromImage() decodes the transmit and collect schedule fields into the forms,
 * and storeToImage() writes them back through SettingControl lists that set single bits or bytes.
 * compose() must come first, because every other function uses its widgets.
 */
#include "scheduleeditor.h"

#include "codedcombo.h"
#include "mainwindowtr.h"
#include "settingregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// Grid widths: 24 hours in 8 columns give 3 rows, and 31 days in 11 columns give 3 rows.
constexpr int kHours = 24;
constexpr int kHourColumns = 8;
constexpr int kDays = 31;
constexpr int kDayColumns = 11;
constexpr int kWeekdays = 7;
constexpr int kFiveMinuteSlots = 12;
constexpr int kMaxHour = 23;
// Byte 1 of a schedule record holds the hour (0..23) in its low five bits and the random-time
// switch in its top bit.
constexpr uint8_t kHourBits = 0x1F;
constexpr uint8_t kRandomBit = 0x80;

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

QSpinBox* makeSpin(QWidget* parent, const QString& name, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    return spin;
}

QLabel* makeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// The new grid is returned through the reference so the caller can fill the page. Each page is
// stacked under the previous one in the editor layout.
QWidget* makePage(QWidget* parent, QVBoxLayout* editorLayout, const QString& name,
                  QGridLayout*& grid)
{
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(page);
    return page;
}

// Spare width goes to a last, empty column, so the boxes stay together on the left and rows
// spanning the page do not spread them.
void endBoxColumns(QGridLayout* grid, int boxColumns)
{
    grid->setColumnStretch(boxColumns, 1);
}

// "Uncheck all" while the button is down, "Check all" while it is up.
void retitleCheckAll(QPushButton* button)
{
    button->setText(button->isChecked() ? MainWindowTr::tr("Uncheck all")
                                        : MainWindowTr::tr("Check all"));
}

QPushButton* addCheckAll(QWidget* page, QGridLayout* grid, const QString& name,
                         const QList<QCheckBox*>& boxes)
{
    auto* button = new QPushButton(page);
    button->setObjectName(name);
    button->setCheckable(true);
    // The button takes a new row under the boxes and spans all the columns present so far.
    grid->addWidget(button, grid->rowCount(), 0, 1, grid->columnCount(),
                    Qt::AlignLeft | Qt::AlignTop);
    // Toggling sets every box on the page to the button's state and then retitles the button.
    QObject::connect(button, &QPushButton::toggled, button, [button, boxes](bool checked) {
        for (QCheckBox* box : boxes)
            box->setChecked(checked);
        retitleCheckAll(button);
    });
    return button;
}

// The hour of a monthly or weekly schedule with its random-time switch, on one row of the page.
void addHourRow(QWidget* page, QGridLayout* grid, const QString& prefix, QLabel*& label,
                QSpinBox*& hour, QCheckBox*& random)
{
    label = makeLabel(page, prefix + "HourLabel");
    hour = makeSpin(page, prefix + "Hour", kMaxHour);
    random = makeCheck(page, prefix + "Random");
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(hour);
    row->addSpacing(12);
    row->addWidget(random);
    row->addStretch(1);
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
}

// The editor's own vertical layout: the container's, or one nested in the layout it already has.
QVBoxLayout* editorLayout(QGroupBox* container)
{
    // With no layout yet, the container gets one. Otherwise a holder widget is nested inside, so
    // the container's existing layout is kept.
    if (!container->layout())
        return new QVBoxLayout(container);
    auto* holder = new QWidget(container);
    container->layout()->addWidget(holder);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

template <typename Mask> bool bitSet(Mask mask, int bit)
{
    // Bit 0 is the lowest: bitSet(0b1010, 1) is true.
    return (mask >> bit) & 1U;
}

template <typename Mask> void setBit(Mask& mask, int bit, bool on)
{
    if (on)
        mask = Mask(mask | (Mask(1) << bit));
    else
        mask = Mask(mask & ~(Mask(1) << bit));
}

// Only the page of `type` is visible; a type no page belongs to hides all four.
void showPage(ServerScheduleUi& forms, int type)
{
    forms.dailyPage->setVisible(type == ScheduleDaily);
    forms.monthlyPage->setVisible(type == ScheduleMonthly);
    forms.weeklyPage->setVisible(type == ScheduleWeekly);
    forms.hourlyPage->setVisible(type == ScheduleHourly);
}

// A control for bit `bit` of the schedule field's bytes from `offset` (a mask of the record).
SettingControl bitControl(QCheckBox* box, SettingId::Id id, int offset, int bit)
{
    // Bits run on across bytes from `offset`. Day 17 of the monthly mask at offset 3 sits in byte
    // 5 with mask 0x02, and only that bit is changed.
    const int byte = offset + bit / 8;
    const uint8_t mask = uint8_t(1u << (bit % 8));
    return {box, {id, byte, 1, mask}, [box, id, byte, mask] {
                uint8_t& value = settingField(id)[byte];
                value = uint8_t(box->isChecked() ? value | mask : value & ~mask);
            }};
}

// Byte 1 (hour and random switch) is written only while the schedule is of the type of the
// page the control sits on: the monthly and the weekly page both show it.
bool ofPageType(const QComboBox* type, SettingId::Id id, int pageType)
{
    // The stored type byte is the fallback when the selector has no current code.
    return currentCode(type, settingField(id)[0]) == pageType;
}

SettingControl hourControl(QSpinBox* hour, QSpinBox* otherPage, const QComboBox* type,
                           SettingId::Id id, int pageType)
{
    return {hour, {id, 1, 1, kHourBits}, [hour, otherPage, type, id, pageType] {
                // Both pages edit byte 1, so only the control on the page of the current type
                // writes it. The other page's box is then set to the same value with its signals
                // blocked, so the two stay equal without firing anything.
                if (!ofPageType(type, id, pageType))
                    return;
                uint8_t& byte = settingField(id)[1];
                // Only the low five bits change; the random bit is kept.
                byte = uint8_t((byte & ~kHourBits) | (hour->value() & kHourBits));
                const QSignalBlocker blocker(otherPage);
                otherPage->setValue(hour->value());
            }};
}

SettingControl randomControl(QCheckBox* random, QCheckBox* otherPage, const QComboBox* type,
                             SettingId::Id id, int pageType)
{
    return {random, {id, 1, 1, kRandomBit}, [random, otherPage, type, id, pageType] {
                if (!ofPageType(type, id, pageType))
                    return;
                uint8_t& byte = settingField(id)[1];
                byte = uint8_t(random->isChecked() ? byte | kRandomBit : byte & ~kRandomBit);
                const QSignalBlocker blocker(otherPage);
                otherPage->setChecked(random->isChecked());
            }};
}

} // namespace

void ScheduleEditor::compose(ServerScheduleUi& forms, QGroupBox* container, bool attempts)
{
    // Widgets are parented to the layout's own widget, which is either the container or the nested
    // holder.
    QVBoxLayout* layout = editorLayout(container);
    QWidget* parent = layout->parentWidget();

    auto* typeRow = new QHBoxLayout;
    forms.labels.type = makeLabel(parent, "scheduleTypeLabel");
    forms.typeCombo = new QComboBox(parent);
    forms.typeCombo->setObjectName("scheduleTypeCombo");
    typeRow->addWidget(forms.labels.type);
    typeRow->addWidget(forms.typeCombo);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    QGridLayout* grid = nullptr;
    forms.dailyPage = makePage(parent, layout, "dailyPage", grid);
    // Hour h lands at row h/8, column h%8, so hour 13 sits at row 1, column 5.
    for (int h = 0; h < kHours; ++h) {
        const QString text = QString("%1:00").arg(h, 2, 10, QChar('0'));
        forms.hourChecks.append(makeCheck(forms.dailyPage, QString("hourCheck%1").arg(h), text));
        grid->addWidget(forms.hourChecks.last(), h / kHourColumns, h % kHourColumns);
    }
    endBoxColumns(grid, kHourColumns);
    forms.dailyCheckAll = addCheckAll(forms.dailyPage, grid, "dailyCheckAll", forms.hourChecks);

    forms.monthlyPage = makePage(parent, layout, "monthlyPage", grid);
    // Day d lands at row (d-1)/11, column (d-1)%11, so day 23 sits at row 2, column 0.
    for (int d = 1; d <= kDays; ++d) {
        forms.dayChecks.append(
            makeCheck(forms.monthlyPage, QString("dayCheck%1").arg(d), QString("%1").arg(d)));
        grid->addWidget(forms.dayChecks.last(), (d - 1) / kDayColumns, (d - 1) % kDayColumns);
    }
    endBoxColumns(grid, kDayColumns);
    // The last-day box gets its own row under the day grid.
    forms.lastDayCheck = makeCheck(forms.monthlyPage, "lastDayCheck");
    grid->addWidget(forms.lastDayCheck, grid->rowCount(), 0, 1, grid->columnCount());
    addHourRow(forms.monthlyPage, grid, "monthly", forms.labels.monthlyHour, forms.monthlyHour,
               forms.monthlyRandom);
    forms.monthlyCheckAll =
        addCheckAll(forms.monthlyPage, grid, "monthlyCheckAll", forms.dayChecks);

    forms.weeklyPage = makePage(parent, layout, "weeklyPage", grid);
    for (int w = 0; w < kWeekdays; ++w) {
        forms.weekdayChecks.append(
            makeCheck(forms.weeklyPage, QString("weekdayCheck%1").arg(w + 1)));
        grid->addWidget(forms.weekdayChecks.last(), 0, w);
    }
    endBoxColumns(grid, kWeekdays);
    addHourRow(forms.weeklyPage, grid, "weekly", forms.labels.weeklyHour, forms.weeklyHour,
               forms.weeklyRandom);
    forms.weeklyCheckAll =
        addCheckAll(forms.weeklyPage, grid, "weeklyCheckAll", forms.weekdayChecks);

    forms.hourlyPage = makePage(parent, layout, "hourlyPage", grid);
    for (int i = 0; i < kFiveMinuteSlots; ++i) {
        const QString text = QString("%1").arg(5 * i, 2, 10, QChar('0'));
        forms.minuteChecks.append(
            makeCheck(forms.hourlyPage, QString("minuteCheck%1").arg(5 * i), text));
        grid->addWidget(forms.minuteChecks.last(), 0, i);
    }
    endBoxColumns(grid, kFiveMinuteSlots);
    forms.hourlyCheckAll =
        addCheckAll(forms.hourlyPage, grid, "hourlyCheckAll", forms.minuteChecks);

    // The retry row is built only with `attempts`. loadFromImage() and storeToImage() test
    // attemptsSpin before using it.
    if (attempts) {
        auto* retryRow = new QHBoxLayout;
        forms.labels.repeat = makeLabel(parent, "retryRepeatLabel");
        forms.attemptsSpin = makeSpin(parent, "attemptsSpin", kMaxRetryAttempts);
        forms.labels.times = makeLabel(parent, "retryTimesLabel");
        forms.pauseSpin = makeSpin(parent, "pauseSpin", kMaxRetryPause);
        forms.labels.minutes = makeLabel(parent, "retryMinutesLabel");
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 forms.labels.repeat, forms.attemptsSpin, forms.labels.times, forms.pauseSpin,
                 forms.labels.minutes})
            retryRow->addWidget(widget);
        retryRow->addStretch(1);
        layout->addLayout(retryRow);
    }

    // The selector is filled before the connection is made, so filling it shows no page.
    fillTypes(forms.typeCombo);
    // `forms` is captured by reference, so it must outlive the type selector. A missing code (-1)
    // hides all four pages.
    QObject::connect(forms.typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                     forms.typeCombo,
                     [&forms] { showPage(forms, currentCode(forms.typeCombo, -1)); });
    // compose() passes `attempts` as translate()'s `transmit`, so the form with the retry row gets
    // the transmission-hour texts.
    translate(forms, attempts);
    // The daily page stays visible until showType() picks the stored type.
    forms.dailyPage->show();
    for (QWidget* page : {forms.monthlyPage, forms.weeklyPage, forms.hourlyPage})
        page->hide();
}

void ScheduleEditor::translate(ServerScheduleUi& forms, bool transmit)
{
    forms.labels.type->setText(MainWindowTr::tr("Type:"));
    forms.labels.type->setBuddy(forms.typeCombo);
    // labels.repeat serves as the sign that the retry row was built.
    if (forms.labels.repeat) {
        forms.labels.repeat->setText(MainWindowTr::tr("If attempt is unsuccessful, repeat:"));
        forms.labels.times->setText(MainWindowTr::tr("times with period of"));
        forms.labels.minutes->setText(MainWindowTr::tr("minutes"));
        // The retry row is one sentence around two numbers: each number is named on its own.
        forms.attemptsSpin->setAccessibleName(MainWindowTr::tr("Repeat attempts"));
        forms.pauseSpin->setAccessibleName(MainWindowTr::tr("Repeat period, minutes"));
    }
    forms.monthlyRandom->setText(MainWindowTr::tr("Random communication time during the day"));
    forms.weeklyRandom->setText(MainWindowTr::tr("Random communication time during the day"));
    // Weekday boxes are numbered from 1, matching bits 1..7 of the weekday mask.
    for (int w = 0; w < forms.weekdayChecks.size(); ++w)
        forms.weekdayChecks.at(w)->setText(weekdayName(w + 1));
    forms.lastDayCheck->setText(MainWindowTr::tr("last day of month"));
    for (QPushButton* button :
         {forms.dailyCheckAll, forms.monthlyCheckAll, forms.weeklyCheckAll, forms.hourlyCheckAll})
        retitleCheckAll(button);

    // The monthly and weekly hour rows get the same label text and tooltip.
    const QString hourText =
        QStringLiteral("[?] ") +
        (transmit ? MainWindowTr::tr("Transmission hour:") : MainWindowTr::tr("Collection hour:"));
    const QString hourTip =
        transmit
            ? MainWindowTr::tr(
                  "The communication session will be made within an hour (random time) from "
                  "the moment of the transmission hour.\nWhen checking the checkbox, the "
                  "communication session will be made within a day from the moment of the "
                  "hour of transmission")
            : MainWindowTr::tr("Data collection will take place exactly at the specified hour GMT");
    for (QLabel* label : {forms.labels.monthlyHour, forms.labels.weeklyHour}) {
        label->setText(hourText);
        label->setToolTip(hourTip);
    }
}

void ScheduleEditor::fillTypes(QComboBox* combo)
{
    // Signals are blocked so that clearing and refilling the selector emit no currentIndexChanged.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const SelectorItem& item : scheduleTypeSelectorItems())
        combo->addItem(item.text, item.code);
}

void ScheduleEditor::load(ServerScheduleUi& forms, const TSchedule& schedule)
{
    // Bit numbering: hours use bits 0..23, days 1..31 with bit 0 for the last day, weekdays 1..7,
    // and five-minute slots 0..11 (slot i is minute 5i).
    const ScheduleSelection selection = scheduleSelection(schedule);
    for (int h = 0; h < forms.hourChecks.size(); ++h)
        forms.hourChecks.at(h)->setChecked(bitSet(selection.hours, h));
    for (int d = 1; d <= forms.dayChecks.size(); ++d)
        forms.dayChecks.at(d - 1)->setChecked(bitSet(selection.monthDays, d));
    forms.lastDayCheck->setChecked(bitSet(selection.monthDays, 0));
    for (int w = 1; w <= forms.weekdayChecks.size(); ++w)
        forms.weekdayChecks.at(w - 1)->setChecked(bitSet(selection.weekDays, w));
    for (int i = 0; i < forms.minuteChecks.size(); ++i)
        forms.minuteChecks.at(i)->setChecked(bitSet(selection.fiveMinutes, i));
    forms.monthlyHour->setValue(selection.monthlyHour);
    forms.monthlyRandom->setChecked(selection.monthlyRandom);
    forms.weeklyHour->setValue(selection.weeklyHour);
    forms.weeklyRandom->setChecked(selection.weeklyRandom);
}

void ScheduleEditor::loadRetry(ServerScheduleUi& forms, const TScheduleRetry& retry)
{
    forms.attemptsSpin->setValue(retry.attempts);
    forms.pauseSpin->setValue(retry.pause);
}

void ScheduleEditor::showType(ServerScheduleUi& forms, const TSchedule& schedule)
{
    // A copy is normalised, so the caller's schedule is left unchanged.
    TSchedule shown = schedule;
    normaliseScheduleType(shown);
    selectByCode(forms.typeCombo, shown.type);
    // showPage() is called even after selectByCode(), because an unchanged index emits no
    // currentIndexChanged.
    showPage(forms, shown.type);
}

void ScheduleEditor::loadFromImage(ServerScheduleUi& transmit, ServerScheduleUi& collect)
{
    // Each field is decoded once and used both for the boxes and for the type.
    const TSchedule transmitSchedule = scheduleFromBytes(settingField(SettingId::transmitSchedule));
    const TSchedule collectSchedule = scheduleFromBytes(settingField(SettingId::collectSchedule));
    load(transmit, transmitSchedule);
    load(collect, collectSchedule);
    // The retry setting belongs to the transmit form only; any retry row on the collect form is
    // not loaded.
    if (transmit.attemptsSpin)
        loadRetry(transmit, retryFromBytes(settingField(SettingId::transmitRetry)));
    showType(transmit, transmitSchedule);
    showType(collect, collectSchedule);
}

void ScheduleEditor::storeToImage(ServerScheduleUi& transmit, ServerScheduleUi& collect)
{
    // Controls store in list order, and within each schedule the type byte is written last.
    QList<SettingControl> controls = settingControls(transmit, SettingId::transmitSchedule) +
                                     settingControls(collect, SettingId::collectSchedule);
    if (transmit.attemptsSpin)
        controls += retryControls(transmit);
    for (const SettingControl& control : controls)
        control.store();
}

QList<SettingControl> ScheduleEditor::settingControls(ServerScheduleUi& forms, SettingId::Id id)
{
    // Field layout: byte 0 is the type, byte 1 the hour and random switch, byte 2 the weekdays,
    // bytes 3..6 the month days, bytes 7..9 the hours, and bytes 11..12 the five-minute slots.
    constexpr int kWeekDaysByte = 2;
    constexpr int kMonthDaysByte = 3;
    constexpr int kHoursByte = 7;
    constexpr int kFiveMinutesByte = 11;
    QList<SettingControl> controls;
    for (int h = 0; h < forms.hourChecks.size(); ++h)
        controls += bitControl(forms.hourChecks.at(h), id, kHoursByte, h);
    for (int d = 1; d <= forms.dayChecks.size(); ++d)
        controls += bitControl(forms.dayChecks.at(d - 1), id, kMonthDaysByte, d);
    controls += bitControl(forms.lastDayCheck, id, kMonthDaysByte, 0);
    for (int w = 1; w <= forms.weekdayChecks.size(); ++w)
        controls += bitControl(forms.weekdayChecks.at(w - 1), id, kWeekDaysByte, w);
    for (int i = 0; i < forms.minuteChecks.size(); ++i)
        controls += bitControl(forms.minuteChecks.at(i), id, kFiveMinutesByte, i);
    const QComboBox* type = forms.typeCombo;
    // Each page gets a control for byte 1. Only the one matching the type writes it, and it copies
    // its value to the other page.
    controls += hourControl(forms.monthlyHour, forms.weeklyHour, type, id, ScheduleMonthly);
    controls += randomControl(forms.monthlyRandom, forms.weeklyRandom, type, id, ScheduleMonthly);
    controls += hourControl(forms.weeklyHour, forms.monthlyHour, type, id, ScheduleWeekly);
    controls += randomControl(forms.weeklyRandom, forms.monthlyRandom, type, id, ScheduleWeekly);
    // Every control above lists the type selector in alsoStores; the type control appended next
    // does not.
    for (SettingControl& control : controls)
        control.alsoStores = {forms.typeCombo};
    // A type the selector does not list stays as stored.
    controls += {forms.typeCombo, {id, 0, 1}, [type, id] {
                     uint8_t& stored = settingField(id)[0];
                     stored = uint8_t(currentCode(type, stored));
                 }};
    return controls;
}

QList<SettingControl> ScheduleEditor::retryControls(ServerScheduleUi& forms)
{
    using SettingId::transmitRetry;
    QSpinBox* attempts = forms.attemptsSpin;
    QSpinBox* pause = forms.pauseSpin;
    // Attempts take byte 0. The pause is stored little-endian in bytes 1-2, so 300 minutes becomes
    // 0x2C, 0x01.
    return {{attempts,
             {transmitRetry, 0, 1},
             [attempts] { settingField(transmitRetry)[0] = uint8_t(attempts->value()); }},
            {pause, {transmitRetry, 1, 2}, [pause] {
                 qToLittleEndian<quint16>(quint16(pause->value()), settingField(transmitRetry) + 1);
             }}};
}
