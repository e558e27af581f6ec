// The way from the editor to the device against the emulated device: edited editors are marked
// and counted, Apply shows exactly the edits before writing and checks afterwards that the device
// took them, the questions before unapplied changes are lost, Revert, the review of a settings
// file, the review switch in settings.cfg, and the names the window proposes and shows.
#include "windowfixture.h"

#include "changesindicator.h"
#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "editormarks.h"
#include "linktimings.h"
#include "mainwindow.h"
#include "portdiscovery.h"
#include "settingsapply.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingsreview.h"
#include "settingssaver.h"
#include "settingstransfer.h"
#include "unappliedchanges.h"
#include "windowtimings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// Upper bound in milliseconds for each QTRY wait.
constexpr int kWaitMs = 10000;

// Pads the value with NUL bytes up to the setting's width: text("internet", 40) gives the 8
// letters followed by 32 zero bytes, as the emulator stores them.
QByteArray text(const char* value, int width)
{
    QByteArray bytes(value);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

// A review as the user sees it: its sentence and its rows (page, setting, before, after).
struct Review
{
    QString summary;
    // Text of the dialog's reviewNote label, used when the settings were not read from this
    // device.
    QString note;
    QList<QStringList> rows;
    // Whether the reviewBeforeWrite check box is shown in the dialog.
    bool switchShown = false;
};

// Reads every cell of the table row by row, so each cell must hold an item; the rows come out in
// the order the dialog shows them.
Review readReview(SettingsReviewDialog* dialog)
{
    Review review;
    review.summary = dialog->summaryText();
    review.note = dialog->findChild<QLabel*>(QStringLiteral("reviewNote"))->text();
    const QTableWidget* table = dialog->table();
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        review.rows << cells;
    }
    review.switchShown =
        !dialog->findChild<QCheckBox*>(QStringLiteral("reviewBeforeWrite"))->isHidden();
    return review;
}

} // namespace

// init gives each slot a fresh emulated device, window and reviews list, and answers every dialog
// with Accept unless the slot sets another handler.
class TestSettingsReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applyWithoutEditsShowsNoDifference();
    void threeEditsAreMarkedReviewedAndVerified();
    void cancelledReviewWritesNothing();
    void settingsTheDeviceDidNotTakeAreListedAndKept();
    void questionsBeforeUnappliedChangesAreLost();
    void revertShowsTheDeviceValuesAgain();
    void settingsFileIsReviewedBeforeLoading();
    void reviewCanBeTurnedOffAndOnAgain();
    void reviewSwitchIsReadFromTheConfiguration();
    void anotherDeviceIsNotComparedWithTheLast();
    void saveProposesANameAndAddsTheSuffix();
    void waterMeterNames();
    void marksAndCountFollowTheLanguage();

private:
    void connectAndRead();
    // When blocks is given, it receives the number of settings blocks the device stored during
    // this Apply.
    void apply(int* blocks = nullptr);
    // Answers the next reviews with `accept` and records what they showed.
    void watchReviews(bool accept);
    MainWindow* window() const { return fixture->window(); }
    ChangesIndicator* indicator() const
    {
        return fixture->find<ChangesIndicator>(QStringLiteral("unappliedChanges"));
    }

    std::unique_ptr<DeviceEmulator> device;
    std::unique_ptr<WindowFixture> fixture;
    // Every dialog seen in the current slot, in order; cleared in init.
    QList<Review> reviews;
};

void TestSettingsReview::initTestCase()
{
    windowTimings().statePoll = 200;
    LinkTimings& timings = linkTimings();
    timings.reconnectDelay = 100;
    // Short delays so the reconnects and identification in these tests fit within kWaitMs.
    timings.deviceTypeDelay = 20;
}

void TestSettingsReview::init()
{
    device = std::make_unique<DeviceEmulator>(RXC);
    QVERIFY(device->start());
    // devicePort is called at each listing, so the lister follows the emulator's current slave
    // path.
    setPortLister([this] { return QList<PortCandidate>{devicePort(device->slavePath())}; });
    fixture = std::make_unique<WindowFixture>();
    fixture->selectLanguage(QStringLiteral("English"));
    reviews.clear();
    watchReviews(true);
}

