// The window's settings-file and JSON flows: the dialogs, the messages, the question before
// settings of another model are taken, the editor refresh, the remembered folder, and the
// file server's settings and firmware files taking the same roads.
#include "windowfixture.h"

#include "deviceexchanger.h"
#include "devicetypes.h"
#include "dialogwithtextedit.h"
#include "mainwindow.h"
#include "onewiresensorssettings.h"
#include "settingsfile.h"
#include "settingsimage.h"
#include "settingsjson.h"
#include "settingsreview.h"
#include "settingssaver.h"
#include "sftpdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

const QString kWrongMagic =
    QStringLiteral("The selected save file is not suitable for this version of the configurator.");
const QString kAnotherDevice = QStringLiteral(
    "The settings from the file belong to another device, are you sure you want to load them?");

// Copies the raw bytes of the global settingsImage, so a test can snapshot the whole image before
// a flow and compare it byte for byte afterwards.
QByteArray imageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(&settingsImage), sizeof(settingsImage));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file shows up as a
    // mismatch rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A record as it lies in a block: ID (u16 LE), width, bytes.
QByteArray record(uint16_t id, const QByteArray& value)
{
    QByteArray bytes;
    // The width is a single byte from value.size(), so a value longer than 255 bytes wraps. For
    // example, ID 74 with a 40-byte value gives the header bytes 74, 0, 40.
    bytes.append(char(id & 0xFF)).append(char(id >> 8)).append(char(value.size()));
    return bytes + value;
}

QByteArray apnValue(const QByteArray& text)
{
    // The value is always padded with zero bytes to 40, so the text reads back as a NUL-terminated
    // string when it is shorter than that.
    QByteArray value(40, '\0');
    value.replace(0, text.size(), text);
    return value;
}

} // namespace

// Each slot drives a fresh MainWindow through WindowFixture, whose TestPrompts records the file
// dialogs and message boxes and answers them from preset fields.
class TestSettingsFileWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveWritesTheSettingsOfTheModel();
    void cancelledSaveWritesNothing();
    void saveToAnUnwritablePlace();
    void wrongMagicIsRefused();
    void unreadableFile();
    void loadOfTheSameModelRefreshesTheEditors();
    void loadOfAnotherModelAsksFirst_data();
    void loadOfAnotherModelAsksFirst();
    void shortBlockKeepsTheRecordsBeforeTheBreak();
    void settingsFolderIsKeptAcrossRuns();
    void jsonDialogShowsAndCopiesTheSettings();
    void thresholdDialogFromThe1WirePage_data();
    void thresholdDialogFromThe1WirePage();
    void fileServerSettingsTakeTheLoadRoad_data();
    void fileServerSettingsTakeTheLoadRoad();
    void fileServerFirmwareTakesTheUpdateRoad_data();
    void fileServerFirmwareTakesTheUpdateRoad();

private:
    // All test files go into one temporary folder that lives as long as the test object, so files
    // written by earlier slots are still there in later ones.
    QString path(const QString& name) const { return files.filePath(name); }
    QString saveSettingsOf(uint8_t model, const QByteArray& apn);
    MainWindow* window() const { return fixture->window(); }
    TestPrompts& prompts() { return fixture->prompts(); }

    // Declared before fixture, so it is destroyed after the window.
    QTemporaryDir files;
    std::unique_ptr<WindowFixture> fixture;
};

void TestSettingsFileWindow::init()
{
    // A new window per slot keeps the global settingsImage and the prompt records from one test
    // away from the next. English is chosen so the message texts can be compared literally.
    fixture = std::make_unique<WindowFixture>();
    fixture->selectLanguage(QStringLiteral("English"));
    // Every load shows the review of what the file changes; these tests go on past it.
    fixture->answerReviews();
}

void TestSettingsFileWindow::cleanup()
{
    // Tests that build their own MainWindow with a private config call this first, so only one
    // window is alive at a time.
    fixture.reset();
}

// Saves the settings of `model` with an APN through the window's save flow.
QString TestSettingsFileWindow::saveSettingsOf(uint8_t model, const QByteArray& apn)
{
    // The model is selected before the APN is typed, because selecting a model can reset the
    // editors.
    fixture->selectModel(model);
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QString::fromUtf8(apn));
    const QString file = path(QStringLiteral("model%1.tlsf").arg(model));
    // Setting fileName makes the next file dialog return this path as if the user had picked it.
    // The model number in the name keeps each model's file apart.
    prompts().fileName = file;
    fixture->click(QStringLiteral("saveToFileButton"));
    return file;
}

