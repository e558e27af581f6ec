/*
 * Checks that the input settings editor builds six rows of named child widgets, enables each row's
 * editors from its mode and alarm checkboxes, and moves values between those editors and the
 * global settingsImage. Each test starts from a cleared image with defaults applied, builds a
 * widget, and then calls loadSettings, edits child editors found by object name, and calls
 * storeSettings before comparing the image bytes. Later tests hide rows with setInputCount and
 * check that hidden rows still travel unchanged and give their layout space back. The last test
 * sends a language change and checks that texts are re-applied while the current selections stay.
 */
#include "inputssettingswidget.h"
#include "settingsimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <cstring>

class TestInputsSettingsWidget : public QObject
{
    Q_OBJECT

private:
    // Looks a child up by object name and type; qFatal aborts the whole run when the name is
    // missing, so a renamed widget fails loudly instead of crashing later on a null pointer.
    template <typename T> T* child(const QWidget& widget, const QString& name)
    {
        T* found = widget.findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }

private slots:
    // QtTest runs init before every test function, so each test sees the same cleared, defaulted
    // settingsImage no matter what an earlier test wrote.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
    }

    void rowsAndHeader()
    {
        InputsSettingsWidget widget;
        // The same checks run for inputs 1 to 6, so every row must carry the same editors, ranges
        // and item codes. Combo item data holds the stored code, not the item position: item 1 of
        // the mode box stores 2, and item 4 of the period box stores 9.
        for (int input = 1; input <= 6; ++input) {
            const QString n = QString::number(input);
            QCOMPARE(child<QLabel>(widget, "inputLabel" + n)->text(), QString("Input %1:").arg(n));
            QComboBox* mode = child<QComboBox>(widget, "inputMode" + n);
            QCOMPARE(mode->count(), 2);
            QCOMPARE(mode->itemText(1), QString("Guard"));
            QCOMPARE(mode->itemData(1).toInt(), 2);
            QCOMPARE(child<QComboBox>(widget, "inputGuard" + n)->itemData(2).toInt(), 3);
            QCOMPARE(child<QSpinBox>(widget, "inputPulse" + n)->minimum(), 2);
            QCOMPARE(child<QSpinBox>(widget, "inputPause" + n)->maximum(), 65535);
            QCOMPARE(child<QSpinBox>(widget, "inputMoreCount" + n)->maximum(), 2147483647);
            QComboBox* period = child<QComboBox>(widget, "inputLessPeriod" + n);
            QCOMPARE(period->count(), 10);
            QCOMPARE(period->itemText(4), QString("2 hour"));
            QCOMPARE(period->itemData(4).toInt(), 9);
        }
        QCOMPARE(child<QLabel>(widget, "inputsGuardHeader")->text(),
                 QString("Alarm on \n(guard mode):"));
        QCOMPARE(child<QLabel>(widget, "inputsFilterHeader")->text(),
                 QString("Pulse filtering\n(minimum duration, ms):"));
        QCOMPARE(child<QLabel>(widget, "inputsAlarmHeader")->text(), QString("Alarm tresholds:"));
        // The sub-header texts are counted over every label, so duplicated or missing captions
        // show up as a wrong count rather than passing unnoticed.
        QStringList texts;
        for (const QLabel* label : widget.findChildren<QLabel*>())
            texts << label->text();
        QCOMPARE(texts.count("More\nthan:"), 1);
        QCOMPARE(texts.count("pulse count"), 2);
        QCOMPARE(texts.count("over a period"), 2);
    }

    // Each row gives a mode code (1 pulse, 2 guard, as the mode box items show) and two checkbox
    // states, then the expected enabled state of each editor group. The guard box is enabled only
    // in guard mode, and the pulse editors and alarm checkboxes only in pulse mode. The count and
    // period editors need pulse mode and their own checkbox; guard mode disables them even with
    // both boxes checked.
    void enabling_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("moreOn");
        QTest::addColumn<bool>("lessOn");
        QTest::addColumn<bool>("guardEnabled");
        QTest::addColumn<bool>("pulseEnabled");
        QTest::addColumn<bool>("moreEnabled");
        QTest::addColumn<bool>("lessEnabled");
        QTest::newRow("pulse, alarms off")
            << 1 << false << false << false << true << false << false;
        QTest::newRow("pulse, more on") << 1 << true << false << false << true << true << false;
        QTest::newRow("pulse, less on") << 1 << false << true << false << true << false << true;
        QTest::newRow("guard, alarms on") << 2 << true << true << true << false << false << false;
        QTest::newRow("guard, alarms off")
            << 2 << false << false << true << false << false << false;
    }

    void enabling()
    {
        QFETCH(int, mode);
        QFETCH(bool, moreOn);
        QFETCH(bool, lessOn);
        InputsSettingsWidget widget;
        // The checkboxes are set before the mode changes, so the mode switch is what has to
        // re-evaluate the dependent editors; the last two rows check that guard mode overrides
        // checked boxes.
        child<QCheckBox>(widget, "inputMoreOn1")->setChecked(moreOn);
        child<QCheckBox>(widget, "inputLessOn1")->setChecked(lessOn);
        QComboBox* modeBox = child<QComboBox>(widget, "inputMode1");
        modeBox->setCurrentIndex(modeBox->findData(mode));

        QTEST(child<QComboBox>(widget, "inputGuard1")->isEnabled(), "guardEnabled");
        for (const char* name : {"inputPulse1", "inputPause1", "inputMoreOn1", "inputLessOn1"})
            QTEST(child<QWidget>(widget, name)->isEnabled(), "pulseEnabled");
        QTEST(child<QWidget>(widget, "inputMoreCount1")->isEnabled(), "moreEnabled");
        QTEST(child<QWidget>(widget, "inputMorePeriod1")->isEnabled(), "moreEnabled");
        QTEST(child<QWidget>(widget, "inputLessCount1")->isEnabled(), "lessEnabled");
        QTEST(child<QWidget>(widget, "inputLessPeriod1")->isEnabled(), "lessEnabled");
        // The other inputs keep their own state.
        QVERIFY(!child<QComboBox>(widget, "inputGuard2")->isEnabled());
    }

    // Alarm byte 0 holds flags: bit value 1 ticks the "more" checkbox and 2 ticks the "less"
    // checkbox. In pulse mode the flags come back as loaded; in guard mode storeSettings writes 0
    // even though the boxes were shown checked.
    void alarmFlags_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("moreChecked");
        QTest::addColumn<bool>("lessChecked");
        QTest::addColumn<int>("storedFlags");
        QTest::newRow("pulse, less only") << 1 << 2 << false << true << 2;
        QTest::newRow("pulse, both") << 1 << 3 << true << true << 3;
        QTest::newRow("pulse, more only") << 1 << 1 << true << false << 1;
        QTest::newRow("guard, less only") << 2 << 2 << false << true << 0;
        QTest::newRow("guard, both") << 2 << 3 << true << true << 0;
    }

    void alarmFlags()
    {
        QFETCH(int, mode);
        QFETCH(int, flags);
        // Only input 1 is set up directly in the image; loadSettings must read both the mode and
        // the flag byte for the checkboxes to reflect them.
        settingsImage.inputMode1 = uint8_t(mode);
        settingsImage.pulseAlarm1[0] = uint8_t(flags);
        InputsSettingsWidget widget;
        widget.loadSettings();
        QTEST(child<QCheckBox>(widget, "inputMoreOn1")->isChecked(), "moreChecked");
        QTEST(child<QCheckBox>(widget, "inputLessOn1")->isChecked(), "lessChecked");
        widget.storeSettings();
        QTEST(int(settingsImage.pulseAlarm1[0]), "storedFlags");
    }

    // Sets every editor of input 6 to a distinctive value, often at the top of its range, so each
    // byte of the stored records can be traced back to one editor.
    void storeWritesEveryField()
    {
        InputsSettingsWidget widget;
        widget.loadSettings();
        QComboBox* mode = child<QComboBox>(widget, "inputMode6");
        mode->setCurrentIndex(mode->findData(1));
        QComboBox* guard = child<QComboBox>(widget, "inputGuard6");
        guard->setCurrentIndex(guard->findData(3));
        child<QSpinBox>(widget, "inputPulse6")->setValue(0x1234);
        child<QSpinBox>(widget, "inputPause6")->setValue(65535);
        child<QCheckBox>(widget, "inputMoreOn6")->setChecked(true);
        child<QSpinBox>(widget, "inputMoreCount6")->setValue(2147483647);
        QComboBox* more = child<QComboBox>(widget, "inputMorePeriod6");
        more->setCurrentIndex(more->findData(5));
        child<QSpinBox>(widget, "inputLessCount6")->setValue(0x01020304);
        QComboBox* less = child<QComboBox>(widget, "inputLessPeriod6");
        less->setCurrentIndex(less->findData(11));
        widget.storeSettings();

        QCOMPARE(int(settingsImage.inputMode6), 1);
        QCOMPARE(int(settingsImage.guardMode6), 3);
        // The filter record is the pulse and pause values as two little-endian 16-bit numbers:
        // 0x1234 becomes 34 12 and 65535 becomes FF FF.
        const uint8_t filter[] = {0x34, 0x12, 0xFF, 0xFF};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.pulseFilter6), 4),
                 QByteArray(reinterpret_cast<const char*>(filter), 4));
        // The 11-byte alarm record, as this test lays it out, is flags (1: only "more" checked),
        // more-period code 5, more count 2147483647 as little-endian FF FF FF 7F, less-period code
        // 11, then less count 0x01020304 as 04 03 02 01.
        const uint8_t alarm[] = {0x01, 5, 0xFF, 0xFF, 0xFF, 0x7F, 11, 0x04, 0x03, 0x02, 0x01};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.pulseAlarm6), 11),
                 QByteArray(reinterpret_cast<const char*>(alarm), 11));
    }

    void hiddenRowsTravelUnchanged()
    {
        // Values inside the editors' ranges come back byte for byte, shown or not.
        const uint8_t modes[6] = {1, 2, 1, 2, 1, 2};
        uint8_t* modeFields[6] = {&settingsImage.inputMode1, &settingsImage.inputMode2,
                                  &settingsImage.inputMode3, &settingsImage.inputMode4,
                                  &settingsImage.inputMode5, &settingsImage.inputMode6};
        uint8_t* guardFields[6] = {&settingsImage.guardMode1, &settingsImage.guardMode2,
                                   &settingsImage.guardMode3, &settingsImage.guardMode4,
                                   &settingsImage.guardMode5, &settingsImage.guardMode6};
        uint8_t* filters[6] = {settingsImage.pulseFilter1, settingsImage.pulseFilter2,
                               settingsImage.pulseFilter3, settingsImage.pulseFilter4,
                               settingsImage.pulseFilter5, settingsImage.pulseFilter6};
        uint8_t* alarms[6] = {settingsImage.pulseAlarm1, settingsImage.pulseAlarm2,
                              settingsImage.pulseAlarm3, settingsImage.pulseAlarm4,
                              settingsImage.pulseAlarm5, settingsImage.pulseAlarm6};
        // Gives each of the six inputs a different mode, guard code, filter and alarm record. The
        // pulse values are 266 and up, inside the pulse box's minimum of 2. Guard-mode inputs get
        // flag 0, because storing in guard mode writes 0 and any other value would not survive the
        // round trip.
        for (int i = 0; i < 6; ++i) {
            *modeFields[i] = modes[i];
            *guardFields[i] = uint8_t(1 + i % 3);
            const uint8_t filter[] = {uint8_t(10 + i), 1, uint8_t(20 + i), 2};
            std::memcpy(filters[i], filter, 4);
            const uint8_t flags = modes[i] == 1 ? uint8_t(1 + i % 3) : 0;
            const uint8_t alarm[] = {flags, 6, uint8_t(i), 0, 1, 0, 3, uint8_t(2 * i), 0, 0, 1};
            std::memcpy(alarms[i], alarm, 11);
        }
        // A raw copy of the whole image, compared with memcmp after load and store, catches any
        // byte that a hidden row rewrites.
        SettingsImage before;
        std::memcpy(&before, &settingsImage, sizeof before);

        InputsSettingsWidget widget;
        // With two inputs shown, rows 3 to 6 are hidden rather than destroyed; the checks below
        // require their label, mode and period editors to be hidden while row 2 stays visible.
        widget.setInputCount(2);
        QVERIFY(!child<QWidget>(widget, "inputMode2")->isHidden());
        for (int input = 3; input <= 6; ++input) {
            for (const char* name : {"inputLabel", "inputMode", "inputLessPeriod"})
                QVERIFY(child<QWidget>(widget, name + QString::number(input))->isHidden());
        }
        widget.loadSettings();
        widget.storeSettings();
        QVERIFY(std::memcmp(&before, &settingsImage, sizeof before) == 0);

        // Going back to six inputs must show the hidden rows again.
        widget.setInputCount(6);
        QVERIFY(!child<QWidget>(widget, "inputLessPeriod6")->isHidden());
    }

    void hiddenRowsGiveRoomBack()
    {
        // In a group, as in the window: the group follows the visible rows both ways.
        QWidget group;
        // The widget is added to a layout that owns it, so the group's size hint depends on the
        // widget's rows, as it would inside a window.
        auto* widget = new InputsSettingsWidget;
        (new QVBoxLayout(&group))->addWidget(widget);
        group.show();
        // Processing events lets queued layout requests run, so each size hint is read after the
        // change of row visibility has been applied.
        QCoreApplication::processEvents();
        const int sixRows = group.sizeHint().height();
        widget->setInputCount(2);
        QCoreApplication::processEvents();
        const int twoRows = group.sizeHint().height();
        QVERIFY2(twoRows < sixRows, qPrintable(QString("%1 %2").arg(twoRows).arg(sixRows)));
        widget->setInputCount(6);
        QCoreApplication::processEvents();
        // Showing all six rows again must give back exactly the starting height, not just a larger
        // one.
        QCOMPARE(group.sizeHint().height(), sixRows);
    }

    void unlistedPeriod()
    {
        // Bytes 1 and 6 of an alarm record are the more- and less-period codes; 12 and 8 are used
        // here as codes that neither selector lists, so both combos end up with no current item
        // (-1).
        settingsImage.pulseAlarm2[1] = 12;
        settingsImage.pulseAlarm2[6] = 8;
        InputsSettingsWidget widget;
        widget.loadSettings();
        QCOMPARE(child<QComboBox>(widget, "inputMorePeriod2")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(widget, "inputLessPeriod2")->currentIndex(), -1);
        // Storing keeps a code the selector cannot show instead of writing a zero.
        widget.storeSettings();
        QCOMPARE(int(settingsImage.pulseAlarm2[1]), 12);
        QCOMPARE(int(settingsImage.pulseAlarm2[6]), 8);
    }

    void languageChangeReappliesTexts()
    {
        InputsSettingsWidget widget;
        widget.loadSettings();
        QComboBox* period = child<QComboBox>(widget, "inputMorePeriod1");
        // The current item of the period box is whatever loadSettings picked from the defaults;
        // after the language change that same index must show "24 hours" and stay selected.
        const int selected = period->currentIndex();
        // Overwriting texts with "x" before the event proves that the LanguageChange handler sets
        // them again instead of leaving them untouched.
        child<QLabel>(widget, "inputLabel3")->setText("x");
        child<QLabel>(widget, "inputsModeHeader")->setText("x");
        period->setItemText(selected, "x");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&widget, &change);
        QCOMPARE(child<QLabel>(widget, "inputLabel3")->text(), QString("Input 3:"));
        QCOMPARE(child<QLabel>(widget, "inputsModeHeader")->text(), QString("Input mode:"));
        QCOMPARE(period->itemText(selected), QString("24 hours"));
        QCOMPARE(period->currentIndex(), selected);
    }
};

QTEST_MAIN(TestInputsSettingsWidget)
#include "tst_inputssettingswidget.moc"