void TestSettingsReview::cleanup()
{
    fixture.reset();
    setPortLister(PortLister());
    device.reset();
}

void TestSettingsReview::watchReviews(bool accept)
{
    // Replaces any earlier handler; a dialog of any other kind fails the test and is rejected.
    fixture->prompts().dialogHandler = [this, accept](QDialog* dialog) {
        auto* review = qobject_cast<SettingsReviewDialog*>(dialog);
        if (!review) {
            QTest::qFail("not a review", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        reviews << readReview(review);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
}

void TestSettingsReview::connectAndRead()
{
    // The emulator's own model is selected, so the connection is no model change and Apply may
    // write.
    fixture->selectModel(device->model());
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(window()->isDeviceConnected(), kWaitMs);
    // The first state poll identifies the device, as it does long before a person reads.
    QTRY_VERIFY_WITH_TIMEOUT(settingsImage.imei[0] != 0, kWaitMs);
    // Attached after connecting, so it counts only the read this click starts.
    QSignalSpy loaded(window()->deviceExchanger(), &DeviceExchanger::SettingsLoaded);
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, kWaitMs);
}

// Apply, and wait until the write has been checked, well or not.
void TestSettingsReview::apply(int* blocks)
{
    // The counts taken before the click let the wait tell this Apply's outcome from earlier ones.
    const int stored = device->settingsBlocksStored();
    const int verified = fixture->logged(ActivityLog::Outcome::Success)
                             .count(QStringLiteral("Settings written and verified"));
    const int failures = fixture->logged(ActivityLog::Outcome::Failure).size();
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    // Ends on a new success entry or on a new failure entry, so a write the device did not take
    // also ends the wait.
    QTRY_VERIFY_WITH_TIMEOUT(fixture->logged(ActivityLog::Outcome::Success)
                                         .count(QStringLiteral("Settings written and verified")) >
                                     verified ||
                                 fixture->logged(ActivityLog::Outcome::Failure).size() > failures,
                             kWaitMs);
    if (blocks)
        *blocks = device->settingsBlocksStored() - stored;
}

// Read, polled, scrolled over: Apply says that nothing differs, still writes, and the device
// holds what it held.
void TestSettingsReview::applyWithoutEditsShowsNoDifference()
{
    // Every supported value is copied before connecting, to compare with the device after the
    // write.
    QMap<uint16_t, QByteArray> held;
    for (uint16_t id : supportedSettingIds(RXC))
        held.insert(id, device->value(id));
    connectAndRead();
    // Three polls pass, so polling alone cannot be what marks a setting as changed.
    QTest::qWait(3 * windowTimings().statePoll);
    // Every page scrolled over: the wheel turns reach selectors and spin boxes on the way.
    for (const char* page : {"SettingsButton", "ModBusSettingsButton", "OneWireSettingsButton"}) {
        fixture->click(QLatin1String(page));
        for (QWidget* editor :
             fixture->find(QStringLiteral("tabWidget"))->findChildren<QWidget*>()) {
            // Only selectors and spin boxes react to the wheel.
            if (!qobject_cast<QComboBox*>(editor) && !qobject_cast<QAbstractSpinBox*>(editor))
                continue;
            const QPoint centre = editor->rect().center();
            // One notch down, a delta of -120, sent straight to the editor at its centre.
            QWheelEvent wheel(centre, editor->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor, &wheel);
        }
    }
    // None of the wheel turns changed a value, so nothing is counted and the indicator stays
    // hidden.
    QCOMPARE(window()->unappliedChanges()->count(), 0);
    QVERIFY(indicator()->isHidden());

    int blocks = 0;
    apply(&blocks);
    // Even with no difference, Apply writes exactly one block.
    QCOMPARE(blocks, 1);
    QCOMPARE(reviews.size(), 1);
    QCOMPARE(reviews.first().summary,
             QStringLiteral("No setting differs from what was read from the device. The settings "
                            "can be written all the same."));
    QVERIFY(reviews.first().rows.isEmpty());
    QVERIFY(fixture->logged(ActivityLog::Outcome::Success)
                .contains(QStringLiteral("Settings written and verified")));
    // Each value the device held is unchanged; a failure names the setting.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        QVERIFY2(device->value(it.key()) == it.value(), findSetting(it.key())->name);
}

// Three edits on three pages: each editor is marked as changed, the window counts three, the
// review lists exactly those three in display form, and the device takes them.
void TestSettingsReview::threeEditsAreMarkedReviewedAndVerified()
{
    connectAndRead();
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    auto* zone = fixture->find<QComboBox>(QStringLiteral("TimeZoneBox"));
    auto* count = fixture->find<QSpinBox>(QStringLiteral("extModbusCount2"));
    apn->setText(QStringLiteral("m2m.operator"));
    // Item data -210 is the zone the dialog shows as UTC-03:30.
    zone->setCurrentIndex(zone->findData(-210));
    auto* function = fixture->find<QComboBox>(QStringLiteral("extModbusFunction2"));
    // Function and count both change entry 2 of the Modbus poll entries, which is one setting, so
    // three settings differ, not four.
    function->setCurrentIndex(function->findData(3));
    count->setValue(3);
    QSignalSpy written(window()->settingsApply(), &SettingsApply::writeFinished);

    for (QWidget* edited :
         {static_cast<QWidget*>(apn), static_cast<QWidget*>(zone), static_cast<QWidget*>(count)})
        QCOMPARE(EditorMarks::markOf(edited), EditorMarks::Mark::Changed);
    QCOMPARE(apn->toolTip(), QStringLiteral("Changed: the device holds internet."));
    QCOMPARE(zone->toolTip(), QStringLiteral("Changed: the device holds UTC+03:00."));
    QCOMPARE(window()->unappliedChanges()->count(), 3);
    QVERIFY(indicator()->isVisibleTo(window()));
    QCOMPARE(indicator()->findChild<QLabel*>(QStringLiteral("unappliedChangesText"))->text(),
             QStringLiteral("3 unapplied changes"));

    apply();
    QCOMPARE(reviews.size(), 1);
    QCOMPARE(reviews.first().summary, QStringLiteral("3 settings will change on the device:"));
    const QList<QStringList> expected = {
        {"Settings", "Time zone, min from UTC", "UTC+03:00", "UTC-03:30"},
        {"Settings", "APN", "internet", "m2m.operator"},
        {"ModBus settings", "Modbus poll entries", "entry 2: None, address 0, count 0",
         "entry 2: Read Holding Registers (0x03), address 0, count 3"},
    };
    // Each row holds page, setting name, value before and value after in display form.
    QCOMPARE(reviews.first().rows, expected);
    QVERIFY(fixture->logged(ActivityLog::Outcome::Success)
                .contains(QStringLiteral("Settings written and verified")));
    // The device now holds the new APN padded to its 40 bytes.
    QCOMPARE(device->value(SettingId::apn), text("m2m.operator", 40));
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.first().first().value<SettingsWriter::Outcome>(),
             SettingsWriter::Outcome::Verified);
    // The APN value sent in the last write, padded to its 40 bytes.
    QCOMPARE(window()->settingsApply()->lastWrite().sentSettings().value(SettingId::apn),
             text("m2m.operator", 40));
    // After the verified write nothing is counted, the indicator is hidden, and the APN editor
    // loses its mark and tooltip.
    QCOMPARE(window()->unappliedChanges()->count(), 0);
    QVERIFY(indicator()->isHidden());
    QCOMPARE(EditorMarks::markOf(apn), EditorMarks::Mark::None);
    QCOMPARE(apn->toolTip(), QString());
}

void TestSettingsReview::cancelledReviewWritesNothing()
{
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("stays"));
    // The next dialog is answered with Reject.
    watchReviews(false);
    // The button is clicked directly because the apply helper would wait for a write that never
    // comes.
    fixture->click(QStringLiteral("ApplySettingsBtn"));
    QCOMPARE(reviews.size(), 1);
    // A short wait gives a write started anyway the time to reach the device.
    QTest::qWait(300);
    QCOMPARE(device->settingsBlocksStored(), 0);
    // The edit is still counted as unapplied.
    QCOMPARE(window()->unappliedChanges()->count(), 1);
}