void TestSettingsFileWindow::saveWritesTheSettingsOfTheModel()
{
    const QString file = saveSettingsOf(RXC, "m2m.test");
    QCOMPARE(prompts().fileDialogs().last().title, QStringLiteral("Choose file to save"));
    QCOMPARE(prompts().fileDialogs().last().filter, QStringLiteral("Settings file (*.tlsf)"));
    const QByteArray bytes = readAll(file);
    // The saved file is exactly what the encoder produces from the packed settings of the selected
    // model, so the window adds nothing and drops nothing.
    QCOMPARE(bytes, SettingsFile::encode(RXC, packDeviceSettings(RXC)));
    // The first five bytes are a fixed header; other tests change byte 3 of it to get a file the
    // loader refuses.
    QCOMPARE(bytes.left(5), QByteArray("\x00\x9f\xf1\x79\x21", 5));
    // Record 74 is checked against the text typed into ApnTextBox, so that record carries the APN
    // in its 40-byte zero-padded form.
    QVERIFY(bytes.contains(record(74, apnValue("m2m.test"))));
    QVERIFY(prompts().messages().isEmpty()); // no confirmation

    // The next dialog starts at the file chosen last.
    prompts().fileName = QString();
    // With fileName empty the dialog counts as cancelled, so this click only records where the
    // load dialog starts.
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(prompts().fileDialogs().last().dir, file);
}

void TestSettingsFileWindow::cancelledSaveWritesNothing()
{
    // Snapshot of the folder's files so the check below holds even with files left by earlier
    // slots.
    const QStringList before = QDir(files.path()).entryList(QDir::Files);
    prompts().fileName = QString();
    fixture->click(QStringLiteral("saveToFileButton"));
    QCOMPARE(QDir(files.path()).entryList(QDir::Files), before);
    QVERIFY(prompts().messages().isEmpty());
}

void TestSettingsFileWindow::saveToAnUnwritablePlace()
{
    // The folder does not exist, so the write must fail and produce exactly one critical message.
    prompts().fileName = path(QStringLiteral("no/such/folder/settings.tlsf"));
    fixture->click(QStringLiteral("saveToFileButton"));
    QCOMPARE(prompts().messages().size(), 1);
    const TestPrompts::Prompt message = prompts().messages().first();
    QCOMPARE(message.icon, QMessageBox::Critical);
    QCOMPARE(message.title, QStringLiteral("Error"));
    QCOMPARE(
        message.text,
        QStringLiteral("Cannot write \"%1\": the folder does not exist").arg(*prompts().fileName));
}

void TestSettingsFileWindow::wrongMagicIsRefused()
{
    QByteArray bytes = SettingsFile::encode(RXC, record(74, apnValue("foreign")));
    // Changing byte 3 breaks the header that encode wrote. The payload is left intact, so the
    // refusal must come from the header check.
    bytes[3] = char(0x78);
    QVERIFY(writeAll(path(QStringLiteral("foreign.tlsf")), bytes));
    const QByteArray before = imageBytes();
    prompts().fileName = path(QStringLiteral("foreign.tlsf"));
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(prompts().fileDialogs().last().title, QStringLiteral("Choose file to load"));
    QCOMPARE(prompts().messages().size(), 1);
    QCOMPARE(prompts().messages().first().icon, QMessageBox::Critical);
    QCOMPARE(prompts().messages().first().title, QStringLiteral("Error"));
    QCOMPARE(prompts().messages().first().text, kWrongMagic);
    // A refused file changes neither the image nor the loaded flag.
    QCOMPARE(imageBytes(), before);
    QVERIFY(!window()->areSettingsLoaded());
}

void TestSettingsFileWindow::unreadableFile()
{
    prompts().fileName = path(QStringLiteral("missing.tlsf"));
    fixture->click(QStringLiteral("loadFromFileButton"));
    QCOMPARE(prompts().messages().size(), 1);
    QCOMPARE(prompts().messages().first().title, QStringLiteral("Error"));
    // The path is quoted in full in the message, followed by the reason.
    QCOMPARE(prompts().messages().first().text, QStringLiteral("Cannot read \"%1\": no such file")
                                                    .arg(path(QStringLiteral("missing.tlsf"))));
}

