/*
 * Tests the static setting table, the per-model support and state tables, record packing, default
 * values and device-model naming. The table has one row per setting, holding an ID, a width, a
 * group and a field in the global settingsImage; lookups go from row to ID, size or field pointer,
 * and settingIndexOf maps an ID back to a row. Two rows alias other rows' bytes; every other byte
 * of the image belongs to exactly one row. Each test begins from a cleared image with defaults
 * applied.
 */
#include "devicetypes.h"
#include "settingsimage.h"
#include "statelists.h"

#include <QtTest>

class TestSettingsImage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
    }

    void tableShape()
    {
        // Rows 0 to 95 are group 1, which holds the device settings; rows 96 to 156 are group 2.
        // Widths are 1 to 80 bytes, and no two rows share an ID.
        QCOMPARE(kSettingRowCount, 157);
        int groupOne = 0;
        QSet<uint16_t> ids;
        for (int row = 0; row < kSettingRowCount; ++row) {
            QVERIFY2(settingSizeAt(row) >= 1 && settingSizeAt(row) <= 80,
                     qPrintable(QString::number(row)));
            QCOMPARE(int(settingGroupAt(row)), row < 96 ? 1 : 2);
            groupOne += settingGroupAt(row) == 1;
            ids.insert(settingIdAt(row));
        }
        QCOMPARE(groupOne, 96);
        QCOMPARE(ids.size(), 157);
    }

    void rowsSpotCheck_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("width");
        QTest::newRow("guard 1") << 0 << 38 << 1;
        QTest::newRow("rs timeout") << 11 << 21 << 2;
        QTest::newRow("setting27") << 20 << 27 << 4;
        QTest::newRow("time zone") << 23 << 55 << 2;
        QTest::newRow("mqtt server") << 26 << 66 << 51;
        QTest::newRow("mqtt port") << 27 << 67 << 7;
        QTest::newRow("apn") << 32 << 74 << 40;
        QTest::newRow("apn user") << 33 << 75 << 30;
        QTest::newRow("modbus polls") << 39 << 93 << 40;
        QTest::newRow("poll formats") << 63 << 150 << 10;
        QTest::newRow("transmit schedule") << 72 << 210 << 13;
        QTest::newRow("retry") << 74 << 212 << 3;
        QTest::newRow("1-wire thresholds") << 75 << 250 << 40;
        QTest::newRow("pulse alarm 6") << 91 << 247 << 11;
        QTest::newRow("dns") << 95 << 257 << 8;
        QTest::newRow("device type") << 96 << 1007 << 1;
        QTest::newRow("modem model") << 97 << 1090 << 14;
        QTest::newRow("iccid") << 103 << 1065 << 21;
        QTest::newRow("1024") << 116 << 1024 << 1;
        QTest::newRow("1071") << 123 << 1071 << 1;
        QTest::newRow("temperatures") << 125 << 1039 << 20;
        QTest::newRow("meter pulses") << 130 << 1031 << 8;
        QTest::newRow("ext modbus") << 136 << 1103 << 80;
        QTest::newRow("mcc") << 140 << 1080 << 4;
        QTest::newRow("inspection date") << 152 << 1100 << 3;
        QTest::newRow("order") << 156 << 1154 << 10;
    }

    void rowsSpotCheck()
    {
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(int, width);
        QCOMPARE(int(settingIdAt(row)), id);
        QCOMPARE(int(settingSizeAt(row)), width);
        // The reverse lookup must land on the same row, which also shows that each listed ID is
        // unique.
        QCOMPARE(settingIndexOf(uint16_t(id)), row);
    }

    void outOfRangeAndLookup()
    {
        QCOMPARE(settingIndexOf(38), 0);
        // Unknown IDs also return row 0, so a result of 0 does not by itself mean that ID 38 was
        // found.
        QCOMPARE(settingIndexOf(9999), 0);
        QCOMPARE(settingIndexOf(1154), 156);
        QCOMPARE(settingIndexOf(1071), 123);
        // Rows 123 and 124 point at the fields of rows 116 and 117.
        QCOMPARE(settingFieldAt(123), settingFieldAt(116));
        QCOMPARE(settingFieldAt(124), settingFieldAt(117));
        // Past the last row, the size and ID are 0 and the field is null; the same holds below row
        // 0.
        QCOMPARE(int(settingSizeAt(157)), 0);
        QVERIFY(settingFieldAt(157) == nullptr);
        QCOMPARE(int(settingIdAt(200)), 0);
        QVERIFY(settingFieldAt(-1) == nullptr);
    }

    void fieldsDoNotOverlap()
    {
        // Apart from the 1071/1072 aliases every field owns its own bytes, and together they cover
        // the image.
        QVector<int> owner(int(sizeof(SettingsImage)), -1);
        for (int row = 0; row < kSettingRowCount; ++row) {
            if (row == 123 || row == 124)
                continue;
            const int offset =
                int(settingFieldAt(row) - reinterpret_cast<uint8_t*>(&settingsImage));
            for (int i = 0; i < settingSizeAt(row); ++i) {
                QVERIFY2(owner[offset + i] == -1, qPrintable(QString("row %1 overlaps").arg(row)));
                owner[offset + i] = row;
            }
        }
        // No byte is left unowned, so the image has no padding or unused bytes.
        QVERIFY(!owner.contains(-1));
    }

    void aliasing()
    {
        *settingFieldAt(settingIndexOf(1071)) = 0x5A;
        QCOMPARE(int(settingsImage.param1024), 0x5A);
        *settingFieldAt(settingIndexOf(1025)) = 0x11;
        // Writing through 1025 is seen through 1072, so 1072 aliases 1025.
        QCOMPARE(int(*settingFieldAt(settingIndexOf(1072))), 0x11);
    }

    void supportTable_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("RX-A") << 32 << 49 << 38 << 257;
        QTest::newRow("RX-A r2") << 61 << 49 << 38 << 94;
        QTest::newRow("RX-C") << 33 << 49 << 38 << 257;
        QTest::newRow("RX-C GSM") << 56 << 50 << 38 << 257;
        QTest::newRow("RX-C r2") << 63 << 49 << 38 << 170;
        QTest::newRow("RX-B") << 34 << 41 << 38 << 257;
        QTest::newRow("RX-B r2") << 62 << 41 << 38 << 94;
        QTest::newRow("RX-D") << 35 << 40 << 38 << 257;
        QTest::newRow("WQ") << 36 << 16 << 16 << 137;
        QTest::newRow("RX-E") << 29 << 43 << 38 << 257;
        QTest::newRow("unknown") << 30 << 0 << 0 << 0;
    }

    void supportTable()
    {
        QFETCH(int, model);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<uint16_t> ids = supportedSettingIds(uint8_t(model));
        QCOMPARE(ids.size(), count);
        if (count) {
            QCOMPARE(int(ids.first()), first);
            QCOMPARE(int(ids.last()), last);
        }
        for (uint16_t id : ids) {
            // Every supported ID is a device setting of group 1 and is found again by a table
            // lookup.
            QCOMPARE(int(settingGroupAt(settingIndexOf(id))), 1);
            QCOMPARE(int(settingIdAt(settingIndexOf(id))), int(id));
        }
    }

    void supportTableTotals()
    {
        // The total is the sum of the per-model counts: 49+49+49+50+49+41+41+40+16+43 = 427.
        QCOMPARE(supportTableSize(), 427);
        QVERIFY(isSettingSupported(32, 257));
        // A model code above 255 is cut to its low byte, so 0x120 is treated as model 32.
        QVERIFY(isSettingSupported(0x100 | 32, 257)); // only the low byte of the model counts
        QVERIFY(!isSettingSupported(61, 257));
        QVERIFY(isSettingSupported(36, 16));
        QVERIFY(!isSettingSupported(33, 16));
        // IDs that no model lists
        for (int id : {19, 22, 23, 24, 25, 26, 27, 90, 92, 108, 109, 110, 111, 112, 150, 225, 226,
                       227, 228}) {
            for (EDeviceType type : allDeviceTypes())
                QVERIFY(!isSettingSupported(type, uint16_t(id)));
        }
    }

    void packing()
    {
        QByteArray wq = packDeviceSettings(36);
        QList<int> ids;
        // Parses the packed block with the same record layout the file format uses.
        for (int pos = 0; pos + 3 <= wq.size();) {
            const int id = uint8_t(wq[pos]) | uint8_t(wq[pos + 1]) << 8;
            ids.append(id);
            pos += 3 + uint8_t(wq[pos + 2]);
        }
        QCOMPARE(ids,
                 (QList<int>{16, 49, 55, 94, 107, 66, 67, 68, 69, 126, 127, 74, 75, 76, 77, 137}));

        const QByteArray rxa = packDeviceSettings(32);
        int count = 0;
        for (int pos = 0; pos < rxa.size(); ++count) {
            const int id = uint8_t(rxa[pos]) | uint8_t(rxa[pos + 1]) << 8;
            // Packing leaves out the IDs that no model lists, and keeps 49 records to match RX-A's
            // count in the support table.
            QVERIFY(id != 92 && !(id >= 109 && id <= 112) && !(id >= 225 && id <= 228));
            pos += 3 + uint8_t(rxa[pos + 2]);
        }
        QCOMPARE(count, 49);

        const QByteArray rxe = packDeviceSettings(29);
        // Each pattern is one whole record, header and value together, holding that setting's
        // default.
        QVERIFY(rxe.contains(QByteArray::fromHex("14000102")));
        QVERIFY(rxe.contains(QByteArray::fromHex("6b0002") + QByteArray::fromHex("3c00")));
        // Model 0 has no support entries, so nothing is packed.
        QVERIFY(packDeviceSettings(0).isEmpty());
    }

    void defaults()
    {
        // Checks values set by applySettingDefaults, including array items that default to 0 next
        // to ones that do not.
        QCOMPARE(int(settingsImage.bandMask), 26);
        QCOMPARE(int(settingsImage.operationMode), 2);
        QCOMPARE(int(settingsImage.pulseAlarm3[1]), 4);
        QCOMPARE(int(settingsImage.pulseAlarm3[6]), 4);
        QCOMPARE(int(settingsImage.pulseAlarm3[0]), 0);
        QCOMPARE(int(settingsImage.inputMode6), 1);
        QCOMPARE(int(settingsImage.guardMode4), 1);
        QCOMPARE(int(settingsImage.oneWireOrder[9]), 9);
        QCOMPARE(int(settingsImage.currentHigh), 200);
        QCOMPARE(int(settingsImage.deviceTypeParam), 0);
    }

    void deviceModels_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("info");
        // The selector name and the info name can differ for the same code.
        QTest::newRow("32") << 32 << "Tarn RX-A"
                            << "Tarn RX-A";
        QTest::newRow("61") << 61 << "Tarn RX-A r2"
                            << "Tarn RX-A v2";
        QTest::newRow("63") << 63 << "Tarn RX-C r2"
                            << "Tarn RX-C v2";
        QTest::newRow("56") << 56 << "Tarn RX-C GSM"
                            << "Tarn RX-C GSM";
        QTest::newRow("36") << 36 << "WQ-1/WQ-2"
                            << "Kelda Tarn WMX";
        // An unknown code gives empty names instead of a placeholder.
        QTest::newRow("30") << 30 << ""
                            << "";
    }

    void deviceModels()
    {
        QFETCH(int, code);
        QFETCH(QString, selector);
        QFETCH(QString, info);
        QCOMPARE(deviceSelectorName(uint8_t(code)), selector);
        QCOMPARE(deviceInfoName(uint8_t(code)), info);
    }

    void deviceOrderAndFamilies()
    {
        QList<int> codes;
        for (EDeviceType t : allDeviceTypes())
            codes.append(t);
        // allDeviceTypes lists models by family, not by numeric code.
        QCOMPARE(codes, (QList<int>{32, 61, 34, 62, 33, 56, 63, 35, 29, 36}));
        QCOMPARE(deviceFamily(56), DeviceFamily::RXC);
        QCOMPARE(deviceFamily(62), DeviceFamily::RXB);
        QCOMPARE(deviceFamily(30), DeviceFamily::Unknown);
        QCOMPARE(deviceInputCount(61), 6);
        QCOMPARE(deviceInputCount(36), 0);
        QVERIFY(DeviceLists::isIn(DeviceLists::jsonOneWire, 29));
        QVERIFY(!DeviceLists::isIn(DeviceLists::jsonHall, 63));
    }

    void stateLists_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("last");
        QTest::newRow("32") << 32 << 40 << 1097;
        QTest::newRow("61") << 61 << 40 << 1097;
        QTest::newRow("33") << 33 << 41 << 1154;
        QTest::newRow("63") << 63 << 41 << 1154;
        QTest::newRow("56") << 56 << 41 << 1154;
        QTest::newRow("34") << 34 << 41 << 1154;
        QTest::newRow("62") << 62 << 41 << 1154;
        QTest::newRow("35") << 35 << 43 << 1154;
        QTest::newRow("36") << 36 << 36 << 1102;
        QTest::newRow("29") << 29 << 39 << 1103;
        QTest::newRow("unknown") << 30 << 0 << 0;
    }

    void stateLists()
    {
        QFETCH(int, model);
        QFETCH(int, count);
        QFETCH(int, last);
        const QList<uint16_t> ids = stateIdsFor(uint8_t(model));
        QCOMPARE(ids.size(), count);
        if (!count)
            return;
        // Every state list starts with ID 1007 and holds 1090 twice; each ID is still a real table
        // row.
        QCOMPARE(int(ids.first()), 1007);
        QCOMPARE(int(ids.last()), last);
        QCOMPARE(ids.count(1090), 2);
        for (uint16_t id : ids)
            QCOMPARE(int(settingIdAt(settingIndexOf(id))), int(id));
    }

    // 40+40+41*5+43+36+39 = 403, the sum of the state-list counts above.
    void stateTableTotal() { QCOMPARE(stateTableSize(), 403); }
};

QTEST_APPLESS_MAIN(TestSettingsImage)
#include "tst_settingsimage.moc"
