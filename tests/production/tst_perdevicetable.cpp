// The per-device table and the values of a provisioning run: what is read, what is refused and
// where, and how templates expand.
#include "deviceidentity.h"
#include "deviceprovisioner.h"
#include "devicetypes.h"
#include "journalrecord.h"
#include "perdevicetable.h"
#include "plannedvalue.h"
#include "tarnresources.h"

#include <QTranslator>
#include <QtTest>

class TestPerDeviceTable : public QObject
{
    Q_OBJECT

    static DeviceIdentity device(const QString& imei, const QString& id = "3A7F12C4005E219B")
    {
        // The model matches the RXC that every table here is parsed for. The default ID is upper
        // case, and cellsAndTemplates keys its row by the lower-case form of it.
        DeviceIdentity identity;
        identity.model = RXC;
        identity.imei = imei;
        identity.iccid = "89701012345678901234";
        identity.deviceId = id;
        return identity;
    }

    // The row's values as field=hex, in column order.
    static QStringList valuesOf(const PerDeviceTable& table, const DeviceIdentity& identity)
    {
        QStringList values;
        // An identity with no row gives an empty list. Each value is resolved against the
        // identity, so any template is expanded before the bytes are hex-encoded.
        if (const PerDeviceTable::Row* row = table.rowFor(identity)) {
            for (const PlannedValue& value : row->values)
                values << QLatin1String(value.setting->name) + '=' +
                              value.resolve(identity).bytes.toHex();
        }
        return values;
    }

private slots:
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("csv");
        // Each row is the same one-row table in a different spreadsheet export style. Every form
        // must parse to the same single row with no problems.
        QTest::newRow("commas") << QByteArray("imei,apn,modbusSlaveId\n861234051234568,ab,7\n");
        QTest::newRow("semicolons, CR LF")
            << QByteArray("imei;apn;modbusSlaveId\r\n861234051234568;ab;7\r\n");
        // This form has no newline after the last row.
        QTest::newRow("tabs") << QByteArray("imei\tapn\tmodbusSlaveId\n861234051234568\tab\t7");
        QTest::newRow("byte-order mark, quotes")
            << QByteArray("\xEF\xBB\xBFimei,\"apn\",modbusSlaveId\n\"861234051234568\",\"ab\",7\n");
        QTest::newRow("blank lines, spaces in the header")
            << QByteArray("\n imei , apn ,modbusSlaveId\n\n861234051234568,ab,7\n,,\n");
    }
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, csv);
        QList<PerDeviceTable::Problem> problems;
        const PerDeviceTable table = PerDeviceTable::parse(csv, RXC, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text()));
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(valuesOf(table, device("861234051234568")),
                 (QStringList{"apn=6162" + QString(76, '0'), "modbusSlaveId=07"}));
        // An IMEI that is not in the table gives a null row.
        QVERIFY(!table.rowFor(device("861234051234576")));
    }

    // Quoted cells keep separators, quotes and line breaks; templates expand per device; an empty
    // cell leaves the setting alone.
    void cellsAndTemplates()
    {
        const QByteArray csv = "deviceId,mqttTopic,mqttClientName,apn\n"
                               "3a7f12c4005e219b,\"a,\"\"b\"\"\",\"id {deviceId}\nimei {imei}\",\n";
        QList<PerDeviceTable::Problem> problems;
        const PerDeviceTable table = PerDeviceTable::parse(csv, RXC, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text()));
        // The header has no imei column, so deviceId becomes the key.
        QCOMPARE(table.keyColumn(), QStringLiteral("deviceId"));
        const DeviceIdentity identity = device("861234051234568");
        const PerDeviceTable::Row* row = table.rowFor(identity);
        QVERIFY(row);
        // Two values, not three, because the empty apn cell adds no value.
        QCOMPARE(row->values.size(), 2);
        // The sixth byte is the zero padding after the text.
        QCOMPARE(row->values[0].resolve(identity).bytes.left(6), QByteArray("a,\"b\"\0", 6));
        // 3 + 16 + 1 + 5 + 15 characters plus one zero byte make 41. deviceId expands as the
        // identity's upper-case ID, even though the key cell was lower case.
        QCOMPARE(row->values[1].resolve(identity).bytes.left(41),
                 QByteArray("id 3A7F12C4005E219B\nimei 861234051234568\0", 41));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("problem");
        const QByteArray imei = "861234051234568";
        QTest::newRow("no key") << QByteArray("apn\nx\n")
                                << "line 1: the table needs an \"imei\" or a \"deviceId\" column";
        QTest::newRow("two keys")
            << QByteArray("imei,deviceId\n")
            << "line 1, column 2 (deviceId): the table is keyed by one column";
        QTest::newRow("unknown column")
            << QByteArray("imei,colour\n")
            << "line 1, column 2 (colour): no setting is named \"colour\"";
        QTest::newRow("state column")
            << QByteArray("imei,firmwareVersion\n")
            << "line 1, column 2 (firmwareVersion): \"firmwareVersion\" is a state value";
        QTest::newRow("other model's setting")
            << QByteArray("imei,currentHigh\n")
            << "line 1, column 2 (currentHigh): Tarn RX-C has no setting";
        QTest::newRow("column twice")
            << QByteArray("imei,apn,apn\n") << "line 1, column 3 (apn): the column is there twice";
        QTest::newRow("unnamed column")
            << QByteArray("imei,,apn\n") << "line 1, column 2: the column has no name";
        QTest::newRow("out of range")
            << QByteArray("imei,netRegTimeout\n" + imei + ",70000\n")
            << "line 2, column 2 (netRegTimeout): 70000 is out of the range 0..65535";
        QTest::newRow("not a number") << QByteArray("imei;timeZone\n" + imei + ";UTC+3\n")
                                      << "line 2, column 2 (timeZone): \"UTC+3\" is not a number";
        QTest::newRow("duplicate key")
            << QByteArray("imei,apn\n" + imei + ",a\n\n" + imei + ",b\n")
            << "line 4, column 1 (imei): 861234051234568 is given on line 2 already";
        QTest::newRow("not an IMEI")
            << QByteArray("imei,apn\n86123405123456X,a\n")
            << "line 2, column 1 (imei): \"86123405123456X\" is not an IMEI";
        QTest::newRow("not a device ID")
            << QByteArray("deviceId,apn\n3A7F12C4005E21,a\n")
            << "line 2, column 1 (deviceId): \"3A7F12C4005E21\" is not a device ID";
        QTest::newRow("cells missing") << QByteArray("imei,apn,mqttTopic\n" + imei + ",a\n")
                                       << "line 2: 2 cells, the header has 3";
        QTest::newRow("quote not closed") << QByteArray("imei,apn\n" + imei + ",\"a\nb\n")
                                          << "line 2, column 2: a quoted cell is not closed";
        QTest::newRow("text after quote") << QByteArray("imei,apn\n" + imei + ",\"a\"b\n")
                                          << "line 2, column 2: text after the closing quote";
        QTest::newRow("not UTF-8")
            << QByteArray("imei,apn\n" + imei + ",\xcf\xf0\xe8\xe2\xe5\xf2\n")
            << "line 2: the table is not UTF-8 text";
        QTest::newRow("unknown template") << QByteArray("imei,apn\n" + imei + ",{imsi}\n")
                                          << "line 2, column 2 (apn): {imsi} is not a template";
        QTest::newRow("template in a number")
            << QByteArray("imei,modbusSlaveId\n" + imei + ",{imei}\n")
            << "line 2, column 2 (modbusSlaveId): templates can only stand in text settings";
        QTest::newRow("line after a quoted break")
            << QByteArray("imei,apn\n" + imei + ",\"a\nb\"\n861234051234576,\"x\"y\n")
            << "line 4, column 2: text after the closing quote";
    }
    void refused()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, problem);
        QList<PerDeviceTable::Problem> problems;
        PerDeviceTable::parse(csv, RXC, &problems);
        QVERIFY(!problems.isEmpty());
        // Only the first problem is compared, and only by prefix.
        QVERIFY2(problems.first().text().startsWith(problem), qPrintable(problems.first().text()));
    }

    // Every problem is told, not just the first, up to a bound.
    void everyProblemTold()
    {
        QByteArray csv = "imei,modbusSlaveId,apn\n";
        // Each row's 999 is above the 0..255 range that modbusSlaveId takes, as toldInRussian
        // shows.
        for (int i = 0; i < 100; ++i)
            csv += QByteArray::number(861234051234500LL + i) + ",999,ok\n";
        QList<PerDeviceTable::Problem> problems;
        PerDeviceTable::parse(csv, RXC, &problems);
        QCOMPARE(problems.size(), PerDeviceTable::kMaxProblems);
        QCOMPARE(problems[1].line, 3);
    }

    // What the line tells people comes in Russian with the Russian translation installed.
    void toldInRussian()
    {
        // The texts are captured while the translator is installed, and the translator is removed
        // before the comparisons. A failing QCOMPARE therefore cannot leave Russian in place for
        // later tests.
        initTarnResources();
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/QtLanguage_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        QList<PerDeviceTable::Problem> problems;
        PerDeviceTable::parse("imei,modbusSlaveId\n861234051234568,300\n", RXC, &problems);
        const QString problem = problems.value(0).text();
        const QString outcome = outcomeText(JournalOutcome::Refused);
        const QString step = stepText(ProvisionStep::Read);
        QCoreApplication::removeTranslator(&russian);
        QCOMPARE(problem, QString::fromUtf8("строка 2, столбец 2 (modbusSlaveId): 300 вне "
                                            "диапазона 0..255"));
        QCOMPARE(outcome, QString::fromUtf8("отклонено"));
        QCOMPARE(step, QString::fromUtf8("чтение настроек"));
    }

    void templates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("none") << "plain"
                              << "plain";
        QTest::newRow("all") << "{imei}/{iccid}/{deviceId}"
                             << "861234051234568/89701012345678901234/3A7F12C4005E219B";
        QTest::newRow("twice") << "{imei}{imei}"
                               << "861234051234568861234051234568";
        // Braces that hold no known field name are left as they are, and check reports nothing for
        // them.
        QTest::newRow("braces that are no template") << "{ a }{}{1x}"
                                                     << "{ a }{}{1x}";
    }
    void templates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        QCOMPARE(ValueTemplate::expand(text, device("861234051234568")), expanded);
        // check returns an empty text for every row here, including the stray braces.
        QVERIFY(ValueTemplate::check(text).isEmpty());
    }
};

// These tests draw nothing, so they run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestPerDeviceTable)
#include "tst_perdevicetable.moc"
