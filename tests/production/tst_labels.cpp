// Labels: the template's reading, rendering to PNG and PDF with the QR codes read back by zbarimg,
// and printing through Qt Print Support into Qt's PDF output.
#include "devicetypes.h"
#include "labelprinter.h"
#include "labelrenderer.h"
#include "labeltemplate.h"
#include "qrcode.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one sample device every label test uses. The default template's QR content is
// "{imei};{deviceId}", so the decode checks expect these two values joined by ";". The Cyrillic
// station name puts non-Latin text through both expansion and rendering.
LabelData device()
{
    LabelData data;
    data.identity.model = RXC_R2;
    data.identity.imei = QStringLiteral("861234051234568");
    data.identity.iccid = QStringLiteral("89701012345678901234");
    data.identity.deviceId = QStringLiteral("00A1B2C3D4E5F607");
    data.identity.firmwareVersion = QStringLiteral("1.8.9");
    data.date = QDate(2026, 12, 13);
    data.station = QStringLiteral("Линия 2");
    return data;
}

// The problems list is dropped here. readsTheDefaultTemplate checks separately that it comes back
// empty, so the other tests can take this template as valid.
LabelTemplate defaultLabel()
{
    QStringList problems;
    return LabelTemplate::parse(LabelTemplate::defaultJson(), &problems);
}

