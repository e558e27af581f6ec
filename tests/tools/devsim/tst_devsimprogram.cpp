// The tarn-devsim program: it prints its port, makes the requested link, answers on it, and
// stops cleanly on SIGTERM and SIGINT, removing the link.

#include "rawclient.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace TestPackets;

class TestDevsimProgram : public QObject
{
    Q_OBJECT

private slots:
    void runsAndStops_data();
    void runsAndStops();
    void runsALine();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

namespace {
// Reads the program's output into `output` until it holds a whole line starting with `prefix`;
// returns the rest of that line.
QString waitForLine(QProcess& process, QString& output, const QString& prefix)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        for (const QString& line : output.split('\n')) {
            // Only a line followed by '\n' counts, because the last piece of the split may still
            // be incomplete.
            if (line.startsWith(prefix) && output.contains(line + '\n'))
                return line.mid(prefix.size()).trimmed();
        }
        // A false result from waitForReadyRead only ends the loop once the process has stopped
        // running; otherwise the output is read again and the lines are checked again.
        if (!process.waitForReadyRead(int(deadline.remainingTime())) &&
            process.state() != QProcess::Running)
            break;
        output += QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    return {};
}
} // namespace

void TestDevsimProgram::runsAndStops_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("signal");
    QTest::newRow("RX-A, SIGTERM") << 32 << int(SIGTERM);
    QTest::newRow("WQ, SIGINT") << 36 << int(SIGINT);
}

void TestDevsimProgram::runsAndStops()
{
    QFETCH(int, model);
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString link = dir.filePath("tarn-device");
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(TARN_DEVSIM_PROGRAM,
                  {"--model", QString::number(model), "--link", link, "--pace", "115200"});
    QVERIFY(process.waitForStarted());

    QString output;
    const QString port = waitForLine(process, output, "Port:");
    QVERIFY2(port.startsWith("/dev/"), qPrintable(port));
    // The link must point at exactly the port the program printed.
    QCOMPARE(QFileInfo(link).symLinkTarget(), port);
    const QString hint = waitForLine(process, output, "Connect with:");
    QCOMPARE(hint, QStringLiteral("tarnctl --port %1 identify").arg(link));

    // Talk to it through the link, as a person's configurator would. The program runs in its
    // own process, so plain blocking waits are fine here.
    RawClient client;
    QVERIFY(client.open(link));
    // The GetParam 1007 packet from the framing tests; its type 7 reply carries the model code at
    // payload offset 7.
    QVERIFY(client.write(QByteArray::fromHex("aa06000600000000ef038363")));
    const Parsed reply = parse(client.nextPacket());
    QVERIFY(reply.valid);
    QCOMPARE(int(reply.type), 7);
    QCOMPARE(int(uint8_t(reply.payload[7])), model);
    client.close();

    // The signal goes straight to the child. A normal exit with code 0, the link gone and
    // "Stopped." printed show that the program handled the signal.
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    // Output written after the last read is collected once the process has finished.
    output += QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY(output.contains("Stopped."));
}

namespace {
// Walks from the rightmost digit and doubles every second one, subtracting 9 from doubles above 9.
// For 79927398713 the sum is 70, so it is valid; an empty string is never valid.
bool luhnValid(const QByteArray& digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int digit = digits.at(digits.size() - 1 - i) - '0';
        if (i % 2 == 1)
            digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    return !digits.isEmpty() && sum % 10 == 0;
}

// A text value of a ParamValue reply, up to its terminating zero.
QByteArray textOf(const Parsed& reply)
{
    // The value starts at payload offset 7 and is cut at the first zero byte, or kept whole when
    // there is none.
    const QByteArray value = reply.payload.mid(7);
    return value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
}
} // namespace

// A line of devices from one process: numbered links, each device with its own identity.
void TestDevsimProgram::runsALine()
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("line");
    QProcess process;
    // With --count 3, the links are named prefix0, prefix1 and prefix2, and the hint names the
    // first one.
    process.start(TARN_DEVSIM_PROGRAM, {"--model", "63", "--count", "3", "--link", prefix});
    QVERIFY(process.waitForStarted());
    QString output;
    QCOMPARE(waitForLine(process, output, "Connect with:"),
             QStringLiteral("tarnctl --port %1 identify").arg(prefix + "0"));

    QSet<QByteArray> imeis, iccids, uids;
    for (int index = 0; index < 3; ++index) {
        const QString link = prefix + QString::number(index);
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
        QVERIFY(output.contains(QStringLiteral("Link: %1 -> ").arg(link)));
        RawClient client;
        QVERIFY(client.open(link));
        QVERIFY(client.write(getParam(0, 1064)));
        const QByteArray imei = textOf(parse(client.nextPacket()));
        QVERIFY(client.write(getParam(1, 1065)));
        const QByteArray iccid = textOf(parse(client.nextPacket()));
        QVERIFY(client.write(getParam(2, 1097)));
        // The eight UID bytes are taken whole, not cut at a zero byte.
        const QByteArray uid = parse(client.nextPacket()).payload.mid(7);
        QVERIFY2(imei.size() == 15 && luhnValid(imei), imei.constData());
        QVERIFY2(iccid.size() == 20 && luhnValid(iccid), iccid.constData());
        QCOMPARE(uid.size(), 8);
        QVERIFY(
            output.contains(QStringLiteral("Device %1: IMEI %2").arg(index).arg(QString(imei))));
        imeis.insert(imei);
        iccids.insert(iccid);
        uids.insert(uid);
    }
    // Three distinct entries in each set show that no two devices share an identity.
    QCOMPARE(imeis.size(), 3);
    QCOMPARE(iccids.size(), 3);
    QCOMPARE(uids.size(), 3);

    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    for (int index = 0; index < 3; ++index)
        QVERIFY(!QFileInfo(prefix + QString::number(index)).isSymLink());
}

void TestDevsimProgram::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no model") << QStringList{};
    QTest::newRow("unknown model") << QStringList{"--model", "30"};
    QTest::newRow("model not a number") << QStringList{"--model", "RX-A"};
    QTest::newRow("bad pace") << QStringList{"--model", "32", "--pace", "fast"};
    // Each row must end with exit code 2 and an error line that starts with the program's name.
    QTest::newRow("bad password") << QStringList{"--model", "36", "--password", "12345"};
    QTest::newRow("no devices") << QStringList{"--model", "33", "--count", "0"};
    QTest::newRow("too many devices") << QStringList{"--model", "33", "--count", "65"};
}

void TestDevsimProgram::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.start(TARN_DEVSIM_PROGRAM, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().startsWith("tarn-devsim: "));
}

QTEST_GUILESS_MAIN(TestDevsimProgram)
#include "tst_devsimprogram.moc"
