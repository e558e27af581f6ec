/*
 * Checks the static setting table against the image's per-row ID, field, size and group functions.
 * Lookups by ID and by name must return the record's own address, and names and labels must be
 * unique. Chosen rows must carry the expected IDs, widths, value kinds, secrecy and supported
 * models, while unknown IDs and names give null. The last test loads the Russian catalogue from
 * resources, checks that every label is translated, and checks that displayLabel follows whichever
 * translator is installed when it is called.
 */
#include "settingregistry.h"
#include "settingsimage.h"
#include "tarnresources.h"

#include <QTranslator>
#include <QtTest>

// The records are checked against the row functions of the image and against this test's own
// expectations, written from the device's table rather than read back from the code.
class TestSettingRegistry : public QObject
{
    Q_OBJECT

private slots:
    void oneRecordPerRow()
    {
        // The table must hold exactly one record per image row, so the row count fixes the table
        // size before the per-record checks run.
        QCOMPARE(int(settingTable().size()), kSettingRowCount);
        QSet<QString> names;
        QSet<QString> labels;
        for (const SettingInfo& setting : settingTable()) {
            const int row = setting.row();
            // Each record's own row must give back the same ID, field, width and group through the
            // image's row functions, so the two descriptions cannot drift apart.
            QCOMPARE(int(setting.id), int(settingIdAt(row)));
            QCOMPARE(setting.field(), settingFieldAt(row));
            QCOMPARE(int(setting.width), int(settingSizeAt(row)));
            QCOMPARE(int(setting.group), int(settingGroupAt(row)));
            // Pointer equality, not value equality: both lookups must hand back the address inside
            // the table itself.
            QCOMPARE(findSetting(setting.id), &setting);
            QCOMPARE(findSettingByName(QLatin1String(setting.name)), &setting);
            names.insert(QLatin1String(setting.name));
            // A null or empty label fails here and reports the setting's name.
            QVERIFY2(setting.label && *setting.label, setting.name);
            labels.insert(QLatin1String(setting.label));
            // Only elementary numeric kinds have a nonzero element width; for those the elements
            // must tile the whole field, e.g. two 16-bit elements in a 4-byte pulse filter.
            if (setting.elementWidth)
                QCOMPARE(setting.elementCount() * setting.elementWidth, int(setting.width));
        }
        // A duplicate name or label collapses in the set, so its size drops below the row count.
        QCOMPARE(names.size(), kSettingRowCount);
        QCOMPARE(labels.size(), kSettingRowCount);
    }

    void unknownIdIsNoSetting_data()
    {
        QTest::addColumn<int>("id");
        // The probes cover zero, a gap inside the ID range, a value past the last ID, and the
        // largest 16-bit ID.
        QTest::newRow("zero") << 0;
        QTest::newRow("between the groups") << 999;
        QTest::newRow("past the last") << 9999;
        QTest::newRow("largest") << 0xFFFF;
    }

    void unknownIdIsNoSetting()
    {
        QFETCH(int, id);
        // The ID is cast to uint16_t because setting IDs are 16 bits wide; 0xFFFF is the largest
        // that fits.
        QCOMPARE(findSetting(uint16_t(id)), nullptr);
        // The table function keeps its fallback to the first row.
        QCOMPARE(settingIndexOf(uint16_t(id)), 0);
    }

    void unknownNameIsNoSetting()
    {
        // Name lookup is exact: a null string, a different case of a real name ("APN" for "apn")
        // and a longer name all miss.
        QCOMPARE(findSettingByName(QString()), nullptr);
        QCOMPARE(findSettingByName("APN"), nullptr);
        QCOMPARE(findSettingByName("apn2"), nullptr);
    }