// What zbarimg reads in the image file, one code per line.
QStringList decode(const QString& path)
{
    QProcess zbar;
    // With --raw, zbarimg prints only the decoded content, without a symbology prefix. With -q, it
    // prints no summary. Each output line can then be compared directly with the expected text.
    zbar.start(QStringLiteral("zbarimg"), {"--raw", "-q", path});
    // If zbarimg takes longer than 30 seconds, the result is an empty list, so the comparison
    // fails instead of the test hanging.
    if (!zbar.waitForFinished(30000))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, so one code gives a
    // one-element list. The order follows zbarimg's output, which is why twoCodes sorts the list.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The pages of a PDF file and the size of its first page in points.
int pdfPages(const QByteArray& pdf, QSizeF* size)
{
    // The 11 skipped characters are the length of "/MediaBox [". For example, "/MediaBox [0 0
    // 164.41 113.39]" yields four numbers, and the third and fourth are the width and height in
    // points. With no box, or not exactly four numbers, *size is left untouched.
    const int box = pdf.indexOf("/MediaBox [");
    if (box >= 0) {
        const QList<QByteArray> numbers =
            pdf.mid(box + 11, pdf.indexOf(']', box) - box - 11).simplified().split(' ');
        if (numbers.size() == 4)
            *size = QSizeF(numbers.at(2).toDouble(), numbers.at(3).toDouble());
    }
    // The suffixes are newline, CR, space and "/". Requiring one of them counts only page objects,
    // never the "/Type /Pages" tree node.
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
           pdf.count("/Type /Page/");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array, which then fails the "%PDF-" or page-count checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before every other test. It stops the run if the temporary folder is missing or
    // zbarimg is not on the path, since every decode check depends on both.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("zbarimg").isEmpty(),
                 "zbarimg (zbar-tools) is needed: scripts/install-deps test");
    }

    // The default template is 58×40 mm with seven items, and its last item is a 20 mm QR code.
    // pngDecodesBack and pdfOfTheLabelsSize build their expected sizes on these numbers.
    void readsTheDefaultTemplate()
    {
        QStringList problems;
        const LabelTemplate label = LabelTemplate::parse(LabelTemplate::defaultJson(), &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(label.width(), 58.0);
        QCOMPARE(label.height(), 40.0);
        QCOMPARE(label.items().size(), 7);
        const LabelItem& qr = label.items().last();
        QCOMPARE(qr.kind, LabelItem::Kind::Qr);
        QCOMPARE(qr.content, QStringLiteral("{imei};{deviceId}"));
        QCOMPARE(qr.width, 20.0);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        // Opens a valid 50×30 mm template, so most rows only have to supply the items array and
        // its closing.
        const QByteArray head = R"({"width": 50, "height": 30, "items": [)";
        QTest::newRow("broken JSON") << QByteArray("{\"width\": 50,\n\"height\": }") << "line 2: ";
        QTest::newRow("no object") << QByteArray("[1]") << "a label template is a JSON object";
        QTest::newRow("unknown key") << QByteArray(R"({"width": 50, "height": 30, "dpi": 3})")
                                     << "unknown key \"dpi\"; a template has width, height and "
                                        "items";
        QTest::newRow("no size") << QByteArray(R"({"height": 30, "items": []})")
                                 << "\"width\" must be a size from 5 to 500 mm";
        QTest::newRow("no items") << head + "]}"
                                  << "the template has no items";
        QTest::newRow("text and qr") << head + R"({"text": "a", "qr": "b"}]})"
                                     << "items[0]: an item is either \"text\" or \"qr\"";
        QTest::newRow("unknown field") << head + R"({"text": "{imsi}"}]})"
                                       << "items[0]: {imsi} is no field; fields are {model}, "
                                          "{imei}, {iccid}, {deviceId}, {firmware}, {date}, "
                                          "{station}, {operator}";
        QTest::newRow("item key") << head + R"({"qr": "{imei}", "size": 10, "bold": true}]})"
                                  << "items[0]: unknown key \"bold\"; qr items take qr, x, y, size";
        // x is 45 on a 50 mm label, so 5 mm remain and the allowed size range shrinks to 5..5. The
        // QR row below has no position, so its bound is 30, the label's height.
        QTest::newRow("outside") << head +
                                        R"({"text": "a"}, {"qr": "{imei}", "x": 45, "size": 10}]})"
                                 << "items[1]: \"size\" must be a size from 5 to 5 mm (the item "
                                    "must fit the label)";
        QTest::newRow("QR without size") << head + R"({"qr": "{imei}"}]})"
                                         << "items[0]: \"size\" must be a size from 5 to 30 mm "
                                            "(the item must fit the label)";
        QTest::newRow("empty text") << head + R"({"text": ""}]})"
                                    << "items[0]: \"text\" must be a text";
        QTest::newRow("bold") << head + R"({"text": "a", "bold": 1}]})"
                              << "items[0]: \"bold\" must be true or false";
    }
    void refusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        QStringList problems;
        const LabelTemplate label = LabelTemplate::parse(json, &problems);
        // A refused template comes back null. Only the first problem is compared, and the whole
        // list is printed on failure.
        QVERIFY(label.isNull());
        QVERIFY2(problems.value(0).startsWith(problem), qPrintable(problems.join('\n')));
    }

    void expandsFields()
    {
        // The expected model name comes from deviceInfoName, so this test follows whatever name is
        // registered for RXC_R2. The date expands as yyyy-MM-dd.
        QCOMPARE(LabelTemplate::expand("{imei};{deviceId} {model} {date} {station}", device()),
                 QString::fromUtf8("861234051234568;00A1B2C3D4E5F607 Kelda Tarn RX-C r2 2026-12-13 "
                                   "Линия 2")
                     .replace("Kelda Tarn RX-C r2", deviceInfoName(RXC_R2)));
    }

    void qrCodeOfLibqrencode()
    {
        // 15 IMEI digits, ";" and 16 hex digits make 32 bytes: the default label's QR content for
        // device().
        const QrCode code = QrCode::encode("861234051234568;00A1B2C3D4E5F607");
        QCOMPARE(code.width(), 29); // version 3 at level M holds 32 bytes
        QVERIFY(code.dark(0, 0) && code.dark(6, 6) && !code.dark(7, 7)); // a finder pattern
        // Both the empty payload and 5000 bytes give a null code; 5000 bytes is more than any QR
        // version holds.
        QVERIFY(QrCode::encode(QByteArray()).isNull());
        QVERIFY(QrCode::encode(QByteArray(5000, 'x')).isNull());
    }

    // The rendered label's QR code reads back as the device's identity, at the resolutions of
    // common label printers.
    void pngDecodesBack_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("203 dpi") << 203;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
    }
    void pngDecodesBack()
    {
        QFETCH(int, dpi);
        const QImage image = LabelRenderer::image(defaultLabel(), device(), dpi);
        // 58 mm at 203 dpi is 58 / 25.4 × 203 ≈ 463.5, so 464 pixels. The height is 40 / 25.4 ×
        // 203 ≈ 319.7, so 320 pixels.
        QCOMPARE(image.width(), qRound(58 / 25.4 * dpi));
        QCOMPARE(image.height(), qRound(40 / 25.4 * dpi));
        // The PNG carries its resolution. Dots per metre times 0.0254 gives the dpi back.
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
        const QString path = m_dir.filePath(QStringLiteral("label-%1.png").arg(dpi));
        QVERIFY(image.save(path));
        // Exactly one code must decode, and it must carry the joined identity.
        QCOMPARE(decode(path), QStringList{"861234051234568;00A1B2C3D4E5F607"});
        // The text is there: dark pixels where the model name is written, none in the corner.
        const auto darkIn = [&image](const QRect& area) {
            int dark = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        const double mm = dpi / 25.4;
        // The doubles are truncated to ints. At 300 dpi, mm ≈ 11.81, so the model-name box is
        // about (35, 29) with size 236×47 pixels.
        QVERIFY(darkIn(QRect(3 * mm, 2.5 * mm, 20 * mm, 4 * mm)) > 0);
        // The top-right corner, 54–57 mm across and 0–2 mm down, must stay blank.
        QCOMPARE(darkIn(QRect(54 * mm, 0, 3 * mm, 2 * mm)), 0);
    }

    // Several codes on one label, each with its own content.
    void twoCodes()
    {
        QStringList problems;
        // Two 25 mm codes sit side by side. The first ends at 27 mm, before the second starts at
        // 32 mm, and the second ends at 57 mm, inside the 60 mm width.
        const LabelTemplate label = LabelTemplate::parse(
            R"({"width": 60, "height": 30, "items": [
                {"qr": "{imei}", "x": 2, "y": 2, "size": 25},
                {"qr": "ICCID:{iccid}", "x": 32, "y": 2, "size": 25}]})",
            &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const QString path = m_dir.filePath("two.png");
        QVERIFY(LabelRenderer::image(label, device(), 300).save(path));
        QStringList codes = decode(path);
        codes.sort();
        QCOMPARE(codes, QStringList({"861234051234568", "ICCID:89701012345678901234"}));
    }

    void pdfOfTheLabelsSize()
    {
        const QString path = m_dir.filePath("label.pdf");
        // An empty string means success. Any other string is an error text, as the missing-folder
        // call below shows.
        QCOMPARE(LabelRenderer::writePdf(defaultLabel(), device(), 300, path), QString());
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QSizeF size;
        QCOMPARE(pdfPages(pdf, &size), 1);
        // The page must be 58 / 25.4 × 72 ≈ 164.41 points wide and about 113.39 points high, each
        // within half a point.
        QVERIFY2(qAbs(size.width() - 58 / 25.4 * 72) < 0.5,
                 qPrintable(QString::number(size.width())));
        QVERIFY(qAbs(size.height() - 40 / 25.4 * 72) < 0.5);
        // Either the IMEI digits appear as literal bytes, or the PDF embeds a font, in which case
        // the digits need not appear in plain text.
        QVERIFY(pdf.contains("861234051234568") || pdf.contains("/FontFile"));
        QVERIFY(!LabelRenderer::writePdf(defaultLabel(), device(), 300,
                                         m_dir.filePath("no/such/folder/label.pdf"))
                     .isEmpty());
    }

    // Printing goes through Qt Print Support; Qt's PDF output stands in for the printer.
    void printsThroughQtPrintSupport()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_dir.filePath("printed.pdf");
        printer.setOutputFileName(path);
        LabelPrinterSettings settings;
        settings.copies = 2;
        settings.dpi = 203;
        QCOMPARE(LabelPrinter::print(printer, defaultLabel(), device(), settings), QString());
        QSizeF size;
        // Two copies produce two pages in the PDF, each still the label's width.
        QCOMPARE(pdfPages(readAll(path), &size), 2);
        QVERIFY(qAbs(size.width() - 58 / 25.4 * 72) < 0.5);

        // This print overload takes no QPrinter. It looks the printer up by the name in settings,
        // and an unknown name returns this message instead of printing.
        settings.printer = QStringLiteral("no such printer");
        QCOMPARE(LabelPrinter::print(defaultLabel(), device(), settings),
                 QStringLiteral("the system has no printer \"no such printer\""));
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