void TestSettingsFileWindow::loadOfTheSameModelRefreshesTheEditors()
{
    const QString file = saveSettingsOf(RXC, "alpha");
    auto* apn = fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"));
    // Editing after the save makes the editor differ from the file, so the load below can show it
    // refreshed the editor.
    apn->setText(QStringLiteral("beta"));
    // Typing into an editor or saving does not set the loaded flag; only a successful load does.
    QVERIFY(!window()->areSettingsLoaded());

    prompts().fileName = file;
    fixture->click(QStringLiteral("loadFromFileButton"));
    QVERIFY(prompts().messages().isEmpty()); // same model: no question
    QCOMPARE(apn->text(), QStringLiteral("alpha"));
    // settingsImage.apn is read as a C string up to its first zero byte.
    QCOMPARE(QByteArray(settingsImage.apn), QByteArray("alpha"));
    QVERIFY(window()->areSettingsLoaded());
}

void TestSettingsFileWindow::loadOfAnotherModelAsksFirst_data()
{
    // The answer is stored as int and cast back to a StandardButton when the row runs.
    QTest::addColumn<int>("answer");
    QTest::newRow("OK applies") << int(QMessageBox::Ok);
    QTest::newRow("Cancel does not") << int(QMessageBox::Cancel);
}

// A water-meter file (16 records) offered while RX-A is selected.
void TestSettingsFileWindow::loadOfAnotherModelAsksFirst()
{
    QFETCH(int, answer);
    // WQ is selected first so its period box offers the value 12 before it is chosen.
    fixture->selectModel(WQ);
    auto* period = fixture->find<QComboBox>(QStringLiteral("TransmissionPeriodBox"));
    period->setCurrentIndex(period->findData(12)); // every second day: water meter only
    const QString file = saveSettingsOf(WQ, "meter.apn");
    // The file carries every record the packer produced for WQ.
    QCOMPARE(SettingsFile::readFile(file).block.count(), packDeviceSettings(WQ).count());

    // The file is now for another model than the one selected, which triggers the question.
    fixture->selectModel(RXA);
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("rxa.apn"));
    // A period different from the file's 12, so the snapshot can prove that Cancel kept it.
    settingsImage.transmitPeriod = 4;
    const QByteArray before = imageBytes();
    prompts().answer = QMessageBox::StandardButton(answer);
    prompts().fileName = file;
    fixture->click(QStringLiteral("loadFromFileButton"));

    // With OK a second message follows the question to report the records dropped for RX-A; Cancel
    // stops after the question.
    QCOMPARE(prompts().messages().size(), answer == QMessageBox::Ok ? 2 : 1);
    const TestPrompts::Prompt question = prompts().messages().first();
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QVERIFY2(question.text.startsWith(kAnotherDevice), qPrintable(question.text));
    // Both models are named.
    QVERIFY(question.text.contains(QStringLiteral("WQ-1/WQ-2")));
    QVERIFY(question.text.contains(QStringLiteral("Tarn RX-A")));
    QCOMPARE(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // The default button is Cancel, so just confirming the dialog does not apply foreign settings.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        // The water-meter settings RX-A does not have are named; they never reach an RX-A.
        const QString dropped = prompts().messages().last().text;
        QVERIFY2(dropped.contains(QStringLiteral("were left out for Tarn RX-A:")),
                 qPrintable(dropped));
        QVERIFY2(dropped.contains(QStringLiteral("not a setting of Tarn RX-A")),
                 qPrintable(dropped));
        QCOMPARE(QByteArray(settingsImage.apn), QByteArray("meter.apn"));
        QCOMPARE(int(settingsImage.transmitPeriod), 12);
        QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
                 QStringLiteral("meter.apn"));
        QVERIFY(window()->areSettingsLoaded());
        // Applying the file does not switch the selected model; the settings are fitted to RX-A.
        QCOMPARE(int(currentDeviceType), int(RXA));
    } else {
        QCOMPARE(imageBytes(), before);
        QVERIFY(!window()->areSettingsLoaded());
    }
}

