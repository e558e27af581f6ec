/*
 * Tests the activity log and its dock panel. The log stamps each line with the time from a
 * settable clock, prefixes failures with "Error: " and keeps at most kMaxEntries lines by dropping
 * the oldest. The dock mirrors the log in a read-only view that copies, saves and follows the
 * newest line. Each test builds its own log and, where needed, a dock over it. File and message
 * dialogs go through the shared prompts fixture, whose cleanup checks after each test that every
 * prepared prompt was used.
 */
#include "activitylog.h"
#include "activitylogdock.h"
#include "testprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed start time so the timestamps in the expected text are exact; the clocks below return it or
// count seconds from it.
const QDateTime kStart(QDate(2025, 3, 2), QTime(14, 5, 9));

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a test that prepares a prompt it never triggers fails
    // here.
    void cleanup() { prompts.verifyAllSeen(); }

    void linesAreTimeStampedAndFailuresMarked()
    {
        ActivityLog log;
        int tick = 0;
        // Each call returns the start plus one more second, so the three lines are stamped
        // 14:05:09, :10 and :11; tick is captured by reference and lives as long as the log in
        // this test.
        log.setClock([&tick] { return kStart.addSecs(tick++); });
        log.info(QStringLiteral("Connected to Tarn RX-C on ttyACM0"));
        log.success(QStringLiteral("Device settings applied"));
        log.failure(QStringLiteral("Connection with device is lost"));
        QCOMPARE(log.entries().size(), 3);
        QCOMPARE(log.entries()[2].outcome, ActivityLog::Outcome::Failure);
        // Each line is the date and time, two spaces, the text and a newline, the last line
        // included; only the failure gets the "Error: " prefix.
        QCOMPARE(log.text(),
                 QStringLiteral("2025-03-02 14:05:09  Connected to Tarn RX-C on ttyACM0\n"
                                "2025-03-02 14:05:10  Device settings applied\n"
                                "2025-03-02 14:05:11  Error: Connection with device "
                                "is lost\n"));
    }

    void oldestLinesGoFirstPastTheBound()
    {
        ActivityLog log;
        // Five lines past the bound, so "0" to "4" are dropped and the first kept line is "5".
        for (int i = 0; i < ActivityLog::kMaxEntries + 5; ++i)
            log.info(QString::number(i));
        QCOMPARE(log.entries().size(), ActivityLog::kMaxEntries);
        QCOMPARE(log.entries().first().text, QStringLiteral("5"));
    }

    void panelShowsCopiesAndSaves()
    {
        ActivityLog log;
        // A constant clock gives every line the same stamp, which the selection check below relies
        // on.
        log.setClock([] { return kStart; });
        log.info(QStringLiteral("before the panel"));
        // Made after one line and before another, so the view must show both the lines already
        // there and later ones.
        ActivityLogDock dock(&log);
        log.success(QStringLiteral("after it"));
        auto* view = dock.findChild<QPlainTextEdit*>(QStringLiteral("activityLogView"));
        QVERIFY(view->isReadOnly());
        // The view holds the log text without its trailing newline.
        QCOMPARE(view->toPlainText(), log.text().trimmed());
        QVERIFY(!view->accessibleName().isEmpty());

        // Nothing selected: the whole log; a selection: only that.
        dock.findChild<QPushButton*>(QStringLiteral("activityLogCopy"))->click();
        // Nothing is selected yet, so the whole log, trailing newline included, goes to the
        // clipboard.
        QCOMPARE(QApplication::clipboard()->text(), log.text());
        QTextCursor cursor = view->textCursor();
        cursor.movePosition(QTextCursor::Start);
        // Selects only the first line, without its line break.
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        dock.copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("2025-03-02 14:05:09  before the panel"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        // The fixture answers the save dialog with this path; exactly one file dialog is expected.
        prompts.fileName = path;
        dock.findChild<QPushButton*>(QStringLiteral("activityLogSave"))->click();
        QCOMPARE(prompts.fileDialogs().size(), 1);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), log.text());
    }

    void panelFollowsTheNewestLine()
    {
        ActivityLog log;
        ActivityLogDock dock(&log);
        // Small height so the 40 lines below overflow and the scroll bar gets a range.
        dock.resize(600, 120);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QScrollBar* bar =
            dock.findChild<QPlainTextEdit*>(QStringLiteral("activityLogView"))->verticalScrollBar();
        for (int i = 0; i < 40; ++i)
            log.info(QStringLiteral("line %1").arg(i));
        // QTRY waits for the layout to give the bar a range; then the view must already sit at the
        // bottom.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // A panel made smaller keeps showing the newest line, and goes on following.
        dock.resize(600, 400);
        // Taller first, so the scroll range shrinks; the value must move with the changing
        // maximum.
        QTRY_COMPARE(bar->value(), bar->maximum());
        for (int i = 0; i < 40; ++i)
            log.info(QStringLiteral("tall %1").arg(i));
        // Back to a small height with 80 lines, so the range grows again and the value must follow
        // it.
        dock.resize(600, 100);
        QTRY_COMPARE(bar->value(), bar->maximum());
        log.info(QStringLiteral("after the resize"));
        // No QTRY: the append alone must keep the bar at the maximum at once.
        QCOMPARE(bar->value(), bar->maximum());
        // Lines that come while the panel is closed are shown when it opens again.
        dock.hide();
        for (int i = 0; i < 40; ++i)
            log.info(QStringLiteral("while closed %1").arg(i));
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QTRY_COMPARE(bar->value(), bar->maximum());
        // Scrolled back to read an older line: the view stays there.
        bar->setValue(0);
        log.info(QStringLiteral("one more"));
        QCOMPARE(bar->value(), 0);
    }

    void saveFailureIsTold()
    {
        ActivityLog log;
        log.info(QStringLiteral("line"));
        ActivityLogDock dock(&log);
        QTemporaryDir dir;
        // A folder that does not exist inside the temporary dir, so writing the file fails.
        prompts.fileName = dir.filePath(QStringLiteral("no-such-folder/report.txt"));
        dock.save();
        const QList<TestPrompts::Prompt> boxes = prompts.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        // Exactly one critical message box, and its text names the file.
        QVERIFY(boxes[0].text.contains(QStringLiteral("report.txt")));
    }

private:
    // Answers and records file dialogs and message boxes for all tests; kept as a member so
    // cleanup can check it.
    ScopedTestPrompts prompts;
};

QTEST_MAIN(TestActivityLog)
#include "tst_activitylog.moc"
