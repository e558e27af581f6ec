/*
 * Tests the firmware-update window and the upload flow that drives it, with a FakePrompts object
 * installed as the global prompt provider for the whole run so no dialog blocks. Before each test,
 * init resets the settings image, selects RXA as the current device type and clears the scripted
 * prompts. The window tests check the layout, and how SetText and SetPercentage map values onto
 * the label, the bar, the OK button and visibility. The flow tests build a real DeviceExchanger,
 * optionally mark it connected and script the answers. They then check the questions asked, the
 * remembered path, the exchanger's queue and its firmware file name.
 */
#include "exchangerhelpers.h"
#include "fakeprompts.h"
#include "firmwareupdwindow.h"
#include "firmwareuploadflow.h"
#include "settingsimage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <unistd.h>

class TestFirmwareWindow : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests: its address is handed to setUserPrompts once, so it is cleared in init
    // rather than replaced.
    FakePrompts prompts;

    // Both lookups go by object name, so renaming a widget in the form breaks these tests with a
    // null pointer.
    static QProgressBar* bar(FirmwareUpdWindow& window)
    {
        return window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }
    static QPushButton* ok(FirmwareUpdWindow& window)
    {
        return window.findChild<QPushButton*>(QStringLiteral("OkButton"));
    }

private slots:
    void initTestCase() { setUserPrompts(&prompts); }
    void cleanupTestCase() { setUserPrompts(nullptr); }

    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = RXA;
        prompts.reset();
    }

    void windowForm()
    {
        QWidget main;
        FirmwareUpdWindow window(&main);
        QCOMPARE(window.windowTitle(), QStringLiteral("Firmware update"));
        QCOMPARE(window.size(), QSize(452, 71));
        QCOMPARE(window.windowModality(), Qt::WindowModal);
        QVERIFY(window.isWindow());
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout")));
        QVERIFY(window.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout")));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("TextInfo"))->text(), QString());
        QCOMPARE(bar(window)->minimum(), 0);
        QCOMPARE(bar(window)->maximum(), 100);
        QCOMPARE(bar(window)->value(), 0);
        QCOMPARE(bar(window)->minimumHeight(), 30);
        QCOMPARE(ok(window)->text(), QStringLiteral("OK"));
        QVERIFY(!ok(window)->isEnabled());
        // Construction leaves the window hidden.
        QVERIFY(!window.isVisible());
    }

    void setTextDoesNotShow()
    {
        FirmwareUpdWindow window;
        window.SetText(QStringLiteral("Uploading firmware..."));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("TextInfo"))->text(),
                 QStringLiteral("Uploading firmware..."));
        QVERIFY(!window.isVisible());
    }

    // Each row starts from a bar at 30 and a hidden window. Values outside 0..100 (-1, -2, 101)
    // leave the bar at 30. The negative values enable OK just as 100 does, while 101 and values
    // under 100 leave it disabled.
    void percentage_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("failure") << -1 << 30 << true;
        QTest::newRow("flash corrupted") << -2 << 30 << true;
        QTest::newRow("progress") << 50 << 50 << false;
        QTest::newRow("start") << 0 << 0 << false;
        QTest::newRow("done") << 100 << 100 << true;
        QTest::newRow("out of range") << 101 << 30 << false;
    }

    void percentage()
    {
        QFETCH(int, percentage);
        QFETCH(int, bar);
        QFETCH(bool, okEnabled);
        FirmwareUpdWindow window;
        // Priming to 30 gives the rejected rows an old value to keep, and hiding afterwards proves
        // that every call, even a rejected one, shows the window again.
        window.SetPercentage(30);
        window.hide();

        window.SetPercentage(percentage);

        QVERIFY(window.isVisible());
        QCOMPARE(this->bar(window)->value(), bar);
        QCOMPARE(ok(window)->isEnabled(), okEnabled);
    }

    void okHides()
    {
        FirmwareUpdWindow window;
        // SetPercentage(100) enables OK, so the click reaches an enabled button.
        window.SetPercentage(100);
        QTest::mouseClick(ok(window), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // A fresh exchanger is never connected, so the question is always asked. Only Yes leads on to
    // the file dialog, and because chosenFile stays empty, start fails in both rows.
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
        QString lastPath = QStringLiteral("/srv/firmware");

        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].title, QStringLiteral("Device not connected"));
        QCOMPARE(prompts.asked[0].text,
                 QStringLiteral(
                     "Device is not connected yet. Upload firmware to device after connection?"));
        QCOMPARE(prompts.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(prompts.fileRequests.size(), asksForFile ? 1 : 0);
        // An empty file choice must not overwrite the remembered path.
        QCOMPARE(lastPath, QStringLiteral("/srv/firmware"));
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
        if (connected)
            connectExchanger(exchanger, RXA);
        // Queued before the flow starts; the queue check below expects only this entry, so the
        // flow adds nothing to the queue whether or not the device is connected.
        exchanger.SendCommand(SI_CMD_FORCE_MQTT);
        prompts.answer = QMessageBox::Yes;
        prompts.chosenFile = path;
        QString lastPath = dir.path();

        QVERIFY(FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.asked.size(), connected ? 0 : 1);
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests[0].caption, QStringLiteral("Choose firmware file"));
        QCOMPARE(prompts.fileRequests[0].dir, dir.path());
        QCOMPARE(prompts.fileRequests[0].filter, QStringLiteral("Tarn firmware (*.tbf)"));
        // On success lastPath becomes the chosen file itself, not its directory.
        QCOMPARE(lastPath, path);
        QCOMPARE(exchanger.firmwareFilename(), path);
        QCOMPARE(queued(exchanger), (QList<QPair<int, int>>{{2, KindCommand}}));
        QVERIFY(prompts.shown.isEmpty());
        // The flow leaves the file at its 8 bytes.
        QCOMPARE(file.size(), qint64(8));
    }

    // chosenFile is empty after reset, so the open-file dialog behaves as cancelled.
    void fileDialogCancelled()
    {
        DeviceExchanger exchanger;
        connectExchanger(exchanger, RXA);
        QString lastPath = QStringLiteral("/srv/firmware/old.tbf");
        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));
        QCOMPARE(lastPath, QStringLiteral("/srv/firmware/old.tbf"));
        QVERIFY(queued(exchanger).isEmpty());
    }

    void cannotOpenFile()
    {
        QTemporaryDir dir;
        QString path;
        if (geteuid() == 0) {
            // Root opens read-only files for writing anyway; a directory cannot be opened as a
            // file.
            path = dir.filePath(QStringLiteral("folder.tbf"));
            QVERIFY(QDir().mkdir(path));
        } else {
            path = dir.filePath(QStringLiteral("readonly.tbf"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // Read-only for everyone, so an open that needs write access fails for a non-root
            // user.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther));
        }
        DeviceExchanger exchanger;
        connectExchanger(exchanger, RXA);
        prompts.chosenFile = path;
        QString lastPath = dir.path();

        QVERIFY(!FirmwareUploadFlow(exchanger, nullptr).start(lastPath));

        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(prompts.shown[0].text, QStringLiteral("Can't open file"));
        QCOMPARE(prompts.shown[0].icon, QMessageBox::Critical);
        QVERIFY(prompts.shown[0].modal);
        // The path is remembered even though opening failed, unlike the cancelled case.
        QCOMPARE(lastPath, path);
        // A failed open sets no firmware file name and queues nothing.
        QVERIFY(exchanger.firmwareFilename().isEmpty());
        QVERIFY(queued(exchanger).isEmpty());
    }
};

QTEST_MAIN(TestFirmwareWindow)
#include "tst_firmwarewindow.moc"
