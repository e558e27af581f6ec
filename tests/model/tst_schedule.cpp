/*
 * Checks the 13-byte schedule record and the helpers around it: conversion to and from bytes, the
 * export form, and the selection that a settings page edits. scheduleSelection reads a record into
 * per-type fields. applyScheduleSelection writes those fields back over an existing record and
 * keeps every bit the selection does not cover, so reading, switching type and writing back loses
 * nothing. The period-code tests fix the texts, the selector lists and the separate list for the
 * water-meter model.
 */
#include "devicetypes.h"
#include "periodcodes.h"
#include "schedule.h"

#include <QtTest>
#include <cstddef>

// Lets QList<int> serve as a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Takes exactly 26 hex digits, which is one record; the size check is a Q_ASSERT, so it only runs
// in debug builds.
TSchedule fromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Q_ASSERT(bytes.size() == int(sizeof(TSchedule)));
    return scheduleFromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()));
}

// Inverse of fromHex through scheduleToBytes, used to compare whole records byte for byte.
QByteArray toBytes(const TSchedule& schedule)
{
    QByteArray bytes(int(sizeof(TSchedule)), '\0');
    scheduleToBytes(schedule, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// Reduces selector items to their codes, so lists can be compared without their texts.
QList<int> codes(const QList<SelectorItem>& items)
{
    QList<int> result;
    for (const SelectorItem& item : items)
        result.append(item.code);
    return result;
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void layout()
    {
        // Packed layout with no padding: type at 0, the hour-and-random byte at 1, week days at 2,
        // then four-byte month days at 3, four-byte hours at 7 and the two-byte five-minute mask
        // at 11.
        QCOMPARE(sizeof(TSchedule), size_t(13));
        QCOMPARE(offsetof(TSchedule, hourAndRandom), size_t(1));
        QCOMPARE(offsetof(TSchedule, weekDays), size_t(2));
        QCOMPARE(offsetof(TSchedule, monthDays), size_t(3));
        QCOMPARE(offsetof(TSchedule, hours), size_t(7));
        QCOMPARE(offsetof(TSchedule, fiveMinutes), size_t(11));

        // Multi-byte fields are little-endian. Month-day bytes 03 80 00 00 read as 0x00008003,
        // hour bytes 01 00 00 80 as 0x80000001 and five-minute bytes 01 0f as 0x0f01. Writing the
        // record back gives the same 13 bytes.
        const TSchedule s = fromHex("0385fe0380000001000080010f");
        QCOMPARE(s.type, uint8_t(3));
        QCOMPARE(s.hourAndRandom, uint8_t(0x85));
        QCOMPARE(s.weekDays, uint8_t(0xfe));
        QCOMPARE(uint32_t(s.monthDays), uint32_t(0x00008003));
        QCOMPARE(uint32_t(s.hours), uint32_t(0x80000001));
        QCOMPARE(uint16_t(s.fiveMinutes), uint16_t(0x0f01));
        QCOMPARE(toBytes(s), QByteArray::fromHex("0385fe0380000001000080010f"));
    }

    void retryRecord()
    {
        QCOMPARE(kMaxRetryAttempts, 255);
        QCOMPARE(kMaxRetryPause, 65535);
        // The retry record is three bytes, the attempts and then a little-endian pause; both
        // maxima pack to ff ff ff.
        uint8_t bytes[3] = {};
        retryToBytes({uint8_t(kMaxRetryAttempts), uint16_t(kMaxRetryPause)}, bytes);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes), 3),
                 QByteArray::fromHex("ffffff"));
        // Pause bytes 0x2c, 0x01 read as 0x012c = 300.
        const uint8_t stored[3] = {3, 0x2c, 0x01};
        const TScheduleRetry retry = retryFromBytes(stored);
        QCOMPARE(int(retry.attempts), 3);
        QCOMPARE(int(retry.pause), 300);
    }

    void exportForm_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<bool>("hasHour");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("random");

        // Byte 1 is 0x85: hour 5 in its low five bits and random in bit 7. The month-day mask
        // 0x00008003 has bits 0, 1 and 15 set, which export as items 0, 1 and 15.
        QTest::newRow("monthly 0, 1, 15 at 5 random")
            << QByteArray("03850003800000000000000000") << "monthly" << QList<int>{0, 1, 15} << true
            << 5 << true;
        // Five-minute mask 0x0801 has bits 0 and 11 set. Each bit stands for five minutes, so the
        // items are 0 and 55. Hourly and daily records export no hour.
        QTest::newRow("hourly 0x0801") << QByteArray("01000000000000000000000108") << "hourly"
                                       << QList<int>{0, 55} << false << 0 << false;
        // Mask 0xf002: only the low 12 bits count, so bit 1 gives item 5 and the top nibble is
        // dropped.
        QTest::newRow("hourly ignores kept bits")
            << QByteArray("01ff00000000000000000002f0") << "hourly" << QList<int>{5} << false << 0
            << false;
        // Hours mask 0xff800001: bits 0 and 23 give items 0 and 23, and the top byte lies outside
        // the 24 hours.
        QTest::newRow("daily 0 and 23, kept bits ignored")
            << QByteArray("02000000000000010080ff0000") << "daily" << QList<int>{0, 23} << false
            << 0 << false;
        // Week-day byte 0x83: bit 0 is not a day, so bits 1 and 7 give items 1 and 7. Byte 1 is
        // 0x17, which is hour 23 without random.
        QTest::newRow("weekly, bit 0 kept") << QByteArray("04178300000000000000000000") << "weekly"
                                            << QList<int>{1, 7} << true << 23 << false;
        // Byte 1 is 0xe0: hour 0 with random, with bits 5 and 6 ignored. Month mask 0x80000001
        // gives items 0 and 31, so all 32 bits count.
        QTest::newRow("monthly last day and 31")
            << QByteArray("03e00001000080000000000000") << "monthly" << QList<int>{0, 31} << true
            << 0 << true;
        // Types outside 1 to 4 export no name and no items, but they still report the hour and
        // random flag from byte 1; in the type 7 row, 0x81 is hour 1 with random.
        QTest::newRow("type 0") << QByteArray("00000000000000000000000000") << "" << QList<int>{}
                                << true << 0 << false;
        QTest::newRow("type 7") << QByteArray("0781ffffffffffffffffffffff") << "" << QList<int>{}
                                << true << 1 << true;
    }

    void exportForm()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QString, typeName);
        QFETCH(QList<int>, items);
        QFETCH(bool, hasHour);
        QFETCH(int, hour);
        QFETCH(bool, random);
        const ScheduleExport exported = scheduleExport(fromHex(hex.constData()));
        QCOMPARE(exported.typeName, typeName);
        QCOMPARE(exported.items, items);
        QCOMPARE(exported.hasHour, hasHour);
        if (hasHour) {
            QCOMPARE(exported.hour, hour);
            QCOMPARE(exported.random, random);
        }
    }

    void zeroTypeIsReadAsDaily()
    {
        TSchedule schedule = fromHex("00000000000000000000000000");
        // Returns true only when it changed something. The first call turns type 0 into daily, the
        // second finds nothing to do, and a weekly record is left alone.
        QVERIFY(normaliseScheduleType(schedule));
        QCOMPARE(schedule.type, uint8_t(ScheduleDaily));
        QVERIFY(!normaliseScheduleType(schedule));

        const ScheduleSelection selection = scheduleSelection(schedule);
        QCOMPARE(selection.type, uint8_t(ScheduleDaily));
        QCOMPARE(selection.hours, uint32_t(0));
        // Writing the selection back stores the daily type byte and leaves every mask at zero.
        const TSchedule written = applyScheduleSelection(schedule, selection);
        QCOMPARE(toBytes(written), QByteArray::fromHex("02000000000000000000000000"));

        TSchedule weekly = fromHex("04000000000000000000000000");
        QVERIFY(!normaliseScheduleType(weekly));
        QCOMPARE(weekly.type, uint8_t(ScheduleWeekly));
    }

    void selectionFromSchedule()
    {
        // Byte 1 is 0xf7: hour 23 (low bits 10111) with random, and both the monthly and the
        // weekly page take it. The all-ones masks come back trimmed to their valid bits: 24 hours,
        // all 32 month days, week-day byte 0x81 losing bit 0 to give 0x80, and 12 five-minute
        // bits.
        const ScheduleSelection s = scheduleSelection(fromHex("03f781ffffffffffffffffffff"));
        QCOMPARE(s.type, uint8_t(3));
        QCOMPARE(s.monthlyHour, 23);
        QCOMPARE(s.weeklyHour, 23);
        QVERIFY(s.monthlyRandom && s.weeklyRandom);
        QCOMPARE(s.hours, uint32_t(0x00ffffff));
        QCOMPARE(s.monthDays, uint32_t(0xffffffff));
        QCOMPARE(s.weekDays, uint8_t(0x80));
        QCOMPARE(s.fiveMinutes, uint16_t(0x0fff));
    }

    void writeBack_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("hours");
        QTest::addColumn<uint>("monthDays");
        QTest::addColumn<int>("weekDays");
        QTest::addColumn<int>("fiveMinutes");
        QTest::addColumn<QByteArray>("expected");

        // Bytes: type, byte 1, weekDays, monthDays, hours, fiveMinutes. The monthly page holds
        // hour 5 with random on, the weekly page hour 9 with random off.
        QTest::newRow("hourly keeps byte 1") << QByteArray("02"
                                                           "e7"
                                                           "00"
                                                           "00000000"
                                                           "00000000"
                                                           "0000")
                                             << int(ScheduleHourly) << 0u << 0u << 0 << 0x0801
                                             << QByteArray("01"
                                                           "e7"
                                                           "00"
                                                           "00000000"
                                                           "00000000"
                                                           "0108");
        // Changing to hourly or daily rewrites only the type byte and that type's mask. Here hours
        // 0x00800001 are stored as 01 00 80 00 and byte 1 stays 0x66, just as 0x0801 went into the
        // five-minute bytes as 01 08 in the row above.
        QTest::newRow("daily keeps byte 1") << QByteArray("01"
                                                          "66"
                                                          "00"
                                                          "00000000"
                                                          "00000000"
                                                          "0000")
                                            << int(ScheduleDaily) << 0x00800001u << 0u << 0 << 0
                                            << QByteArray("02"
                                                          "66"
                                                          "00"
                                                          "00000000"
                                                          "01008000"
                                                          "0000");
        // Monthly takes hour 5 and random from the monthly page. From 0x60 it keeps bits 5 and 6,
        // then adds random 0x80 and hour 5, giving 0xe5.
        QTest::newRow("monthly writes hour and random, keeps bits 5-6")
            << QByteArray("02"
                          "60"
                          "00"
                          "00000000"
                          "00000000"
                          "0000")
            << int(ScheduleMonthly) << 0u << 0x00008003u << 0 << 0
            << QByteArray("03"
                          "e5"
                          "00"
                          "03800000"
                          "00000000"
                          "0000");
        // Weekly takes hour 9 without random from the weekly page. Of 0xff only 0x60 is kept, and
        // adding 9 gives 0x69.
        QTest::newRow("weekly writes from its own page")
            << QByteArray("02"
                          "ff"
                          "00"
                          "00000000"
                          "00000000"
                          "0000")
            << int(ScheduleWeekly) << 0u << 0u << 0x82 << 0
            << QByteArray("04"
                          "69"
                          "82"
                          "00000000"
                          "00000000"
                          "0000");
        // Bits outside the valid ranges (week-day bit 0, the top byte of hours, the top nibble of
        // five minutes) survive a selection of all zeros. Every mask is written whatever the type.
        QTest::newRow("kept bits survive cleared boxes") << QByteArray("02"
                                                                       "00"
                                                                       "01"
                                                                       "00000000"
                                                                       "000000ff"
                                                                       "00f0")
                                                         << int(ScheduleDaily) << 0u << 0u << 0 << 0
                                                         << QByteArray("02"
                                                                       "00"
                                                                       "01"
                                                                       "00000000"
                                                                       "000000ff"
                                                                       "00f0");
        // An all-ones selection sets only the valid bits: week days become 0xfe, hours 0x00ffffff
        // and five minutes 0x0fff, all stored little-endian.
        QTest::newRow("kept bits are not set from outside the boxes")
            << QByteArray("02"
                          "00"
                          "00"
                          "00000000"
                          "00000000"
                          "0000")
            << int(ScheduleDaily) << 0xffffffffu << 0u << 0xff << 0xffff
            << QByteArray("02"
                          "00"
                          "fe"
                          "00000000"
                          "ffffff00"
                          "ff0f");
        // The month-day mask keeps no bits, so 0x2 replaces all 32 bits of 0xffffffff. The empty
        // byte 1 becomes 0x85 from the monthly page.
        QTest::newRow("day mask is written whole") << QByteArray("03"
                                                                 "00"
                                                                 "00"
                                                                 "ffffffff"
                                                                 "00000000"
                                                                 "0000")
                                                   << int(ScheduleMonthly) << 0u << 0x2u << 0 << 0
                                                   << QByteArray("03"
                                                                 "85"
                                                                 "00"
                                                                 "02000000"
                                                                 "00000000"
                                                                 "0000");
        // A type with no page stores its code and leaves byte 1 as it was.
        QTest::newRow("unknown type keeps byte 1") << QByteArray("02"
                                                                 "11"
                                                                 "00"
                                                                 "00000000"
                                                                 "00000000"
                                                                 "0000")
                                                   << 7 << 0u << 0u << 0 << 0
                                                   << QByteArray("07"
                                                                 "11"
                                                                 "00"
                                                                 "00000000"
                                                                 "00000000"
                                                                 "0000");
    }

    void writeBack()
    {
        QFETCH(QByteArray, existing);
        QFETCH(int, type);
        QFETCH(uint, hours);
        QFETCH(uint, monthDays);
        QFETCH(int, weekDays);
        QFETCH(int, fiveMinutes);
        QFETCH(QByteArray, expected);

        ScheduleSelection selection;
        selection.type = uint8_t(type);
        selection.hours = hours;
        selection.monthDays = monthDays;
        selection.weekDays = uint8_t(weekDays);
        selection.fiveMinutes = uint16_t(fiveMinutes);
        selection.monthlyHour = 5;
        selection.monthlyRandom = true;
        selection.weeklyHour = 9;
        selection.weeklyRandom = false;
        const TSchedule result = applyScheduleSelection(fromHex(existing.constData()), selection);
        // The expected value is hex text, so a failing row prints which byte differs.
        QCOMPARE(toBytes(result).toHex(), expected);
    }

    void hourIsStoredAsLowFiveBits()
    {
        ScheduleSelection selection;
        selection.type = ScheduleWeekly;
        selection.weeklyHour = 33;
        const TSchedule result =
            applyScheduleSelection(fromHex("04600000000000000000000000"), selection);
        // 33 & 0x1f = 1. With bits 5 and 6 of 0x60 kept and random off, the byte is 0x61.
        QCOMPARE(result.hourAndRandom, uint8_t(0x61));
    }

    void switchingTypeKeepsSelections()
    {
        const TSchedule monthly = fromHex("03050003800000000000000000");
        ScheduleSelection selection = scheduleSelection(monthly);
        selection.type = ScheduleHourly;
        // Hourly still writes the month mask, which leaves 0x8003 in place.
        const TSchedule hourly = applyScheduleSelection(monthly, selection);
        QCOMPARE(uint32_t(hourly.monthDays), uint32_t(0x8003));
        selection = scheduleSelection(hourly);
        selection.type = ScheduleMonthly;
        // Byte 1 is 0x05, hour 5 without random, and the selection read back carries it. So
        // monthly to hourly to monthly restores all 13 bytes.
        QCOMPARE(toBytes(applyScheduleSelection(hourly, selection)), toBytes(monthly));
    }

    void periodTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The same codes name both collection and transmission periods. Codes with no period, such
        // as 0, 8 and anything above 11, read "unknown".
        const QList<QPair<int, const char*>> cases = {
            {5, "5m"},      {6, "15m"},     {7, "30m"},      {1, "1h"},       {9, "2h"},
            {10, "3h"},     {11, "4h"},     {2, "6h"},       {3, "12h"},      {4, "24h"},
            {0, "unknown"}, {8, "unknown"}, {12, "unknown"}, {38, "unknown"}, {255, "unknown"}};
        for (const auto& entry : cases)
            QTest::addRow("code %d", entry.first)
                << entry.first << QString::fromLatin1(entry.second);
    }

    void periodTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(collectionPeriodToString(ECollectionPeriod(code)), text);
        QCOMPARE(transmissionPeriodToString(ETransPeriod(code)), text);
    }

    void periodSelectors()
    {
        // Selector order goes by duration, not by code: 5, 15 and 30 minutes, then 1 to 24 hours.
        // Every model except the water-meter one shares this list, as do model 0 and the standard
        // list.
        const QList<int> plain = {5, 6, 7, 1, 9, 10, 11, 2, 3, 4};
        for (EDeviceType model : allDeviceTypes()) {
            if (model != WQ)
                QCOMPARE(codes(periodSelectorItems(model)), plain);
        }
        QCOMPARE(codes(periodSelectorItems(0)), plain);
        QCOMPARE(codes(standardPeriodSelectorItems()), plain);

        // The water-meter list starts at 6 hours and continues with the multi-day codes 12 to 38.
        QList<int> wq = {2, 3, 4};
        for (int code = 12; code <= 38; ++code)
            wq.append(code);
        const QList<SelectorItem> wqItems = periodSelectorItems(WQ);
        QCOMPARE(codes(wqItems), wq);
        QCOMPARE(wqItems.at(0).text, QStringLiteral("6 hours"));

        const QList<SelectorItem> items = standardPeriodSelectorItems();
        const QStringList texts = {"5 minutes", "15 minutes", "30 minutes", "1 hour",   "2 hour",
                                   "3 hour",    "4 hour",     "6 hours",    "12 hours", "24 hours"};
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i).text, texts.at(i));
    }

    void multiDayTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // In these rows code c lists the multiples of c − 10 up to 30. So 17 gives 7, 14, 21 and
        // 28, while 26 gives only 16 with the singular "day". Codes outside 12 to 38 give an empty
        // text.
        QTest::newRow("12") << 12 << "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 days of the month";
        QTest::newRow("13") << 13 << "3,6,9,12,15,18,21,24,27,30 days of the month";
        QTest::newRow("17") << 17 << "7,14,21,28 days of the month";
        QTest::newRow("23") << 23 << "13,26 days of the month";
        QTest::newRow("25") << 25 << "15,30 days of the month";
        QTest::newRow("26") << 26 << "16 day of the month";
        QTest::newRow("38") << 38 << "28 day of the month";
        QTest::newRow("11") << 11 << "";
        QTest::newRow("39") << 39 << "";
    }

    void multiDayTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(multiDayPeriodText(uint8_t(code)), text);
        // For the multi-day codes, the selector text is the same string.
        if (code >= 12 && code <= 38)
            QCOMPARE(periodSelectorText(uint8_t(code)), text);
    }

    void selectorTextOfPlainCodes()
    {
        // Plain codes have selector texts, but codes with no period give an empty string rather
        // than "unknown".
        QCOMPARE(periodSelectorText(11), QStringLiteral("4 hour"));
        QCOMPARE(periodSelectorText(8), QString());
        QCOMPARE(periodSelectorText(0), QString());
    }

    void scheduleTypes()
    {
        const QList<SelectorItem> items = scheduleTypeSelectorItems();
        // Type codes 1 to 4 are offered in code order, hourly first and weekly last; names outside
        // 1 to 4 are empty.
        QCOMPARE(codes(items), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(items.at(0).text, QStringLiteral("hourly"));
        QCOMPARE(items.at(3).text, QStringLiteral("weekly"));
        QCOMPARE(scheduleTypeName(2), QStringLiteral("daily"));
        QCOMPARE(scheduleTypeName(0), QString());
        QCOMPARE(scheduleTypeName(5), QString());
    }
};

QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
