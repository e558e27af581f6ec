/*
 * Checks the firmware update dialog as its form builds it, and how its two setters drive it.
 * SetText only changes the label. SetPercentage shows the window, moves the progress bar for 0 to
 * 100, and enables OK at 100 or on a negative failure code. Clicking OK hides the window again.
 */
#include "firmwareupdwindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestFirmwareWindow : public QObject
{
    Q_OBJECT

private:
    // Widgets are looked up by object name, so these helpers return null if the form renames them.
    static QProgressBar* bar(FirmwareUpdWindow& window)
    {
        return window.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }
    static QPushButton* ok(FirmwareUpdWindow& window)
    {
        return window.findChild<QPushButton*>(QStringLiteral("OkButton"));
    }

private slots:
    // A parented window is still a top-level window, modal to its parent, with a title bar but no
    // close, minimise or maximise buttons. It starts hidden, with an empty label, a 0 to 100 bar
    // at 0 and OK disabled.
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

    void percentage_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("okEnabled");
        // Negative codes leave the bar at its previous value and enable OK. Values 0 to 100 move
        // the bar, and only 100 enables OK. 101 changes neither the bar nor OK.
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
        // Each row starts from a hidden window whose bar reads 30. The row then shows both that
        // SetPercentage shows the window again and whether the bar moved.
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
        window.SetPercentage(100);
        QTest::mouseClick(ok(window), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestFirmwareWindow)
#include "tst_firmwarewindow.moc"