// The device answers "applied" but keeps its APN and MQTT password: the error box names both
// with what was sent and what was read back (the password masked), and they stay in the editor
// as unapplied changes, marked.
void TestSettingsReview::settingsTheDeviceDidNotTakeAreListedAndKept()
{
    // The emulator keeps its old APN and MQTT password while it answers as if it took them.
    device->setIgnoredSettings({SettingId::apn, SettingId::mqttPassword});
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("new.apn"));
    fixture->find<QLineEdit>(QStringLiteral("mqttPassword"))->setText(QStringLiteral("s3cret"));
    // Forgetting earlier prompts leaves only the error box for the checks below.
    fixture->prompts().forget();
    QSignalSpy written(window()->settingsApply(), &SettingsApply::writeFinished);
    apply();

    QTRY_VERIFY_WITH_TIMEOUT(!fixture->prompts().messages().isEmpty(), kWaitMs);
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.first().first().value<SettingsWriter::Outcome>(),
             SettingsWriter::Outcome::NotTaken);
    // The last write lists two differences, one for each ignored setting.
    QCOMPARE(window()->settingsApply()->lastWrite().differences().size(), 2);
    const TestPrompts::Prompt box = fixture->prompts().messages().last();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QStringLiteral("did not take 2 of them")), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("APN: sent new.apn, read back internet")));
    // The password is masked both as sent and as read back.
    QVERIFY(box.text.contains(QStringLiteral("MQTT password: sent ***, read back ***")));
    QVERIFY(!box.text.contains(QStringLiteral("s3cret")));
    QVERIFY(!window()->activityLog()->text().contains(QStringLiteral("s3cret")));
    QVERIFY(!fixture->logged(ActivityLog::Outcome::Success)
                 .contains(QStringLiteral("Settings written and verified")));

    // Both settings not taken stay in the editor, counted and marked.
    QCOMPARE(window()->unappliedChanges()->count(), 2);
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    QCOMPARE(apn->text(), QStringLiteral("new.apn"));
    QCOMPARE(EditorMarks::markOf(apn), EditorMarks::Mark::Changed);
    QCOMPARE(device->value(SettingId::apn), text("internet", 40));
}

