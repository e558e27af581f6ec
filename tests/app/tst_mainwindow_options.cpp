// The command-line options of tarn-configurator and the port it offers to port discovery.
#include "demoports.h"
#include "startoptions.h"

#include <QTest>

class TestStartOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void offeredPortComesLastWithTheDeviceIdentity();
};

void TestStartOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("screenshots");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << QStringList() << false << 33 << ""
                          << "" << true;
    QTest::newRow("demo") << QStringList{"--demo"} << true << 33 << ""
                          << "" << true;
    QTest::newRow("demo model") << QStringList{"--demo", "36"} << true << 36 << ""
                                << "" << true;
    QTest::newRow("demo unknown model") << QStringList{"--demo", "30"} << true << 33 << ""
                                        << "" << false;
    QTest::newRow("demo out of range") << QStringList{"--demo", "289"} << true << 33 << ""
                                       << "" << false;
    QTest::newRow("demo then shots")
        << QStringList{"--demo", "--screenshots", "/tmp/s"} << true << 33 << ""
        << "/tmp/s" << true;
    QTest::newRow("port") << QStringList{"--port", "/dev/ttyUSB0"} << false << 33 << "/dev/ttyUSB0"
                          << "" << true;
    QTest::newRow("port without path") << QStringList{"--port"} << false << 33 << ""
                                       << "" << false;
    QTest::newRow("demo and port")
        << QStringList{"--demo", "--port", "/dev/x"} << true << 33 << "/dev/x"
        << "" << false;
    QTest::newRow("unknown") << QStringList{"--verbose"} << false << 33 << ""
                             << "" << false;
}

void TestStartOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, demo);
    QFETCH(int, model);
    QFETCH(QString, port);
    QFETCH(QString, screenshots);
    QFETCH(bool, valid);
    const StartOptions options =
        StartOptions::parse(QStringList{QStringLiteral("tarn-configurator")} + arguments);
    QCOMPARE(options.error.isEmpty(), valid);
    if (!valid)
        return;
    QCOMPARE(options.demo, demo);
    QCOMPARE(int(options.model), model);
    QCOMPARE(options.port, port);
    QCOMPARE(options.screenshotDir, screenshots);
}

void TestStartOptions::offeredPortComesLastWithTheDeviceIdentity()
{
    DemoPorts::offer(QStringLiteral("/dev/pts/77"));
    const QList<PortCandidate> ports = listSerialPorts();
    QCOMPARE(ports.size(), systemSerialPorts().size() + 1);
    const PortCandidate& offered = ports.last();
    QCOMPARE(offered.portName, QStringLiteral("/dev/pts/77"));
    QCOMPARE(offered.systemLocation, QStringLiteral("/dev/pts/77"));
    QVERIFY(offered.hasUsbIdentity);
    QCOMPARE(offered.vendorId, quint16(0x0483));
    QCOMPARE(offered.productId, quint16(0x5740));
    setPortLister(PortLister());
}

QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_mainwindow_options.moc"
