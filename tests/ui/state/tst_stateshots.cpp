/*
 * Shows widgets in fixed states and saves a picture of each as a PNG in the directory named by
 * TARN_SHOTS_DIR, so they can be checked by eye. initTestCase sets the Fusion style and creates
 * that directory before any slot runs. Each slot builds one widget, fills it and passes it to save
 * once per state. The firmware window is shot four times from one instance, so each picture shows
 * only what the setters before it changed.
 */
#include "firmwareupdwindow.h"
#include "meterdatedialog.h"
#include "serialnumberdialog.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

// Renders the firmware window and the meter-service dialogs to PNG files for a look by eye.
class TestStateShots : public QObject
{
    Q_OBJECT

private:
    static void save(QWidget& widget, const QString& name)
    {
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Each name is joined to the shots directory, so a second save with the same name
        // overwrites the first picture.
        const QString path = QDir(QStringLiteral(TARN_SHOTS_DIR)).filePath(name);
        // A QVERIFY failure returns from save only, so the calling slot still takes its next shot,
        // but the test is marked failed.
        QVERIFY(widget.grab().save(path));
        // A file that was created but left empty fails here, even if save reported success.
        QVERIFY(QFileInfo(path).size() > 0);
    }

private slots:
    void initTestCase()
    {
        // The window style of the application.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QVERIFY(QDir().mkpath(QStringLiteral(TARN_SHOTS_DIR)));
    }

    void firmwareWindow()
    {
        FirmwareUpdWindow window;
        window.SetText(QStringLiteral("Uploading firmware..."));
        window.SetPercentage(42);
        save(window, QStringLiteral("firmware-window-progress.png"));
        window.SetText(QStringLiteral("Frimware uploading done, device disconnected"));
        window.SetPercentage(100);
        save(window, QStringLiteral("firmware-window-done.png"));
        // The longest texts: a firmware step that timed out, in both languages.
        window.SetText(
            QStringLiteral("The bootloader stopped reporting progress at 25%; the device "
                           "may be waiting in its bootloader. Upload the firmware "
                           "again."));
        window.SetPercentage(-1);
        save(window, QStringLiteral("firmware-window-timeout-en.png"));
        window.SetText(QStringLiteral(
            "Загрузчик перестал сообщать о ходе загрузки на 25%; устройство, возможно, ждёт "
            "прошивку в загрузчике. Загрузите прошивку ещё раз."));
        // The Russian shot keeps the -1 percentage set for the English one, because only the text
        // changes in between.
        save(window, QStringLiteral("firmware-window-timeout-ru.png"));
    }

    void serialNumberDialog()
    {
        SerialNumberDialog dialog;
        dialog.setText(QStringLiteral("12345678"));
        save(dialog, QStringLiteral("serial-number-dialog.png"));
    }

    void inspectionDateDialog()
    {
        InspectionDateDialog dialog;
        // A fixed date gives the same picture on every run.
        dialog.setDate(QDate(2031, 3, 15));
        save(dialog, QStringLiteral("inspection-date-dialog.png"));
    }
};

QTEST_MAIN(TestStateShots)
#include "tst_stateshots.moc"
