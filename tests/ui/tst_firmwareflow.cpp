/*
 * Runs FirmwareUploadFlow::start against a DeviceExchanger that is either unconnected or connected
 * as an RX-A, with every question and file dialog answered from the scripted prompts member. Each
 * test sets the prompt answer and file name, calls start with a lastPath it may update, and then
 * checks the return value and the recorded questions, file dialogs and messages. It also checks
 * lastPath, the exchanger's firmware file name and its queued entries. init resets the settings
 * image, the current device type and the prompts before each test, and cleanup calls verifyAllSeen
 * after it.
 */
#include "exchangerhelpers.h"
#include "firmwareuploadflow.h"
#include "settingsimage.h"
#include "testprompts.h"

#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// The window's "Update firmware" flow: the question when no device is connected, the file dialog,
// the check that the file opens, and what reaches the link.
class TestFirmwareFlow : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests; init resets it, so an answer set in one test never answers another.
    ScopedTestPrompts prompts;

private slots:
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = RXA;
        prompts.reset();
    }
    void cleanup() { prompts.verifyAllSeen(); }

    void notConnectedQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asksForFile");
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }

    void notConnectedQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, asksForFile);
        DeviceExchanger exchanger;
        prompts.answer = QMessageBox::StandardButton(answer);
        prompts.fileName = QString(); // the file dialog, when it comes, is cancelled
        // lastPath must come back unchanged when no file is chosen.
        QString lastPath = QStringLiteral("/srv/firmware");

        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question).size(), 1);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].title,
                 QStringLiteral("Device not connected"));
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].text,
                 QStringLiteral(
                     "Device is not connected yet. Upload firmware to device after connection?"));
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question)[0].buttons,
                 QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(prompts.fileDialogs().size(), asksForFile ? 1 : 0);
        QCOMPARE(lastPath, QStringLiteral("/srv/firmware"));
        // Neither row queues anything or sets a firmware file name.
        QVERIFY(queued(exchanger).isEmpty());
        QVERIFY(exchanger.firmwareFilename().isEmpty());
    }

    void uploadRequested_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("queued for the next device") << false;
    }

    void uploadRequested()
    {
        QFETCH(bool, connected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("device.tbf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("firmware");
        file.close();
        DeviceExchanger exchanger;
        // Left unconnected, the flow must still succeed after Yes, leaving the firmware for the
        // next device.
        if (connected)
            connectExchanger(exchanger, RXA);
        // A command is queued before start; afterwards the queue must hold exactly the single pair
        // checked below.
        exchanger.SendCommand(SI_CMD_FORCE_MQTT);
        prompts.answer = QMessageBox::Yes;
        prompts.fileName = path;
        // The dialog must open in lastPath's folder, and lastPath is then replaced by the chosen
        // file.
        QString lastPath = dir.path();

        QVERIFY(FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Question).size(), connected ? 0 : 1);
        QCOMPARE(prompts.fileDialogs().size(), 1);
        QCOMPARE(prompts.fileDialogs()[0].title, QStringLiteral("Choose firmware file"));
        QCOMPARE(prompts.fileDialogs()[0].dir, dir.path());
        QCOMPARE(prompts.fileDialogs()[0].filter, QStringLiteral("Tarn firmware (*.tbf)"));
        QCOMPARE(lastPath, path);
        QCOMPARE(exchanger.firmwareFilename(), path);
        QCOMPARE(queued(exchanger), (QList<QPair<int, int>>{{2, KindCommand}}));
        QVERIFY(prompts.ofKind(TestPrompts::Kind::Message).isEmpty());
        // start leaves the 8-byte file as it was written.
        QCOMPARE(file.size(), qint64(8));
    }

    void fileDialogCancelled()
    {
        DeviceExchanger exchanger;
        connectExchanger(exchanger, RXA);
        // Connected, so no question comes; the empty file name cancels the dialog, and lastPath
        // keeps its old value.
        prompts.fileName = QString();
        QString lastPath = QStringLiteral("/srv/firmware/old.tbf");
        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));
        QCOMPARE(lastPath, QStringLiteral("/srv/firmware/old.tbf"));
        QVERIFY(queued(exchanger).isEmpty());
    }

    void cannotOpenFile()
    {
        QTemporaryDir dir;
        QString path;
        QString expected;
        // The effective user ID decides which unopenable path is used and which error text is
        // expected.
        if (geteuid() == 0) {
            // Root opens read-only files for writing anyway; a directory is no firmware file.
            path = dir.filePath(QStringLiteral("folder.tbf"));
            QVERIFY(QDir().mkdir(path));
            expected = QStringLiteral("Cannot read \"%1\": not a regular file (a device, pipe, "
                                      "socket or folder)")
                           .arg(path);
        } else {
            path = dir.filePath(QStringLiteral("readonly.tbf"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("image");
            file.close();
            // Read-only for owner, group and others, so a non-root user cannot open it for
            // writing.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther));
            expected = QStringLiteral("Can't open file");
        }
        DeviceExchanger exchanger;
        connectExchanger(exchanger, RXA);
        prompts.fileName = path;
        QString lastPath = dir.path();

        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message).size(), 1);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].title, QStringLiteral("Error"));
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].text, expected);
        QCOMPARE(prompts.ofKind(TestPrompts::Kind::Message)[0].icon, QMessageBox::Critical);
        QVERIFY(prompts.ofKind(TestPrompts::Kind::Message)[0].modal);
        // lastPath moves to the chosen file even though start fails, while no firmware name is set
        // and nothing is queued.
        QCOMPARE(lastPath, path);
        QVERIFY(exchanger.firmwareFilename().isEmpty());
        QVERIFY(queued(exchanger).isEmpty());
    }
};

QTEST_MAIN(TestFirmwareFlow)
#include "tst_firmwareflow.moc"