void TestSettingsFileWindow::shortBlockKeepsTheRecordsBeforeTheBreak()
{
    fixture->selectModel(RXC);
    QByteArray block = record(74, apnValue("kept"));
    // left(3 + 4) keeps the three header bytes and four of the 51 value bytes, so the width byte
    // promises more data than the block holds.
    block += record(68, QByteArray(51, 'x')).left(3 + 4); // announces 51 bytes, has 4
    QVERIFY(writeAll(path(QStringLiteral("short.tlsf")), SettingsFile::encode(RXC, block)));
    prompts().fileName = path(QStringLiteral("short.tlsf"));
    fixture->click(QStringLiteral("loadFromFileButton"));
    // The records before the break are kept, and the one cut short is named.
    QCOMPARE(prompts().messages().size(), 1);
    QCOMPARE(prompts().messages().first().icon, QMessageBox::Warning);
    // Records are counted from 1, so the cut record after the APN is record 2.
    QCOMPARE(prompts().messages().first().text,
             QStringLiteral("1 record(s) of the settings file were left out for Tarn RX-C:\n"
                            "- record 2 (ID 68): cut short, 51 value bytes announced, 4 present"));
    QCOMPARE(fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->text(),
             QStringLiteral("kept"));
    // The four bytes of the cut record did not reach mqttTopic, so a partial value is never
    // written.
    QVERIFY(!QByteArray(settingsImage.mqttTopic).startsWith("xxxx"));
}

// The folder of the last settings file is written to "settings.cfg" when the window closes and
// is where the dialogs start next time.
void TestSettingsFileWindow::settingsFolderIsKeptAcrossRuns()
{
    // This test needs its own config path, so the shared window is destroyed first.
    fixture.reset();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("settings.cfg"));
    const QString chosen = dir.filePath(QStringLiteral("site-12.tlsf"));
    {
        // The prompts are declared before the window, so the window is destroyed first and closes
        // while the recorder is still in place.
        ScopedTestPrompts recorded;
        MainWindow first(new DeviceExchanger, config);
        recorded.fileName = chosen;
        first.findChild<QPushButton*>(QStringLiteral("saveToFileButton"))->click();
        QVERIFY(QFile::exists(chosen));
    }
    // The config is read only after the first window's scope has ended, because the folder is
    // written when the window closes.
    SettingsSaver saver(config);
    QVERIFY(saver.load());
    QVariant stored;
    QVERIFY(saver.getValue(QStringLiteral("settingsDir"), stored));
    // The stored value equals the full path of the chosen file, and the next dialog starts at that
    // same path.
    QCOMPARE(stored.toString(), chosen);
    {
        ScopedTestPrompts recorded;
        MainWindow second(new DeviceExchanger, config);
        recorded.fileName = QString();
        // An empty fileName cancels the dialog, so this click only records its starting directory.
        second.findChild<QPushButton*>(QStringLiteral("loadFromFileButton"))->click();
        QCOMPARE(recorded.fileDialogs().last().dir, chosen);
    }
}

