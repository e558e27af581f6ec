// Comparing settings (values by setting ID from an image or a record block) and showing their
// values as the window's editors do: texts, reduction to the differing parts, secrets.
#include "devicetypes.h"
#include "settingdisplay.h"
#include "settingsdiff.h"
#include "settingsimage.h"
#include "tarnresources.h"

#include <QRandomGenerator>
#include <QTranslator>
#include <QtTest>

namespace {

// Builds one block record: a little-endian 16-bit ID, a one-byte value length, then the value
// bytes.
QByteArray record(uint16_t id, const QByteArray& value)
{
    QByteArray bytes;
    bytes.append(char(id & 0xFF)).append(char(id >> 8)).append(char(value.size()));
    return bytes + value;
}

QByteArray text(const char* value, int width)
{
    // Pads the text with NULs up to the field width, e.g. "apn" becomes 3 letters and 37 zero
    // bytes for the 40-byte APN field.
    QByteArray bytes(value);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

QString shown(SettingId::Id id, const QByteArray& value)
{
    return SettingDisplay::text(settingInfo(id), value);
}

} // namespace

class TestSettingsDiff : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from a cleared image with its defaults applied, so values set by one
        // test do not leak into the next.
        clearSettingsImage();
        applySettingDefaults();
    }

    // The settings a model supports, with the image's bytes.
    void valuesOfAnImage()
    {
        // 180 is stored little-endian, which is why the expected bytes are b4 00.
        settingsImage.timeZone = 180;
        const SettingValues values = SettingValues::fromImage(settingsImage, WQ);
        QCOMPARE(values.model(), uint8_t(WQ));
        // The WQ model supports 16 settings; the transmit schedule is not among them, and the
        // first in row order is transmitPeriod.
        QCOMPARE(values.size(), 16);
        QCOMPARE(values.value(SettingId::timeZone), QByteArray::fromHex("b400"));
        QVERIFY(!values.contains(SettingId::transmitSchedule));
        QCOMPARE(values.settings().first()->id, SettingId::transmitPeriod);
    }

    // Records naming a device setting with its width are taken, whatever the model; unknown
    // IDs, wrong widths and state values are not; a record cut short ends the block.
    void valuesOfARecordBlock()
    {
        // The second record has an unknown ID and the third a width the band mask does not have.
        // imei is a state value, not a device setting. The last record is cut to 4 bytes: its
        // 3-byte header plus one of its two value bytes.
        const QByteArray block = record(SettingId::apn, text("apn", 40)) +
                                 record(9999, QByteArray(2, 'x')) +
                                 record(SettingId::bandMask, QByteArray(2, 'x')) +
                                 record(SettingId::imei, QByteArray(18, '1')) +
                                 record(SettingId::rsSpeed, QByteArray(1, 10)) +
                                 record(SettingId::timeZone, QByteArray(2, 0)).left(4);
        const SettingValues values = SettingValues::fromRecords(RXA, block);
        // Only the APN and the RS speed survive. The truncated time-zone record stops parsing, so
        // it is not counted.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.value(SettingId::apn), text("apn", 40));
        QCOMPARE(values.value(SettingId::rsSpeed), QByteArray(1, 10));
    }

    void comparison()
    {
        // Values from different models can still be compared, since the comparison goes by setting
        // ID.
        SettingValues a(RXC);
        SettingValues b(RXA);
        a.insert(SettingId::timeZone, QByteArray::fromHex("b400"));
        b.insert(SettingId::timeZone, QByteArray::fromHex("b400"));
        a.insert(SettingId::apn, text("one", 40));
        b.insert(SettingId::apn, text("two", 40));
        a.insert(SettingId::guardMode1, QByteArray(1, 1));
        b.insert(SettingId::guardMode1, QByteArray(1, 2));
        a.insert(SettingId::rsSpeed, QByteArray(1, 2));
        b.insert(SettingId::guardMode3, QByteArray(1, 2));
        // Equal time zones produce no entry; rsSpeed exists only in a and guardMode3 only in b.
        const SettingsComparison result = compareSettings(a, b);
        QCOMPARE(result.differences.size(), 2);
        // Setting-ID table order: guardMode1 is row 0, the APN row 32.
        QCOMPARE(result.differences.at(0).setting->id, SettingId::guardMode1);
        QCOMPARE(result.differences.at(1).setting->id, SettingId::apn);
        QCOMPARE(result.differences.at(1).a, text("one", 40));
        QCOMPARE(result.onlyInA.size(), 1);
        QCOMPARE(result.onlyInA.first()->id, SettingId::rsSpeed);
        QCOMPARE(result.onlyInB.first()->id, SettingId::guardMode3);
        QVERIFY(!result.equal());
        // A set compared with itself has no differences and no one-sided settings, so equal()
        // holds.
        QVERIFY(compareSettings(a, a).equal());
    }

    void displayForms_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, SettingId::Id id, const QByteArray& value,
                      const QString& text) { QTest::newRow(name) << int(id) << value << text; };
        // 59 01 little-endian is 345 minutes, or 5 h 45 min; c6 fd is -570 minutes, or -9 h 30
        // min.
        row("time zone", SettingId::timeZone, QByteArray::fromHex("5901"), "UTC+05:45");
        row("negative time zone", SettingId::timeZone, QByteArray::fromHex("c6fd"), "UTC-09:30");
        // 0x1a sets bits 1, 3 and 4, which give three bands. 0x80 sets only bit 7, which maps to
        // no band, so the raw bit is named instead.
        row("bands", SettingId::bandMask, QByteArray::fromHex("1a"), "Band 3, Band 8, Band 20");
        row("no band, unknown bit", SettingId::bandMask, QByteArray::fromHex("80"), "bit 7");
        row("guard condition", SettingId::guardMode2, QByteArray(1, 3), "short and open");
        // A code missing from the option list is shown as the bare number.
        row("code no list has", SettingId::guardMode2, QByteArray(1, 9), "9");
        row("period", SettingId::transmitPeriod, QByteArray(1, 17), "7,14,21,28 days of the month");
        row("speed", SettingId::rsSpeed, QByteArray(1, 10), "1200");
        // 10 27 little-endian is 0x2710, or 10000.
        row("answer time-out", SettingId::modbusAnswerTimeout, QByteArray::fromHex("1027"),
            "10000 ms");
        row("text", SettingId::apn, text("iot.operator", 40), "iot.operator");
        row("empty port", SettingId::settingsMqttPort, text("", 7), "(empty)");
        // 91 01 is 401, shown with two decimals as 4.01.
        row("current", SettingId::currentLow, QByteArray::fromHex("9101"), "4.01");
        row("1-Wire period", SettingId::oneWirePollPeriod, QByteArray(1, 12), "60");
        row("session time-out off", SettingId::sessionTimeout, QByteArray(2, 0), "off");
        // The eight bytes are two IPv4 addresses of four bytes each: primary first, then
        // alternative.
        row("DNS", SettingId::dnsServers, QByteArray::fromHex("0808080808080404"),
            "Primary DNS server: 8.8.8.8; Alternative DNS server: 8.8.4.4");
        row("Hall", SettingId::hallActions, QByteArray(1, 0x09),
            "Magnetic field detected: Generate record; Magnetic field lost: Generate and send");
        // Two little-endian 16-bit values: 0x0010 is 16 ms of pulse, 0x0020 is 32 ms of pause.
        row("pulse filter", SettingId::pulseFilter1, QByteArray::fromHex("10002000"),
            "pulse: 16 ms; pause: 32 ms");
        row("pulse alarms", SettingId::pulseAlarm1, QByteArray::fromHex("0104640000000206000000"),
            "more than: on, 100 pulses per 24 hours; less than: off, 6 pulses per 6 hours");
        // One byte of repeat count (3), then 3c 00 as 60 minutes of pause.
        row("retries", SettingId::transmitRetry, QByteArray::fromHex("033c00"),
            "repeats: 3; pause: 60 min");
        // Secret settings are masked by default, whatever their bytes.
        row("password", SettingId::apnPassword, text("secret", 30), "***");
    }

    void displayForms()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(shown(SettingId::Id(id), value), text);
    }

    void recordsShowTheirParts()
    {
        QByteArray polls(40, '\0');
        // Entries take 4 bytes each, so offset 8 is entry 3. The bytes are function 0x03, count
        // 0x10 = 16, and address f4 01 = 500.
        polls.replace(8, 4, QByteArray::fromHex("0310f401"));
        QVERIFY(shown(SettingId::modbusPolls, polls)
                    .contains("entry 3: Read Holding Registers (0x03), address 500, count 16"));
        QByteArray schedule(13, '\0');
        schedule[0] = 2;
        schedule[7] = 0x40; // 06:00
        schedule[9] = 0x04; // 18:00
        QVERIFY(shown(SettingId::transmitSchedule, schedule)
                    .startsWith("type: daily; hours: 06:00, 18:00; days: none"));
        schedule[0] = 0;
        QVERIFY(shown(SettingId::transmitSchedule, schedule).startsWith("type: not set"));
        QByteArray thresholds(40, '\0');
        // Sensors take 4 bytes each, so offset 4 is sensor 2. The bytes are max 0x1e = 30, min
        // 0xfb = -5, diff 2, and mode 1, which is Threshold.
        thresholds.replace(4, 4, QByteArray::fromHex("1efb0201"));
        QVERIFY(shown(SettingId::oneWireThresholds, thresholds)
                    .contains("sensor 2: Threshold, min -5, max 30, diff 2"));
        // 0x06 sets bits 1 and 2, read as QoS 2 with retain on and network statistics off.
        QVERIFY(shown(SettingId::mqttFlags, QByteArray(1, 0x06))
                    .startsWith("QoS: 2; Retain messages: on; Send network statistics: off"));
    }

    // Only the entries, sensors or switches that differ are shown.
    void differencesShowOnlyWhatDiffers()
    {
        QByteArray before(40, '\0');
        QByteArray after = before;
        // Only entry 3 changes, so each side shows just that entry rather than all of them.
        after.replace(8, 4, QByteArray::fromHex("0110f401"));
        const SettingDisplay::Difference polls =
            SettingDisplay::difference(settingInfo(SettingId::modbusPolls), before, after);
        QCOMPARE(polls.a, QStringLiteral("entry 3: None, address 0, count 0"));
        QCOMPARE(polls.b,
                 QStringLiteral("entry 3: Read Coil Status (0x01), address 500, count 16"));

        const SettingDisplay::Difference flags = SettingDisplay::difference(
            settingInfo(SettingId::mqttFlags), QByteArray(1, 0x01), QByteArray(1, 0x05));
        QCOMPARE(flags.a, QStringLiteral("Retain messages: off"));
        QCOMPARE(flags.b, QStringLiteral("Retain messages: on"));

        // Bits no editor shows still tell two values apart.
        QByteArray hours(13, '\0');
        hours[0] = 2;
        QByteArray kept = hours;
        // Byte 10 bit 7 lies outside the hours an editor shows, yet the two texts must still
        // differ.
        kept[10] = char(0x80);
        const SettingDisplay::Difference schedule =
            SettingDisplay::difference(settingInfo(SettingId::transmitSchedule), hours, kept);
        QVERIFY(schedule.a != schedule.b);
    }

    // Whatever the bytes, two different values of a setting never read the same; a secret is
    // never shown unless asked.
    void differentValuesReadDifferently()
    {
        // A fixed seed keeps the random values the same on every run, so a failure can be
        // reproduced.
        QRandomGenerator random(12);
        for (const SettingInfo& setting : settingTable()) {
            // Only device settings are checked; state values are skipped.
            if (setting.group != DeviceSettingGroup)
                continue;
            for (int round = 0; round < 40; ++round) {
                QByteArray a(setting.width, '\0');
                for (char& byte : a)
                    byte = char(random.bounded(256));
                QByteArray b = a;
                // One byte, or one bit of it, changes.
                const int at = random.bounded(int(setting.width));
                // Odd rounds flip one bit of one byte; even rounds replace the byte with a random
                // value. The replacement can equal the old byte, which the check below skips.
                b[at] = char(round % 2 ? b[at] ^ (1 << random.bounded(8)) : random.bounded(256));
                if (a == b)
                    continue;
                const SettingDisplay::Difference masked = SettingDisplay::difference(setting, a, b);
                const SettingDisplay::Difference clear =
                    SettingDisplay::difference(setting, a, b, SettingDisplay::Secrets::Shown);
                // Masked secrets read "***" on both sides even though they differ; only the Shown
                // mode must tell them apart.
                if (setting.secret) {
                    QCOMPARE(masked.a, QStringLiteral("***"));
                    QCOMPARE(masked.b, QStringLiteral("***"));
                    QCOMPARE(SettingDisplay::text(setting, a), QStringLiteral("***"));
                } else {
                    QVERIFY2(masked.a != masked.b, setting.name);
                }
                QVERIFY2(clear.a != clear.b, setting.name);
            }
        }
    }

    // The texts follow the installed language.
    void russianTexts()
    {
        initTarnResources();
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/QtLanguage_ru.qm")));
        // The texts are captured while the translator is installed and checked after it is
        // removed, so the translator is taken out even if a check fails.
        QCoreApplication::installTranslator(&russian);
        const QString guard = shown(SettingId::guardMode1, QByteArray(1, 2));
        const QString empty = shown(SettingId::apn, text("", 40));
        QByteArray polls(40, '\0');
        const QString entry = shown(SettingId::modbusPolls, polls);
        QCoreApplication::removeTranslator(&russian);
        // The Russian texts must not be the English ones: "open" for guard code 2, "(empty)" for a
        // blank APN, and "entry" at the start of a poll list.
        QVERIFY2(guard != QStringLiteral("open"), qPrintable(guard));
        QVERIFY2(empty != QStringLiteral("(empty)"), qPrintable(empty));
        QVERIFY2(!entry.startsWith(QStringLiteral("entry")), qPrintable(entry));
    }
};

QTEST_GUILESS_MAIN(TestSettingsDiff)
#include "tst_settingsdiff.moc"