// Disconnect, Get settings, Load settings and closing the window ask first while the editor
// holds changes the device does not have.
void TestSettingsReview::questionsBeforeUnappliedChangesAreLost()
{
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("edited"));
    TestPrompts& prompts = fixture->prompts();

    prompts.forget();
    // No to every question: each action below must then be left undone.
    prompts.answer = QMessageBox::No;
    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.messages().first().kind, TestPrompts::Kind::Question);
    // The question's default button is No.
    QCOMPARE(prompts.messages().first().defaultButton, QMessageBox::No);
    QVERIFY(prompts.messages().first().text.startsWith(
        QStringLiteral("1 setting changed in the editor has not been written to the device.")));
    // Answered No, the window stays connected.
    QVERIFY(window()->isDeviceConnected());

    prompts.forget();
    fixture->click(QStringLiteral("DownloadSettingsBtn"));
    QCOMPARE(prompts.messages().size(), 1);
    // No read starts, and the edited APN stays in its editor.
    QVERIFY(!window()->settingsTransfer()->isBusy());
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
             QStringLiteral("edited"));

    prompts.forget();
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(prompts.messages().size(), 1);
    // The question comes before the file dialog, which never opens.
    QVERIFY(prompts.fileDialogs().isEmpty());

    prompts.forget();
    window()->show();
    // close() returns false while the question is answered No, and the window stays visible.
    QVERIFY(!window()->close());
    QCOMPARE(prompts.messages().size(), 1);
    QVERIFY(window()->isVisible());

    prompts.forget();
    // Yes from here on: the disconnect goes through after the one question.
    prompts.answer = QMessageBox::Yes;
    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!window()->isDeviceConnected(), kWaitMs);
    QCOMPARE(prompts.messages().size(), 1);
    QVERIFY(window()->close());
    prompts.messages();
}