void TestSettingsFileWindow::jsonDialogShowsAndCopiesTheSettings()
{
    fixture->selectModel(RXB);
    fixture->find<QLineEdit>(QStringLiteral("ApnTextBox"))->setText(QStringLiteral("json.apn"));
    // The expected JSON is taken from the same settings the dialog will show, after the APN was
    // set.
    const QString expected = getCurrentSettingsJson();
    // Clearing first means any clipboard text afterwards can only come from the Copy button.
    QApplication::clipboard()->clear();
    bool ran = false;
    // The handler runs in place of the dialog's own event loop. Its return value becomes the
    // dialog result, and any other dialog is rejected.
    prompts().dialogHandler = [&](QDialog* dialog) {
        ran = true;
        auto* json = qobject_cast<DialogWithTextEdit*>(dialog);
        if (!json)
            return int(QDialog::Rejected);
        // The spy is created before Copy is clicked, so an emitted finished signal would show that
        // Copy closed the dialog.
        QSignalSpy finished(json, &QDialog::finished);
        const bool parentless = json->parent() == nullptr;
        auto* edit = json->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"));
        auto* copy = json->findChild<QPushButton*>(QStringLiteral("copyButton"));
        auto* box = json->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* grid = qobject_cast<QGridLayout*>(json->layout());
        if (!edit || !copy || !box || !grid)
            return int(QDialog::Rejected);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
        // The text edit must sit at row 0, column 0, span both columns and be read-only.
        const bool editPlaced = row == 0 && column == 0 && columnSpan == 2 && edit->isReadOnly();
        grid->getItemPosition(grid->indexOf(copy), &row, &column, &rowSpan, &columnSpan);
        const bool copyPlaced = row == 1 && column == 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        const bool boxPlaced =
            row == 1 && column == 1 && box->standardButtons() == QDialogButtonBox::Ok;
        copy->click();
        const bool stillOpen = finished.isEmpty();
        // Every layout and text check is folded into the returned result instead of using QVERIFY
        // inside the handler.
        const bool ok = json->windowTitle() == QStringLiteral("JSON with current settings") &&
                        json->text() == expected && editPlaced && copyPlaced && boxPlaced &&
                        stillOpen && parentless && copy->text() == QStringLiteral("Copy");
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    fixture->click(QStringLiteral("settingsToJsonButton"));
    QVERIFY(ran);
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // The JSON includes a version field with the value 1.
    QVERIFY(expected.contains(QLatin1String("\"version\":1")));
}

void TestSettingsFileWindow::thresholdDialogFromThe1WirePage_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

// The dialog edits the thresholds by position in the sensor order; accepting stores them and the
// page's table shows them at once.
void TestSettingsFileWindow::thresholdDialogFromThe1WirePage()
{
    QFETCH(bool, accept);
    fixture->selectModel(RXC);
    auto* button = fixture->find<QPushButton>(QStringLiteral("OneWireThresholdSettings"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Threshold settings..."));
    // The button must sit inside the oneWireControls container.
    QVERIFY(fixture->find(QStringLiteral("oneWireControls"))->isAncestorOf(button));
    // Turning on the external 1-Wire switch is what the later check on the period control depends
    // on.
    fixture->find<QCheckBox>(QStringLiteral("ext1WireEnable"))->setChecked(true);
    // Position 0 holds sensor index 2, so the dialog's first row edits that sensor.
    const uint8_t order[] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(settingsImage.oneWireOrder, order, sizeof(order));
    // All 40 threshold bytes are kept, four for each of the ten sensors in the order.
    const QByteArray before(reinterpret_cast<const char*>(settingsImage.oneWireThresholds), 40);

    prompts().dialogHandler = [accept](QDialog* dialog) {
        auto* thresholds = qobject_cast<OneWireSensorsSettings*>(dialog);
        if (!thresholds)
            return int(QDialog::Rejected);
        const OneWireThresholdControls& first = thresholds->rowControls(0); // sensor 3
        first.mode->setCurrentIndex(first.mode->findData(OneWireThresholdControls::Threshold));
        first.max->setValue(30);
        first.min->setValue(-10);
        if (!accept) {
            // Rejecting through the dialog itself, as well as returning Rejected, exercises the
            // dialog's own cancel path.
            dialog->reject();
            return int(QDialog::Rejected);
        }
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        box->button(QDialogButtonBox::Ok)->click();
        // The result comes from the dialog after OK, so the test depends on OK accepting it.
        return dialog->result();
    };
    button->click();

    if (accept) {
        // Sensor index 2 at four bytes each starts at byte 8: the max is at 8, the min at 9, and
        // byte 11 becomes 1 after Threshold mode is chosen.
        QCOMPARE(int(settingsImage.oneWireThresholds[8]), 30);
        // The min is stored as a signed byte, so it is read back through int8_t to give -10.
        QCOMPARE(int(int8_t(settingsImage.oneWireThresholds[9])), -10);
        QCOMPARE(int(settingsImage.oneWireThresholds[11]), 1);
        // The page's spin boxes use the number 3 for sensor index 2 and show the new values
        // without reloading.
        QCOMPARE(fixture->find<QSpinBox>(QStringLiteral("oneWireMax3"))->value(), 30);
        QCOMPARE(fixture->find<QSpinBox>(QStringLiteral("oneWireMin3"))->value(), -10);
        QVERIFY(fixture->find(QStringLiteral("oneWirePeriod"))->isEnabled());
    } else {
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.oneWireThresholds), 40),
                 before);
    }
}

void TestSettingsFileWindow::fileServerSettingsTakeTheLoadRoad_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("OK applies") << int(QMessageBox::Ok);
    QTest::newRow("Cancel does not") << int(QMessageBox::Cancel);
}

