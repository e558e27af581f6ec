/*
 * Tests the schedule editor that ScheduleEditor::compose builds into a group box, once as a
 * transmission editor and once as a collection editor, against the global settingsImage. init
 * clears the image, applies defaults and composes fresh widgets, so each test starts from the same
 * bytes; cleanup deletes both boxes and, with them, the widgets composed inside. A typical test
 * writes a raw record with scheduleToBytes, calls loadFromImage to fill the widgets, edits them,
 * then calls storeToImage and reads the record back through scheduleFromBytes. The bit tests check
 * that bits with no checkbox survive this round trip.
 */
#include "scheduleeditor.h"
#include "settingsimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <cstring>

namespace {

// Decodes the image bytes as they are at call time, so call it only after storeToImage has run.
TSchedule transmitRecord()
{
    return scheduleFromBytes(settingsImage.transmitSchedule);
}
TSchedule collectRecord()
{
    return scheduleFromBytes(settingsImage.collectSchedule);
}

// Selects by item data, the schedule type code, not by position; a code with no item gives
// findData -1, which clears the selection.
void select(QComboBox* combo, int code)
{
    combo->setCurrentIndex(combo->findData(code));
}

// Visible within its editor, whether or not a window shows the editor.
bool shown(const QWidget* page)
{
    return !page->isHidden();
}

} // namespace

class TestScheduleEditor : public QObject
{
    Q_OBJECT

private:
    QGroupBox* m_transmitBox = nullptr;
    QGroupBox* m_collectBox = nullptr;
    ServerScheduleUi m_transmit;
    ServerScheduleUi m_collect;

private slots:
    void init()
    {
        clearSettingsImage();
        // unsetTypeShowsDaily expects transmitSchedule[0] to be 0 after this, so the defaults
        // leave the schedule type unset.
        applySettingDefaults();
        // Resetting drops pointers to widgets deleted by the previous cleanup;
        // retryRowOnTransmissionOnly depends on the collection editor's retry spin pointers
        // staying null.
        m_transmit = ServerScheduleUi();
        m_collect = ServerScheduleUi();
        m_transmitBox = new QGroupBox("Transmission schedule");
        m_collectBox = new QGroupBox("Collection schedule");
        // The flag marks the transmission editor, which alone gets the retry row and "Transmission
        // hour" wording.
        ScheduleEditor::compose(m_transmit, m_transmitBox, true);
        ScheduleEditor::compose(m_collect, m_collectBox, false);
    }

    void cleanup()
    {
        delete m_transmitBox;
        delete m_collectBox;
    }

    // Counts follow the schedule bits: 24 hours, 31 month days, 7 weekdays and 12 five-minute
    // slots, where slot i is labelled as minute 5*i (slot 1 reads "05").
    void shape()
    {
        QCOMPARE(m_transmit.hourChecks.size(), 24);
        QCOMPARE(m_transmit.dayChecks.size(), 31);
        QCOMPARE(m_transmit.weekdayChecks.size(), 7);
        QCOMPARE(m_transmit.minuteChecks.size(), 12);
        QCOMPARE(m_transmit.hourChecks.at(7)->text(), QString("07:00"));
        QCOMPARE(m_transmit.dayChecks.at(30)->text(), QString("31"));
        QCOMPARE(m_transmit.minuteChecks.at(1)->text(), QString("05"));
        QCOMPARE(m_transmit.weekdayChecks.at(6)->text(), QString("sun."));
        QCOMPARE(m_transmit.lastDayCheck->text(), QString("last day of month"));
        QCOMPARE(m_transmit.monthlyRandom->text(),
                 QString("Random communication time during the day"));
        QCOMPARE(m_transmit.labels.type->text(), QString("Type:"));
        QCOMPARE(m_transmit.typeCombo->count(), 4);
        QCOMPARE(m_transmit.typeCombo->itemText(0), QString("hourly"));
        // The last type item carries code 4, which fillTypesBlocksSignals shows is "weekly".
        QCOMPARE(m_transmit.typeCombo->itemData(3).toInt(), 4);
        QCOMPARE(m_transmit.monthlyHour->maximum(), 23);
        QCOMPARE(m_transmit.weeklyHour->minimum(), 0);
        // Both buttons are toggles; checkAll shows their text flipping to "Uncheck all" while
        // checked.
        for (QPushButton* button : {m_transmit.dailyCheckAll, m_transmit.hourlyCheckAll}) {
            QVERIFY(button->isCheckable());
            QCOMPARE(button->text(), QString("Check all"));
        }
        // Hour boxes live on the daily page and day boxes on the monthly page, so switching type
        // only hides them.
        QCOMPARE(m_transmit.hourChecks.at(23)->parentWidget(), m_transmit.dailyPage);
        QCOMPARE(m_transmit.dayChecks.at(0)->parentWidget(), m_transmit.monthlyPage);
    }