void TestSettingsReview::revertShowsTheDeviceValuesAgain()
{
    connectAndRead();
    // The first kDeviceSettingRowCount bytes of the settings image, taken right after reading.
    const QByteArray held(reinterpret_cast<const char*>(&settingsImage), kDeviceSettingRowCount);
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    apn->setText(QStringLiteral("edited"));
    fixture->find<QCheckBox>(QStringLiteral("band5CheckBox"))->setChecked(true);
    QCOMPARE(window()->unappliedChanges()->count(), 2);

    // Yes answers the confirmation of the revert.
    fixture->prompts().answer = QMessageBox::Yes;
    indicator()->findChild<QPushButton*>(QStringLiteral("revertChangesButton"))->click();
    QCOMPARE(fixture->prompts().messages().size(), 1);
    QCOMPARE(apn->text(), QStringLiteral("internet"));
    QVERIFY(!fixture->find<QCheckBox>(QStringLiteral("band5CheckBox"))->isChecked());
    QCOMPARE(window()->unappliedChanges()->count(), 0);
    // The settings image is byte for byte what was read, and the editors show its values again.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&settingsImage), kDeviceSettingRowCount),
             held);
    QCOMPARE(EditorMarks::markOf(apn), EditorMarks::Mark::None);
}

// A file is reviewed against the editor before anything is applied; Cancel leaves the editor.
void TestSettingsReview::settingsFileIsReviewedBeforeLoading()
{
    connectAndRead();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("site.tlsf"));
    QByteArray block;
    const QByteArray apn = text("from.file", 40);
    // One setting entry: the APN's id, a 0 byte, the value's length (40) as one byte, then the
    // 40-byte padded value.
    block.append(char(SettingId::apn)).append('\0').append(char(apn.size())).append(apn);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // SettingsFile::encode wraps the entry as a file for the given model.
    out.write(SettingsFile::encode(RXC, block));
    out.close();

    fixture->prompts().fileName = file;
    // The first dialog is rejected, so the editor must keep the APN read from the device.
    watchReviews(false);
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(reviews.size(), 1);
    QCOMPARE(reviews.last().summary,
             QStringLiteral("Loading the file changes 1 setting in the editor:"));
    // The dialog compares the file with the editor: one row, from internet to from.file.
    QCOMPARE(reviews.last().rows,
             (QList<QStringList>{{"Settings", "APN", "internet", "from.file"}}));
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
             QStringLiteral("internet"));

    // Accepted this time: the APN is loaded and counted as one unapplied change.
    watchReviews(true);
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
             QStringLiteral("from.file"));
    QCOMPARE(window()->unappliedChanges()->count(), 1);
    fixture->prompts().fileDialogs();
}