// A settings file fetched by the file-server window is read while its signal is delivered (the
// window deletes it right after) and checked and applied like " Load settings".
void TestSettingsFileWindow::fileServerSettingsTakeTheLoadRoad()
{
    QFETCH(int, answer);
    // The window must be built from a config that already holds the login, so the shared window
    // goes first.
    fixture.reset();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("settings.cfg"));
    // A server nobody listens on: the window's own login attempt fails at once.
    SettingsSaver saver(config);
    saver.setValue(QStringLiteral("fileServerLogin"), QStringLiteral("nobody@127.0.0.1:9"));
    // The config is saved before the window exists, so the window reads this login when it starts.
    QVERIFY(saver.save());
    {
        ScopedTestPrompts recorded;
        MainWindow window(new DeviceExchanger, config);
        auto* language = window.findChild<QComboBox*>(QStringLiteral("AppLanguage"));
        language->setCurrentIndex(language->findText(QStringLiteral("English")));
        auto* model = window.findChild<QComboBox*>(QStringLiteral("DeviceModel"));
        model->setCurrentIndex(model->findData(int(RXA)));
        // The file-server window is opened from its button and then found as a child, so it is the
        // window's own instance.
        window.findChild<QPushButton*>(QStringLiteral("ftpButton"))->click();
        auto* server = window.findChild<SftpDialog*>();
        QVERIFY(server);

        // An RX-C file while RX-A is selected, so this road also has to ask the model question.
        const QString foreign = dir.filePath(QStringLiteral("temp_rxc.tsf"));
        QVERIFY(writeAll(foreign, SettingsFile::encode(RXC, record(74, apnValue("from.server")))));
        recorded.answer = QMessageBox::StandardButton(answer);
        int reviews = 0;
        // Counts only review dialogs and accepts every dialog, so the count shows whether the
        // review ran.
        recorded.dialogHandler = [&reviews](QDialog* dialog) {
            reviews += qobject_cast<SettingsReviewDialog*>(dialog) != nullptr;
            return int(QDialog::Accepted);
        };
        // The signal is emitted directly with a path to a local file, which stands for a fetched
        // download.
        emit server->needUploadSettings(foreign);
        // One record that RX-A also has, so with OK there is no second message about dropped
        // records.
        QCOMPARE(recorded.messages().size(), 1);
        QVERIFY(recorded.messages().first().text.startsWith(kAnotherDevice));
        // The same review as a local file, after the question.
        QCOMPARE(reviews, answer == QMessageBox::Ok ? 1 : 0);
        // The APN arrived if and only if the answer was OK.
        QCOMPARE(QByteArray(settingsImage.apn) == "from.server", answer == QMessageBox::Ok);
        QCOMPARE(window.areSettingsLoaded(), answer == QMessageBox::Ok);

        // A file that is no settings file is refused with the same message as a local one.
        QVERIFY(writeAll(foreign, QByteArray("\x00\x9f\xf1\x78", 4)));
        emit server->needUploadSettings(foreign);
        QCOMPARE(recorded.messages().last().text, kWrongMagic);
        QVERIFY(recorded.fileDialogs().isEmpty()); // no file dialog on this road
        // Closing the server window before the scope ends lets it go before the main window.
        server->close();
    }
}

void TestSettingsFileWindow::fileServerFirmwareTakesTheUpdateRoad_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("upload after connection") << int(QMessageBox::Yes);
    QTest::newRow("not now") << int(QMessageBox::No);
}

// Without a device the firmware road asks the same question as " Update firmware", and never
// shows a file dialog: the file is already chosen. (The upload itself is in the end-to-end test.)
void TestSettingsFileWindow::fileServerFirmwareTakesTheUpdateRoad()
{
    QFETCH(int, answer);
    const QString firmware = path(QStringLiteral("temp_device.tbf"));
    // The content is arbitrary; this road only has to reach the connection question.
    QVERIFY(writeAll(firmware, QByteArray(512, '\x5a')));
    prompts().answer = QMessageBox::StandardButton(answer);
    // Called directly with a path, as the file-server window would call it, with no device
    // connected.
    window()->uploadFirmwareFile(firmware);
    QCOMPARE(prompts().messages().size(), 1);
    QCOMPARE(prompts().messages().first().title, QStringLiteral("Device not connected"));
    QVERIFY(prompts().fileDialogs().isEmpty());

    // A file that vanished before the device was ready is reported, not sent.
    prompts().forget();
    // Yes goes on past the connection question, so the missing file is found when it is read.
    prompts().answer = QMessageBox::Yes;
    window()->uploadFirmwareFile(path(QStringLiteral("gone.tbf")));
    QCOMPARE(
        prompts().messages().last().text,
        QStringLiteral("Cannot read \"%1\": no such file").arg(path(QStringLiteral("gone.tbf"))));
}

// QTEST_MAIN creates the application object and runs each private slot, between init and cleanup.
QTEST_MAIN(TestSettingsFileWindow)
#include "tst_settingsfile_window.moc"
