// The command-line options of tarn-configurator and the port it offers to port discovery.
#include "appconfig.h"
#include "demoports.h"
#include "startoptions.h"

#include <QTest>

// Checks StartOptions parsing, the window-free answers to --version and --help, and the extra port
// that DemoPorts adds to the port list.
class TestStartOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void offeredPortComesLastWithTheDeviceIdentity();
    void versionAndHelpNeedNoWindow_data();
    void versionAndHelpNeedNoWindow();
};

// Each row gives the arguments after the program name and the fields parse must produce; valid
// means an empty error text. Rows without an accepted model number expect 33.
void TestStartOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("screenshots");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("verbose");
    QTest::newRow("none") << QStringList() << false << 33 << ""
                          << "" << true << false;
    QTest::newRow("demo") << QStringList{"--demo"} << true << 33 << ""
                          << "" << true << false;
    QTest::newRow("demo model") << QStringList{"--demo", "36"} << true << 36 << ""
                                << "" << true << false;
    // A number after --demo that is not a known model, or is out of range, must produce an error
    // instead of being accepted.
    QTest::newRow("demo unknown model") << QStringList{"--demo", "30"} << true << 33 << ""
                                        << "" << false << false;
    QTest::newRow("demo out of range") << QStringList{"--demo", "289"} << true << 33 << ""
                                       << "" << false << false;
    QTest::newRow("demo then shots")
        << QStringList{"--demo", "--screenshots", "/tmp/s"} << true << 33 << ""
        << "/tmp/s" << true << false;
    QTest::newRow("port") << QStringList{"--port", "/dev/ttyUSB0"} << false << 33 << "/dev/ttyUSB0"
                          << "" << true << false;
    QTest::newRow("port without path") << QStringList{"--port"} << false << 33 << ""
                                       << "" << false << false;
    // --demo combined with --port is rejected as invalid even though each flag parses alone.
    QTest::newRow("demo and port")
        << QStringList{"--demo", "--port", "/dev/x"} << true << 33 << "/dev/x"
        << "" << false << false;
    QTest::newRow("verbose") << QStringList{"--verbose"} << false << 33 << ""
                             << "" << true << true;
    QTest::newRow("-v with demo") << QStringList{"--demo", "-v"} << true << 33 << ""
                                  << "" << true << true;
    // There is no production column; parse compares that field with whether --production appears
    // in the row's arguments.
    QTest::newRow("production") << QStringList{"--demo", "--production"} << true << 33 << ""
                                << "" << true << false;
    QTest::newRow("unknown") << QStringList{"--bogus"} << false << 33 << ""
                             << "" << false << false;
}

void TestStartOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, demo);
    QFETCH(int, model);
    QFETCH(QString, port);
    QFETCH(QString, screenshots);
    QFETCH(bool, valid);
    QFETCH(bool, verbose);
    // The program name is prepended as it would be in argv[0], so parse sees a whole command line.
    const StartOptions options =
        StartOptions::parse(QStringList{QStringLiteral("tarn-configurator")} + arguments);
    // For invalid rows only the presence of an error text is checked; the other fields are not
    // compared.
    QCOMPARE(options.error.isEmpty(), valid);
    if (!valid)
        return;
    QCOMPARE(options.demo, demo);
    QCOMPARE(int(options.model), model);
    QCOMPARE(options.port, port);
    QCOMPARE(options.screenshotDir, screenshots);
    QCOMPARE(options.verbose, verbose);
    QCOMPARE(options.production, arguments.contains(QStringLiteral("--production")));
}

// After a path is offered, listSerialPorts must return the system ports plus exactly one, with the
// offered path last and carrying a USB identity with the vendor and product ids compared here.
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
    // Puts a default-constructed PortLister back once the check is done.
    setPortLister(PortLister());
}

// The last row is an ordinary window run, marked by an empty expected answer, for which
// answerWithoutWindow must return no value; the --help row shows that help is answered even after
// --demo.
void TestStartOptions::versionAndHelpNeedNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer");
    QTest::newRow("--version") << QStringList{"--version"}
                               << QStringLiteral("tarn-configurator %1\n").arg(appVersion);
    QTest::newRow("--help") << QStringList{"--demo", "--help"} << StartOptions::usage();
    QTest::newRow("-h") << QStringList{"-h"} << StartOptions::usage();
    QTest::newRow("a window run") << QStringList{"--demo", "36"} << QString();
}

void TestStartOptions::versionAndHelpNeedNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);
    // Builds a C-style argv from local 8-bit bytes. The byte arrays are kept in a list and
    // iterated by reference because argv points into their data, which must stay alive until the
    // call returns.
    QList<QByteArray> bytes{"tarn-configurator"};
    for (const QString& argument : arguments)
        bytes << argument.toLocal8Bit();
    QVector<char*> argv;
    for (QByteArray& argument : bytes)
        argv << argument.data();
    const std::optional<QString> got = StartOptions::answerWithoutWindow(argv.size(), argv.data());
    QCOMPARE(got.has_value(), !answer.isEmpty());
    if (got)
        QCOMPARE(*got, answer);
    // Whatever the row, the usage text must mention both --verbose and --production.
    QVERIFY(StartOptions::usage().contains("--verbose"));
    QVERIFY(StartOptions::usage().contains("--production"));
}

QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_mainwindow_options.moc"