// Unchecking the switch in the review writes without it from then on, kept in settings.cfg; the
// switch in the changes' review turns it on again.
void TestSettingsReview::reviewCanBeTurnedOffAndOnAgain()
{
    // This handler unchecks the switch and accepts, so only the first Apply shows a dialog.
    fixture->prompts().dialogHandler = [this](QDialog* dialog) {
        auto* review = qobject_cast<SettingsReviewDialog*>(dialog);
        reviews << readReview(review);
        review->findChild<QCheckBox*>(QStringLiteral("reviewBeforeWrite"))->setChecked(false);
        return int(QDialog::Accepted);
    };
    connectAndRead();
    apply();
    QCOMPARE(reviews.size(), 1);
    QVERIFY(reviews.first().switchShown);
    apply();
    // The second Apply shows no dialog but still stores a block, two in all.
    QCOMPARE(reviews.size(), 1); // written without the review
    QCOMPARE(device->settingsBlocksStored(), 2);

    // Kept in settings.cfg at once.
    {
        // The switch is read back from settings.cfg on disk.
        SettingsSaver saved(fixture->configPath());
        QVERIFY(saved.load());
        QVariant value;
        QVERIFY(saved.getValue(QStringLiteral("reviewBeforeWrite"), value));
        QCOMPARE(value.toBool(), false);
    }

    // The window's review of the changes offers the switch, and turns the review on again.
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("x"));
    // This handler checks the switch again and accepts.
    fixture->prompts().dialogHandler = [this](QDialog* dialog) {
        auto* review = qobject_cast<SettingsReviewDialog*>(dialog);
        reviews << readReview(review);
        review->findChild<QCheckBox*>(QStringLiteral("reviewBeforeWrite"))->setChecked(true);
        return int(QDialog::Accepted);
    };
    // The indicator's button opens the same kind of dialog for the edits, with the switch shown.
    indicator()->findChild<QPushButton*>(QStringLiteral("reviewChangesButton"))->click();
    QCOMPARE(reviews.size(), 2);
    QCOMPARE(reviews.last().summary,
             QStringLiteral("1 setting differs from what was read from the device:"));
    apply();
    // With the switch on again, the next Apply shows its dialog, the third in this test.
    QCOMPARE(reviews.size(), 3);
}

// A settings.cfg that turns the review off: Apply writes at once.
void TestSettingsReview::reviewSwitchIsReadFromTheConfiguration()
{
    // Replaces the fixture built in init by one whose configuration turns the switch off; the
    // handler set in init belonged to the old fixture's prompts.
    fixture = std::make_unique<WindowFixture>(
        QHash<QString, QVariant>{{QStringLiteral("reviewBeforeWrite"), false}});
    fixture->selectLanguage(QStringLiteral("English"));
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("direct"));
    // The edit is written at once, without a dialog, and verified.
    apply();
    QCOMPARE(device->value(SettingId::apn), text("direct", 40));
    QVERIFY(fixture->logged(ActivityLog::Outcome::Success)
                .contains(QStringLiteral("Settings written and verified")));
}

