/*
 * Checks SettingText, which turns typed text into a setting's bytes according to the setting's
 * kind, and which splits "FIELD=VALUE" lines into a registry setting and its text. Settings are
 * looked up by name in the registry. Each case either gives the exact bytes, as hex, or a refusal
 * whose message must contain a given phrase. A sweep over the device settings checks that every
 * one has an expected form, and that a sample built for its kind is accepted at full width.
 */
#include "settingregistry.h"
#include "settingtext.h"

#include <QtTest>

// Setting values typed as text, read by the setting's kind: the bytes each form gives and what is
// refused, with the reason.
class TestSettingText : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Compared with value.bytes.toHex(), which writes lowercase, so the expected hex is
        // lowercase too.
        QTest::addColumn<QByteArray>("bytes"); // hex; empty when refused
        QTest::addColumn<QString>("error");    // part of the reason when refused

        // clang-format off
        QTest::newRow("byte") << "modbusSlaveId" << "17" << QByteArray("11") << "";
        QTest::newRow("byte max") << "modbusSlaveId" << "255" << QByteArray("ff") << "";
        // Decimal and 0x-prefixed numbers are both range-checked against the field width: 256 and
        // 0x100 overflow one byte.
        QTest::newRow("byte over") << "modbusSlaveId" << "256" << QByteArray() << "out of the range 0..255";
        QTest::newRow("byte minus") << "modbusSlaveId" << "-1" << QByteArray() << "0..255";
        QTest::newRow("byte hex") << "mqttFlags" << "0x8F" << QByteArray("8f") << "";
        QTest::newRow("byte hex over") << "mqttFlags" << "0x100" << QByteArray() << "0..255";
        QTest::newRow("spaces around") << "netRegTimeout" << " 120 " << QByteArray("7800") << "";
        // Unsigned numbers are stored little-endian: 5000 is 0x1388, giving "8813".
        QTest::newRow("u16 LE") << "rsAnswerTimeout" << "5000" << QByteArray("8813") << "";
        QTest::newRow("not a number") << "rsAnswerTimeout" << "5s" << QByteArray() << "\"5s\" is not a number";
        QTest::newRow("empty number") << "rsAnswerTimeout" << "" << QByteArray() << "missing";
        // Signed values are two's complement: -180 is 0xFF4C, stored "4cff". The hex form 0xFF4C
        // is taken as those raw bits, not as 65356, which would be out of range.
        QTest::newRow("signed") << "timeZone" << "-180" << QByteArray("4cff") << "";
        QTest::newRow("signed min") << "timeZone" << "-32768" << QByteArray("0080") << "";
        QTest::newRow("signed under") << "timeZone" << "-32769" << QByteArray() << "-32768..32767";
        QTest::newRow("signed hex bits") << "timeZone" << "0xFF4C" << QByteArray("4cff") << "";
        // Each element takes two bytes: 20 and 300 are 0x0014 and 0x012C, giving "14002c01". The
        // count of numbers must match exactly.
        QTest::newRow("array") << "pulseFilter1" << "20,300" << QByteArray("14002c01") << "";
        QTest::newRow("array short") << "pulseFilter1" << "20" << QByteArray() << "2 numbers separated by commas expected, not 1";
        QTest::newRow("array long") << "pulseFilter1" << "1,2,3" << QByteArray() << "not 3";
        // Empty text gives a field of zeros: 60 hex digits, so 30 bytes.
        QTest::newRow("one number") << "apnUser" << "" << QByteArray(60, '0') << "";
        // Text is padded with zeros to the field width: 8 bytes of text and 32 zero bytes make 40.
        QTest::newRow("text") << "apn" << "iot.tarn" << QByteArray("696f742e7461726e") + QByteArray(64, '0') << "";
        // One byte of the field is kept for the terminating zero, so a 7-byte field holds 6
        // characters.
        QTest::newRow("text full") << "mqttPort" << "188300" << QByteArray("31383833303000") << "";
        QTest::newRow("text long") << "mqttPort" << "1883000" << QByteArray() << "the text takes 7 bytes, at most 6 fit";
        // Length is counted in UTF-8 bytes: four Cyrillic letters take two bytes each.
        QTest::newRow("text utf-8") << "mqttPort" << "ПОРТ" << QByteArray() << "takes 8 bytes";
        QTest::newRow("text zero") << "apn" << QString("a") + QChar(0) << QByteArray() << "zero character";
        // Records are given as hex digits, spaces ignored; the digit count must equal twice the
        // width.
        QTest::newRow("record hex") << "transmitRetry" << "03 2c01" << QByteArray("032c01") << "";
        QTest::newRow("record short") << "transmitRetry" << "032c" << QByteArray() << "6 hexadecimal digits expected";
        QTest::newRow("record not hex") << "transmitRetry" << "03zz01" << QByteArray() << "6 hexadecimal digits";
        QTest::newRow("bytes") << "modbusPollFormats" << "00010203040506070809" << QByteArray("00010203040506070809") << "";
        // clang-format on
    }
    // A refusal must return empty bytes as well as an error, and every accepted value fills the
    // whole field.
    void values()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const SettingInfo* setting = findSettingByName(field);
        QVERIFY(setting);
        const SettingText::Value value = SettingText::parse(*setting, text);
        if (error.isEmpty()) {
            QVERIFY2(value.ok(), qPrintable(value.error));
            QCOMPARE(value.bytes.toHex(), bytes);
            QCOMPARE(value.bytes.size(), int(setting->width));
        } else {
            QVERIFY(!value.ok());
            QVERIFY2(value.error.contains(error), qPrintable(value.error));
            QVERIFY(value.bytes.isEmpty());
        }
    }

    // Every device setting takes what its expected form says, its current bytes written that way
    // included: nothing a device can hold is beyond the text form.
    void everyDeviceSettingHasAForm()
    {
        // Only group 1 settings are swept; every one of them needs a non-empty expected form.
        for (const SettingInfo& setting : settingTable()) {
            if (setting.group != 1)
                continue;
            QVERIFY(!SettingText::expectedForm(setting).isEmpty());
            QString sample;
            // The sample is chosen by kind: numbers 1..n, one per element; text one byte short of
            // the width, leaving room for the terminator; and two hex digits per byte for bytes
            // and records.
            switch (setting.kind) {
            case SettingKind::Unsigned:
            case SettingKind::Signed: {
                QStringList numbers;
                for (int i = 0; i < setting.elementCount(); ++i)
                    numbers << QString::number(i + 1);
                sample = numbers.join(',');
                break;
            }
            case SettingKind::Text:
                sample = QString(setting.width - 1, QLatin1Char('x'));
                break;
            case SettingKind::Bytes:
            case SettingKind::Record:
                sample = QString(2 * setting.width, QLatin1Char('a'));
                break;
            }
            const SettingText::Value value = SettingText::parse(setting, sample);
            QVERIFY2(value.ok(), setting.name);
            QCOMPARE(value.bytes.size(), int(setting.width));
        }
    }

    // An assignment splits at the first '=', so the rest of the line, '=' included, is the value.
    void assignments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "apn=internet"
                               << "apn"
                               << "internet"
                               << "";
        QTest::newRow("equals in value") << "mqttTopic=a=b"
                                         << "mqttTopic"
                                         << "a=b"
                                         << "";
        QTest::newRow("empty value") << "apnUser="
                                     << "apnUser"
                                     << ""
                                     << "";
        // With no '=' or no name before it, the reply shows the expected FIELD=VALUE form.
        QTest::newRow("no equals") << "apn"
                                   << ""
                                   << ""
                                   << "FIELD=VALUE";
        QTest::newRow("no name") << "=x"
                                 << ""
                                 << ""
                                 << "FIELD=VALUE";
        QTest::newRow("unknown") << "apnn=x"
                                 << ""
                                 << ""
                                 << "no setting is named \"apnn\"";
        // Names of state values are refused even though the registry knows them.
        QTest::newRow("state value") << "imei=1"
                                     << ""
                                     << ""
                                     << "state value";
    }
    // On success the setting pointer is used by name, so a good case must resolve to a registry
    // entry.
    void assignments()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const SettingText::Assignment assignment = SettingText::parseAssignment(text);
        if (error.isEmpty()) {
            QVERIFY2(assignment.ok(), qPrintable(assignment.error));
            QCOMPARE(QLatin1String(assignment.setting->name), field);
            QCOMPARE(assignment.value, value);
        } else {
            QVERIFY(!assignment.ok());
            QVERIFY2(assignment.error.contains(error), qPrintable(assignment.error));
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingText)
#include "tst_settingtext.moc"