    void namedIds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("width");
        // The first and last rows bound the table; param1071 is an alias row that keeps its own ID
        // of 1071.
        QTest::newRow("first row") << "guardMode1" << 38 << 1;
        QTest::newRow("apn") << "apn" << 74 << 40;
        QTest::newRow("dns") << "dnsServers" << 257 << 8;
        QTest::newRow("device type") << "deviceTypeParam" << 1007 << 1;
        QTest::newRow("alias") << "param1071" << 1071 << 1;
        QTest::newRow("last row") << "oneWireOrder" << 1154 << 10;
    }

    void namedIds()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(int, width);
        const SettingInfo* setting = findSettingByName(name);
        QVERIFY(setting);
        QCOMPARE(int(setting->id), id);
        QCOMPARE(int(setting->width), width);
    }

    void aliasesShareTheirBytes()
    {
        // An alias points at the same bytes in the image as the setting it mirrors, while two
        // different aliases keep separate fields.
        QCOMPARE(settingField(SettingId::param1071), settingField(SettingId::param1024));
        QCOMPARE(settingField(SettingId::param1072), settingField(SettingId::param1025));
        QVERIFY(settingField(SettingId::param1071) != settingField(SettingId::param1072));
    }

    void valueKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("elementWidth");
        QTest::addColumn<int>("elementCount");
        // A Text, Bytes or Record value has no element width and no element count, so those rows
        // expect 0 and 0.
        const int u = int(SettingKind::Unsigned), s = int(SettingKind::Signed);
        QTest::newRow("byte") << "ipProtocol" << u << 1 << 1;
        QTest::newRow("16-bit") << "netRegTimeout" << u << 2 << 1;
        QTest::newRow("signed 16-bit") << "timeZone" << s << 2 << 1;
        QTest::newRow("signed byte") << "temperature" << s << 1 << 1;
        QTest::newRow("64-bit") << "meterPulseCount" << u << 8 << 1;
        QTest::newRow("two 16-bit") << "pulseFilter6" << u << 2 << 2;
        QTest::newRow("signed array") << "oneWireTemperatures" << s << 2 << 10;
        QTest::newRow("unsigned array") << "extModbusValues" << u << 2 << 40;
        QTest::newRow("text") << "mqttServer" << int(SettingKind::Text) << 0 << 0;
        // State values such as rsrp use the same kinds as device settings.
        QTest::newRow("state text") << "rsrp" << int(SettingKind::Text) << 0 << 0;
        QTest::newRow("bytes") << "deviceUid" << int(SettingKind::Bytes) << 0 << 0;
        QTest::newRow("schedule") << "collectSchedule" << int(SettingKind::Record) << 0 << 0;
        QTest::newRow("alarms") << "pulseAlarm3" << int(SettingKind::Record) << 0 << 0;
        QTest::newRow("date") << "meterInspectionDate" << int(SettingKind::Record) << 0 << 0;
    }

    void valueKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, elementWidth);
        QFETCH(int, elementCount);
        const SettingInfo* setting = findSettingByName(name);
        QVERIFY(setting);
        QCOMPARE(int(setting->kind), kind);
        QCOMPARE(int(setting->elementWidth), elementWidth);
        QCOMPARE(setting->elementCount(), elementCount);
    }

    void onlyPasswordsAreSecret()
    {
        QStringList secret;
        for (const SettingInfo& setting : settingTable()) {
            if (setting.secret)
                secret.append(QLatin1String(setting.name));
        }
        // The order follows the table rows, so adding or moving a secret row changes this list.
        QCOMPARE(secret, QStringList({"mqttPassword", "apnPassword", "settingsMqttPassword"}));
    }

    void supportedModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<uint8_t>>("models");
        QTest::newRow("every model")
            << "apn" << QList<uint8_t>{32, 61, 33, 56, 63, 34, 62, 35, 36, 29};
        QTest::newRow("water meter only") << "transmitPeriod" << QList<uint8_t>{36};
        QTest::newRow("current loop") << "currentLow" << QList<uint8_t>{34, 62};
        // A setting that no model supports, and a state value, both yield an empty list.
        QTest::newRow("no model") << "setting19" << QList<uint8_t>{};
        QTest::newRow("state") << "imei" << QList<uint8_t>{};
    }

    void supportedModels()
    {
        QFETCH(QString, name);
        QFETCH(QList<uint8_t>, models);
        const SettingInfo* setting = findSettingByName(name);
        QVERIFY(setting);
        QList<uint8_t> expected = models;
        QList<uint8_t> actual = setting->supportedModels();
        // Both lists are sorted, so the order that supportedModels returns does not matter.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        QCOMPARE(actual, expected);
        // isSupportedBy must agree with the list for each of the ten model codes, including those
        // the setting lacks.
        for (uint8_t model : {29, 32, 33, 34, 35, 36, 56, 61, 62, 63})
            QCOMPARE(setting->isSupportedBy(model), models.contains(model));
    }

    void everyLabelHasARussianTranslation()
    {
        initTarnResources();
        QTranslator russian;
        // initTarnResources must run first; otherwise the catalogue path in resources does not
        // resolve.
        QVERIFY(russian.load(QStringLiteral(":/QtLanguage_ru.qm")));
        QStringList missing;
        for (const SettingInfo& setting : settingTable()) {
            // Labels are translated in the "Setting" context; an empty result means the catalogue
            // lacks that label.
            if (russian.translate("Setting", setting.label).isEmpty())
                missing.append(QLatin1String(setting.label));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));

        // displayLabel translates at call time, so installing and then removing the translator
        // switches the same record between Russian and English.
        QCoreApplication::installTranslator(&russian);
        QCOMPARE(settingInfo(SettingId::oneWirePollPeriod).displayLabel(),
                 QString::fromUtf8("Период опроса 1-Wire, мин"));
        QCoreApplication::removeTranslator(&russian);
        QCOMPARE(settingInfo(SettingId::oneWirePollPeriod).displayLabel(),
                 QStringLiteral("1-Wire poll period, min"));
    }
};

QTEST_GUILESS_MAIN(TestSettingRegistry)
#include "tst_settingregistry.moc"