    void hourLabels()
    {
        QCOMPARE(m_transmit.labels.monthlyHour->text(), QString("[?] Transmission hour:"));
        QCOMPARE(m_transmit.labels.weeklyHour->text(), QString("[?] Transmission hour:"));
        QVERIFY(m_transmit.labels.monthlyHour->toolTip().startsWith(
            "The communication session will be made within an hour (random time)"));
        QCOMPARE(m_collect.labels.weeklyHour->text(), QString("[?] Collection hour:"));
        QCOMPARE(m_collect.labels.monthlyHour->toolTip(),
                 QString("Data collection will take place exactly at the specified hour GMT"));
        // The wording follows the flag given to translate, not the one given to compose, so a
        // collection editor can be relabelled.
        ScheduleEditor::translate(m_collect, true);
        QCOMPARE(m_collect.labels.weeklyHour->text(), QString("[?] Transmission hour:"));
    }

    void retryRowOnTransmissionOnly()
    {
        QVERIFY(!m_collect.attemptsSpin);
        QVERIFY(!m_collect.pauseSpin);
        QVERIFY(!m_collectBox->findChild<QSpinBox*>("attemptsSpin"));
        // Only the monthly and weekly hour spins remain in a collection box.
        QCOMPARE(m_collectBox->findChildren<QSpinBox*>().size(), 2);
        QCOMPARE(m_transmit.attemptsSpin->minimum(), 0);
        QCOMPARE(m_transmit.attemptsSpin->maximum(), 255);
        QCOMPARE(m_transmit.pauseSpin->minimum(), 0);
        QCOMPARE(m_transmit.pauseSpin->maximum(), 65535);
        QCOMPARE(m_transmit.labels.repeat->text(), QString("If attempt is unsuccessful, repeat:"));
        QCOMPARE(m_transmit.labels.times->text(), QString("times with period of"));
        QCOMPARE(m_transmit.labels.minutes->text(), QString("minutes"));

        // Both values exceed the spin maximums, so the spins clamp to 255 and 65535, which store
        // as three 0xFF bytes.
        m_transmit.attemptsSpin->setValue(300);
        m_transmit.pauseSpin->setValue(70000);
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.transmitRetry), 3),
                 QByteArray("\xff\xff\xff", 3));

        // Attempt count 3, then the pause low byte first: 0x012C is 300 minutes.
        const uint8_t retry[] = {3, 0x2C, 0x01};
        std::memcpy(settingsImage.transmitRetry, retry, 3);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        QCOMPARE(m_transmit.attemptsSpin->value(), 3);
        QCOMPARE(m_transmit.pauseSpin->value(), 300);
    }

    // Shown as daily, but loading alone writes nothing: the unset type stays in the image until
    // the editor is stored.
    void unsetTypeShowsDaily()
    {
        QCOMPARE(int(settingsImage.transmitSchedule[0]), 0);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        QCOMPARE(int(settingsImage.transmitSchedule[0]), 0);
        QCOMPARE(int(settingsImage.collectSchedule[0]), 0);
        // An unset type 0 selects code 2, daily.
        QCOMPARE(m_transmit.typeCombo->currentData().toInt(), 2);
        QCOMPARE(m_transmit.typeCombo->currentText(), QString("daily"));
        QVERIFY(shown(m_transmit.dailyPage));
        for (QWidget* page : {m_transmit.monthlyPage, m_transmit.weeklyPage, m_transmit.hourlyPage})
            QVERIFY(!shown(page));
        for (QCheckBox* box : m_transmit.hourChecks)
            QVERIFY(!box->isChecked());
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        // Only the store turns the displayed daily into a written type byte.
        QCOMPARE(int(settingsImage.transmitSchedule[0]), 2);
    }

    void pages_data()
    {
        QTest::addColumn<int>("type");
        // Page index follows the list built in pages(): daily 0, monthly 1, weekly 2, hourly 3; -1
        // means no page.
        QTest::addColumn<int>("page");
        QTest::newRow("hourly") << 1 << 3;
        QTest::newRow("daily") << 2 << 0;
        QTest::newRow("monthly") << 3 << 1;
        QTest::newRow("weekly") << 4 << 2;
        // Type 7 has no combo item, so no page shows and the combo has no selection.
        QTest::newRow("unknown") << 7 << -1;
    }

    void pages()
    {
        QFETCH(int, type);
        QFETCH(int, page);
        settingsImage.collectSchedule[0] = uint8_t(type);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        const QList<QWidget*> pages = {m_collect.dailyPage, m_collect.monthlyPage,
                                       m_collect.weeklyPage, m_collect.hourlyPage};
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(shown(pages.at(i)), i == page);
        QCOMPARE(m_collect.typeCombo->currentIndex() == -1, page == -1);
        // An unlisted type survives a store.
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        QCOMPARE(int(settingsImage.collectSchedule[0]), type);
    }

    void switchingTypeKeepsSelections()
    {
        TSchedule schedule{};
        schedule.type = ScheduleMonthly;
        // Four bits for four boxes: the loaded page shows day 1, day 15, day 31 and the last-day
        // box checked.
        schedule.monthDays = (1u << 0) | (1u << 1) | (1u << 15) | (1u << 31);
        schedule.hours = 0xFF000001; // bits 24-31 are the device's
        // Bits 12-15 have no box, as there are only 12 slots; the comparison below shows they
        // survive.
        schedule.fiveMinutes = 0xF801;
        scheduleToBytes(schedule, settingsImage.transmitSchedule);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        QVERIFY(shown(m_transmit.monthlyPage));
        QVERIFY(m_transmit.lastDayCheck->isChecked());
        QVERIFY(m_transmit.dayChecks.at(14)->isChecked());
        QVERIFY(m_transmit.dayChecks.at(30)->isChecked());

        // Changing the combo alone switches the visible page; the store then writes type 1.
        select(m_transmit.typeCombo, ScheduleHourly);
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        QCOMPARE(int(transmitRecord().type), 1);
        QVERIFY(shown(m_transmit.hourlyPage));
        QVERIFY(!shown(m_transmit.monthlyPage));

        // Hidden monthly widgets keep their state, so switching back restores every month, hour
        // and minute bit.
        select(m_transmit.typeCombo, ScheduleMonthly);
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        const TSchedule back = transmitRecord();
        QCOMPARE(int(back.type), 3);
        // Packed fields are copied out before comparing.
        QCOMPARE(uint(back.monthDays), uint(schedule.monthDays));
        QCOMPARE(uint(back.hours), uint(schedule.hours));
        QCOMPARE(uint(back.fiveMinutes), uint(schedule.fiveMinutes));
        QVERIFY(shown(m_transmit.monthlyPage));
        QVERIFY(m_transmit.dayChecks.at(0)->isChecked());
    }

    void hourByte_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expected");
        // Stored byte 1 is 0x65: hour 5, kept bits 5-6 = 0x60, random off.
        QTest::newRow("hourly keeps byte 1") << 1 << 0x65;
        QTest::newRow("daily keeps byte 1") << 2 << 0x65;
        // 0xF1: hour 17 in the low bits, random flag 0x80, bits 5-6 kept from the stored 0x65;
        // weekly gives 0x69.
        QTest::newRow("monthly from the monthly page") << 3 << (0x60 | 0x80 | 17);
        QTest::newRow("weekly from the weekly page") << 4 << (0x60 | 9);
    }

    void hourByte()
    {
        QFETCH(int, type);
        TSchedule schedule{};
        schedule.type = uint8_t(type);
        schedule.hourAndRandom = 0x65;
        scheduleToBytes(schedule, settingsImage.collectSchedule);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        // Both hour spins load from the same byte whatever the type.
        QCOMPARE(m_collect.monthlyHour->value(), 5);
        QCOMPARE(m_collect.weeklyHour->value(), 5);
        m_collect.monthlyHour->setValue(17);
        m_collect.monthlyRandom->setChecked(true);
        m_collect.weeklyHour->setValue(9);
        m_collect.weeklyRandom->setChecked(false);
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        QTEST(int(collectRecord().hourAndRandom), "expected");
    }

    void bitsRoundTrip()
    {
        TSchedule schedule{};
        schedule.type = ScheduleWeekly;
        // 0x97: random flag in bit 7, hour 23.
        schedule.hourAndRandom = 0x80 | 23;
        // Weekday bit n maps to weekdayChecks at n-1: 0xA5 has bit 2 set (box 1) and bit 1 clear
        // (box 0).
        schedule.weekDays = 0xA5; // bit 0 is the device's
        schedule.monthDays = 0x80000001;
        schedule.hours = 0x00800001;
        schedule.fiveMinutes = 0x0801;
        scheduleToBytes(schedule, settingsImage.transmitSchedule);
        ScheduleEditor::loadFromImage(m_transmit, m_collect);
        QVERIFY(m_transmit.weeklyRandom->isChecked());
        QCOMPARE(m_transmit.weeklyHour->value(), 23);
        QVERIFY(m_transmit.weekdayChecks.at(1)->isChecked());  // bit 2
        QVERIFY(!m_transmit.weekdayChecks.at(0)->isChecked()); // bit 1
        QVERIFY(m_transmit.hourChecks.at(23)->isChecked());
        QVERIFY(m_transmit.minuteChecks.at(11)->isChecked());
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        // Comparing all 13 bytes with the in-memory record passes only if the store reproduces
        // every byte, device-owned bits included.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.transmitSchedule), 13),
                 QByteArray(reinterpret_cast<const char*>(&schedule), 13));

        m_transmit.weekdayChecks.at(0)->setChecked(true);
        m_transmit.hourChecks.at(0)->setChecked(false);
        ScheduleEditor::storeToImage(m_transmit, m_collect);
        // 0xA5 plus bit 1 from checking box 0 gives 0xA7.
        QCOMPARE(int(transmitRecord().weekDays), 0xA7);
        QCOMPARE(uint(transmitRecord().hours), 0x00800000u);
    }

    void checkAll_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        // Rows use the same page order as the button and group lists in checkAll.
        QTest::newRow("daily") << 0 << 24;
        QTest::newRow("monthly") << 1 << 31;
        QTest::newRow("weekly") << 2 << 7;
        QTest::newRow("hourly") << 3 << 12;
    }

    void checkAll()
    {
        QFETCH(int, page);
        QFETCH(int, count);
        const QList<QPushButton*> buttons = {m_transmit.dailyCheckAll, m_transmit.monthlyCheckAll,
                                             m_transmit.weeklyCheckAll, m_transmit.hourlyCheckAll};
        const QList<QList<QCheckBox*>> groups = {m_transmit.hourChecks, m_transmit.dayChecks,
                                                 m_transmit.weekdayChecks, m_transmit.minuteChecks};
        QPushButton* button = buttons.at(page);
        const QList<QCheckBox*>& boxes = groups.at(page);
        QCOMPARE(boxes.size(), count);
        // One box is already checked, so the first click must check the rest rather than toggle
        // each box.
        boxes.first()->setChecked(true);

        button->click();
        for (QCheckBox* box : boxes)
            QVERIFY(box->isChecked());
        QCOMPARE(button->text(), QString("Uncheck all"));
        // The month page's button leaves the last-day box alone.
        QVERIFY(!m_transmit.lastDayCheck->isChecked());

        button->click();
        for (QCheckBox* box : boxes)
            QVERIFY(!box->isChecked());
        QCOMPARE(button->text(), QString("Check all"));

        button->click();
        // translate sets the button text from its toggle state instead of resetting it to "Check
        // all".
        ScheduleEditor::translate(m_transmit, true);
        QCOMPARE(button->text(), QString("Uncheck all"));
        // The other editor is not touched.
        QVERIFY(!m_collect.hourChecks.first()->isChecked());
    }

    void fillTypesBlocksSignals()
    {
        QSignalSpy changed(m_transmit.typeCombo,
                           QOverload<int>::of(&QComboBox::currentIndexChanged));
        // Refilling replaces the items rather than appending, and emits no index change while
        // doing so.
        ScheduleEditor::fillTypes(m_transmit.typeCombo);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_transmit.typeCombo->count(), 4);
        QCOMPARE(m_transmit.typeCombo->itemText(3), QString("weekly"));
    }

    // compose reuses a layout the container already has, and puts its widgets beneath that
    // container.
    void containerWithLayout()
    {
        QGroupBox box;
        auto* existing = new QVBoxLayout(&box);
        existing->addWidget(new QLabel("above"));
        ServerScheduleUi forms;
        ScheduleEditor::compose(forms, &box, false);
        QCOMPARE(box.layout(), existing);
        QVERIFY(box.isAncestorOf(forms.typeCombo));
        QVERIFY(box.isAncestorOf(forms.hourlyPage));
    }
};

QTEST_MAIN(TestScheduleEditor)
#include "tst_scheduleeditor.moc"