// Settings read from one device are no measure for another one connected later: its IMEI
// differs, nothing is counted against the first device's values.
void TestSettingsReview::anotherDeviceIsNotComparedWithTheLast()
{
    connectAndRead();
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("edited"));
    // After the read, the window's unapplied changes are tied to this device.
    QVERIFY(window()->unappliedChanges()->knowsDevice());
    fixture->prompts().answer = QMessageBox::Yes;
    fixture->click(QStringLiteral("DisconnectFromDeviceBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!window()->isDeviceConnected(), kWaitMs);
    fixture->prompts().messages();

    // The emulator now reports another IMEI, padded to 18 bytes.
    device->setValue(SettingId::imei, text("356938035643809", 18));
    fixture->click(QStringLiteral("ConnectToDeviceBtn"));
    // The new IMEI ends the tie to the first device, and the edit is no longer counted.
    QTRY_VERIFY_WITH_TIMEOUT(!window()->unappliedChanges()->knowsDevice(), kWaitMs);
    QCOMPARE(window()->unappliedChanges()->count(), 0);

    apply();
    QCOMPARE(reviews.size(), 1);
    QVERIFY(reviews.first().note.startsWith(
        QStringLiteral("The settings have not been read from this device")));
    // Without a read from this device, the dialog lists every supported setting, each marked as
    // not read.
    QCOMPARE(reviews.first().rows.size(), supportedSettingIds(RXC).size());
    QCOMPARE(reviews.first().rows.first().at(2), QStringLiteral("not read"));
}

// The save dialog starts with "<model>_<IMEI>_<date>.tlsf" in the last folder; a name typed
// without the suffix gets it, so the load dialog's filter shows the file.
void TestSettingsReview::saveProposesANameAndAddsTheSuffix()
{
    connectAndRead();
    QTemporaryDir dir;
    fixture->prompts().fileName = dir.filePath(QStringLiteral("first.tlsf"));
    fixture->click(QStringLiteral("saveToFileButton"));
    // The proposed name is built from the model, the IMEI and today's date.
    const QString proposed = QStringLiteral("RX-C_861234051234568_%1.tlsf")
                                 .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Only the file name part of the dialog's proposal is compared.
    QCOMPARE(QFileInfo(fixture->prompts().fileDialogs().last().dir).fileName(), proposed);

    fixture->prompts().fileName = dir.filePath(QStringLiteral("site 12"));
    fixture->click(QStringLiteral("saveToFileButton"));
    // The second save proposes the generated name again, in the folder of the first save.
    QCOMPARE(fixture->prompts().fileDialogs().last().dir, dir.filePath(proposed));
    // The typed name without a suffix is saved as site 12.tlsf, and no file without the suffix is
    // left.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("site 12.tlsf"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("site 12"))));
    // The suffix check ignores case, so an upper-case suffix is kept and none is added.
    QCOMPARE(SettingsFile::withSuffix(QStringLiteral("a.TLSF")), QStringLiteral("a.TLSF"));
    // With no IMEI its segment is left out of the name: model, then date.
    QCOMPARE(SettingsFile::proposedFileName(RXC_R2, QString(), QDate(2025, 3, 2)),
             QStringLiteral("RX-C-r2_2025-03-02.tlsf"));
    QCOMPARE(SettingsFile::proposedFileName(WQ, QStringLiteral("1"), QDate(2025, 3, 2)),
             QStringLiteral("WQ_1_2025-03-02.tlsf"));
}

// The water meter is "WQ-1/WQ-2" in the model selector and "Kelda Tarn WMX" in the device
// information and on its page button.
void TestSettingsReview::waterMeterNames()
{
    fixture->selectModel(WQ);
    auto* selector = fixture->find<QComboBox>(QStringLiteral("DeviceModel"));
    QCOMPARE(selector->currentText(), QStringLiteral("WQ-1/WQ-2"));
    // UpdateStateWidgets is called directly so the labels show the selected model without a device
    // connected.
    window()->UpdateStateWidgets();
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("DevModelLabel"))->text(),
             QStringLiteral("Kelda Tarn WMX"));
    QCOMPARE(fixture->find<QPushButton>(QStringLiteral("DeviceButton"))->text(),
             QStringLiteral("Kelda Tarn WMX"));
    fixture->selectModel(RXA_R2);
    window()->UpdateStateWidgets();
    QCOMPARE(fixture->find<QLabel>(QStringLiteral("DevModelLabel"))->text(),
             QStringLiteral("Tarn RX-A v2"));
}

void TestSettingsReview::marksAndCountFollowTheLanguage()
{
    connectAndRead();
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    apn->setText(QStringLiteral("m2m"));
    fixture->find<QCheckBox>(QStringLiteral("band5CheckBox"))->setChecked(true);
    // The language is switched while edits are pending; the marks stay and the tooltip and count
    // are translated.
    fixture->selectLanguage(QStringLiteral("Russian"));
    QCOMPARE(EditorMarks::markOf(apn), EditorMarks::Mark::Changed);
    QCOMPARE(apn->toolTip(), QStringLiteral("Изменено: в устройстве записано internet."));
    // The Russian count uses the word form that goes with 2.
    QCOMPARE(indicator()->findChild<QLabel*>(QStringLiteral("unappliedChangesText"))->text(),
             QStringLiteral("2 незаписанных изменения"));
    fixture->selectLanguage(QStringLiteral("English"));
    // Switching back restores the English tooltip.
    QCOMPARE(apn->toolTip(), QStringLiteral("Changed: the device holds internet."));
}

QTEST_MAIN(TestSettingsReview)
#include "tst_settings_review.moc"
