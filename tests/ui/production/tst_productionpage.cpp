// The production page driven as a person at the station would: choose a test profile, Start, a
// device is plugged in, passes, its label shows in the preview (the QR code reads back as its
// identity) and is printed — into Qt's PDF output here — and the register exports it all.
#include "deviceemulator.h"
#include "devicetypes.h"
#include "labelprinterdialog.h"
#include "linktestsupport.h"
#include "productionpage.h"
#include "settingregistry.h"
#include "settingssaver.h"
#include "testprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Keeps the bytes before the first NUL; with no NUL, indexOf gives -1 and the whole field is used.
QString textOf(const QByteArray& field)
{
    return QString::fromUtf8(
        field.left(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0')));
}

// Saves the image to path and reads its codes with zbarimg, waiting up to 30 s; each non-empty
// output line is one code, and an empty list results if zbarimg produces no output.
QStringList decode(const QImage& image, const QString& path)
{
    image.save(path);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {"--raw", "-q", path});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestProductionPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed as the prompt handler in initTestCase; it answers the export file dialog with
    // fileName and records each dialog asked.
    TestPrompts m_prompts;

    // Overwrites any earlier file of that name in the temporary directory and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Test mode points QStandardPaths at test locations; removing that data directory gives
        // each run an empty start.
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        useTestTimings();
        setUserPrompts(&m_prompts);
    }
    // Cleared here because m_prompts is destroyed with the test object.
    void cleanupTestCase() { setUserPrompts(nullptr); }

    void startPassPrintExport()
    {
        // The page watches this directory for device links; the emulator creates its socket there
        // below.
        const QString ports = m_dir.filePath("ports");
        QVERIFY(QDir().mkpath(ports));
        ProductionSettings settings;
        settings.station = QStringLiteral("Линия 2");
        // The signal check requires rsrp of at least -110; the register later shows the emulator
        // reporting -93.5 dBm, which passes.
        settings.testProfile =
            writeFile("line.ini", "model = 63\n[signal]\ncheck = range\n"
                                  "field = rsrp\nmin = -110\n[imei]\ncheck = imei\n");
        ProductionPage page(settings);
        page.setPortDir(ports);
        const QString printed = m_dir.filePath("printed.pdf");
        int prints = 0;
        // The print function is replaced so labels go to a PDF file; prints counts calls, and each
        // call rewrites printed.pdf.
        page.setPrintFunction([&](const LabelTemplate& label, const LabelData& data,
                                  const LabelPrinterSettings& printer) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(printed);
            ++prints;
            return LabelPrinter::print(pdf, label, data, printer);
        });
        page.resize(1000, 600);
        page.show();

        auto* start = page.findChild<QPushButton*>("productionStart");
        QVERIFY(start);
        QCOMPARE(start->text(), QStringLiteral("Start"));
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(page.isRunning());
        QCOMPARE(start->text(), QStringLiteral("Stop"));

        // A device is plugged in.
        DeviceEmulator device(RXC_R2);
        device.setLineIndex(4);
        QVERIFY(device.start());
        // The page picks up the link from the ports directory.
        QVERIFY(device.createLink(QDir(ports).filePath("socket-1")));
        const QString imei = textOf(device.value(SettingId::imei));
        // The label's identity uses the device UID as uppercase hex.
        const QString deviceId =
            QString::fromLatin1(device.value(SettingId::deviceUid).toHex().toUpper());

        auto* table = page.findChild<QTableView*>("productionDevices");
        QVERIFY(table);
        // Waits up to 10 s for the row and 20 s for column 4 to read "succeeded".
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->index(0, 4).data().toString(),
                                  QStringLiteral("succeeded"), 20000);
        QCOMPARE(table->model()->index(0, 1).data().toString(), deviceSelectorName(RXC_R2));
        QCOMPARE(table->model()->index(0, 2).data().toString(), imei);
        QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("done"));

        // The preview shows the device's label.
        QCOMPARE(page.previewData().identity.imei, imei);
        QCOMPARE(page.previewData().station, QStringLiteral("Линия 2"));
        // The QR code holds the IMEI and device ID joined by ";".
        QCOMPARE(decode(page.previewImage(), m_dir.filePath("preview.png")),
                 QStringList{imei + ";" + deviceId});
        auto* preview = page.findChild<QLabel*>("productionLabelPreview");
        QVERIFY(!preview->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(preview->accessibleDescription(), imei);

        // Print label needs a chosen device; Reprint a label printed before.
        auto* printLabel = page.findChild<QPushButton*>("productionPrintLabel");
        auto* reprint = page.findChild<QPushButton*>("productionReprint");
        // Print label stays disabled until a row is selected, and Reprint until a label has been
        // printed.
        QVERIFY(!printLabel->isEnabled());
        QVERIFY(!reprint->isEnabled());
        table->selectRow(0);
        QVERIFY(printLabel->isEnabled());
        QSignalSpy labels(&page, &ProductionPage::labelPrinted);
        QTest::mouseClick(printLabel, Qt::LeftButton);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().at(0).toString(), imei);
        // The second signal argument is empty for this print.
        QCOMPARE(labels.first().at(1).toString(), QString());
        QVERIFY(QFile(printed).size() > 0);
        QVERIFY(reprint->isEnabled());
        QTest::mouseClick(reprint, Qt::LeftButton);
        // Print label plus Reprint make two calls to the print function.
        QCOMPARE(prints, 2);

        // Stop: the run ends once nothing is under way.
        QTest::mouseClick(start, Qt::LeftButton);
        // Stop is not immediate; the test waits up to 10 s for the run to end.
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        QCOMPARE(start->text(), QStringLiteral("Start"));

        // The register: the test run and both prints.
        const QString csv = m_dir.filePath("register.csv");
        // The prompt handler answers the save dialog with this path; exactly one dialog must be
        // asked.
        m_prompts.fileName = csv;
        QTest::mouseClick(page.findChild<QPushButton*>("productionExport"), Qt::LeftButton);
        QCOMPARE(m_prompts.fileDialogs().size(), 1);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString register_ = QString::fromUtf8(file.readAll());
        // One row for the test run and one per print, two in all.
        QCOMPARE(register_.count(",test-run,"), 1);
        QCOMPARE(register_.count(",label-print,"), 2);
        QVERIFY(register_.contains("signal: ok -93.5 dBm; imei: ok " + imei));
        QVERIFY(register_.contains(QString::fromUtf8(",Линия 2,")));
    }

    // Nothing starts without a profile, and a broken one is told with its line.
    void refusesBadProfiles()
    {
        // Default settings name no profile, so Start only shows a message.
        ProductionPage page(ProductionSettings{});
        auto* start = page.findChild<QPushButton*>("productionStart");
        auto* message = page.findChild<QLabel*>("productionMessage");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(!page.isRunning());
        QCOMPARE(message->text(),
                 QStringLiteral("Choose a test profile, a settings profile or both."));
        page.findChild<QLineEdit*>("productionTestProfile")
            ->setText(
                writeFile("bad.ini", "model = 63\n[a]\ncheck = range\nfield = volts\nmin = 1\n"));
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(!page.isRunning());
        QCOMPARE(message->text(),
                 QStringLiteral("bad.ini:4: [a]: \"volts\" is no field of the state record"));
    }

    // The printer dialog keeps what is chosen and previews the label as it changes.
    void printerDialog()
    {
        LabelPrinterSettings settings;
        settings.dpi = 203;
        settings.copies = 2;
        LabelPrinterDialog dialog(settings, {"Zebra_ZD421", "Office"});
        // 58 mm at 203 dpi: 58 / 25.4 * 203 is about 463.5, rounded to 464 pixels; at 300 dpi it
        // is 685.
        QCOMPARE(dialog.previewImage().width(), qRound(58 / 25.4 * 203));
        QCOMPARE(decode(dialog.previewImage(), m_dir.filePath("dialog.png")),
                 QStringList{"861234051234568;0011223344556677"});
        dialog.findChild<QSpinBox*>("labelDpi")->setValue(300);
        QCOMPARE(dialog.previewImage().width(), qRound(58 / 25.4 * 300));
        auto* printer = dialog.findChild<QComboBox*>("labelPrinterName");
        // Printers are selected by item data, which holds the printer name.
        printer->setCurrentIndex(printer->findData("Zebra_ZD421"));
        dialog.findChild<QCheckBox*>("labelPrintWhenPassed")->setChecked(true);
        auto* path = dialog.findChild<QLineEdit*>("labelTemplatePath");
        // editingFinished is emitted by hand, since setText does not emit it; a template that
        // fails to load gives a null preview and a problem text beginning with the file name.
        path->setText(writeFile("broken.json", "{\"width\": 1}"));
        emit path->editingFinished();
        QVERIFY(dialog.previewImage().isNull());
        QVERIFY(
            dialog.findChild<QLabel*>("labelPrinterProblem")->text().startsWith("broken.json: "));
        // The broken template does not stop settings() returning the chosen printer, DPI and flag,
        // and copies stay as given.
        const LabelPrinterSettings chosen = dialog.settings();
        QCOMPARE(chosen.printer, QStringLiteral("Zebra_ZD421"));
        QCOMPARE(chosen.dpi, 300);
        QCOMPARE(chosen.copies, 2);
        QVERIFY(chosen.printWhenPassed);
    }

    // The page's choices live in settings.cfg.
    void settingsKept()
    {
        ProductionSettings settings;
        settings.pageShown = true;
        settings.station = QStringLiteral("Линия 2");
        settings.testProfile = QStringLiteral("/srv/line.ini");
        settings.printer.printer = QStringLiteral("Zebra_ZD421");
        settings.printer.dpi = 203;
        settings.printer.marginLeft = 1.5;
        settings.printer.copies = 3;
        settings.printer.printWhenPassed = true;
        const QString path = m_dir.filePath("settings.cfg");
        SettingsSaver saver(path);
        settings.write(saver);
        // A second saver reads the file back, so every field goes through settings.cfg.
        QVERIFY(saver.save());
        SettingsSaver again(path);
        QVERIFY(again.load());
        const ProductionSettings read = ProductionSettings::read(again);
        QVERIFY(read.pageShown);
        QCOMPARE(read.station, settings.station);
        QCOMPARE(read.testProfile, settings.testProfile);
        QCOMPARE(read.printer.printer, settings.printer.printer);
        QCOMPARE(read.printer.dpi, 203);
        QCOMPARE(read.printer.marginLeft, 1.5);
        QCOMPARE(read.printer.copies, 3);
        QVERIFY(read.printer.printWhenPassed);
        // A file that was never loaded reads as defaults, with pageShown false.
        QVERIFY(!ProductionSettings::read(SettingsSaver(m_dir.filePath("none.cfg"))).pageShown);
    }
};

QTEST_MAIN(TestProductionPage)
#include "tst_productionpage.moc"
