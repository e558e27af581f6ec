/*
 * Checks the Modbus helpers and editors against the global settingsImage: the value decoder and
 * format table, the ten-row extended poll table, the single-row device widget and the hex/decimal
 * number edit. Poll entries are four bytes each in modbusPolls (function, read count,
 * little-endian address), with a matching format byte in modbusPollFormats and eight bytes of read
 * data per row in extModbusValues. Each test starts from a cleared, defaulted image, writes raw
 * bytes, calls loadSettings or loadPollEntry, and reads the editors back. Other tests edit the
 * editors, call storeSettings or storePollEntry, and compare the bytes. The number edit tests
 * cover typing, clamping, range changes and the switch between formats.
 */
#include "extendedmodbuswidget.h"
#include "hexdecedit.h"
#include "modbusformat.h"
#include "rxmmodbusdevicewidget.h"
#include "settingsimage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtEndian>
#include <QtTest>
#include <cstring>

using Registers = QVector<quint16>;
Q_DECLARE_METATYPE(Registers)

namespace {

// Puts four registers of poll entry `row` into state 1103 (little-endian like every number).
void setRegisters(int row, const Registers& registers)
{
    // Each row owns eight bytes, so register w of row r starts at byte 8*r + 2*w. Registers beyond
    // the given list are written as 0, so a short list also clears the rest of the row.
    for (int w = 0; w < 4; ++w)
        qToLittleEndian<quint16>(w < registers.size() ? registers.at(w) : 0,
                                 settingsImage.extModbusValues + 8 * row + 2 * w);
}

QString floatText(quint32 bits)
{
    // memcpy reinterprets the 32 bits as a float without breaking aliasing rules; printing with
    // 'g' and six significant digits gives the text the decoder is expected to show for the same
    // bits.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return QString::number(double(value), 'g', 6);
}

// Selects by item data, so tests name codes such as function 3 or format 12 rather than list
// positions; a code with no item gives index -1 and clears the selection.
void select(QComboBox* combo, int code)
{
    combo->setCurrentIndex(combo->findData(code));
}

} // namespace

class TestModbusEditors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
    }

    // Format codes 1-4 are the Long orders, 5-8 Float and 9-12 Double, as the row names show.
    // Register words are given high byte first: Long ABCD {0x0001, 0x0002} reads 0x00010002 =
    // 65538, and Float ABCD {0x4148, 0x0000} is the IEEE single 12.5. Codes 0 and 13 must give an
    // empty string.
    void decode_data()
    {
        QTest::addColumn<Registers>("registers");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Float ABCD 12.5") << Registers{0x4148, 0x0000} << 5 << "12.5";
        // CDAB swaps the two words, so the registers that read 12.5 as ABCD become the bits
        // 0x00004148, which floatText renders the way the decoder must.
        QTest::newRow("Float CDAB reads 00 00 41 48")
            << Registers{0x4148, 0x0000} << 6 << floatText(0x00004148);
        QTest::newRow("Float CDAB 12.5") << Registers{0x0000, 0x4148} << 6 << "12.5";
        QTest::newRow("Float BADC 12.5") << Registers{0x4841, 0x0000} << 7 << "12.5";
        QTest::newRow("Float DCBA 12.5") << Registers{0x0000, 0x4841} << 8 << "12.5";
        QTest::newRow("Float six digits") << Registers{0x3EAA, 0xAAAB} << 5 << "0.333333";
        QTest::newRow("Long ABCD") << Registers{0x0001, 0x0002} << 1 << "65538";
        QTest::newRow("Long CDAB") << Registers{0x0002, 0x0001} << 2 << "65538";
        QTest::newRow("Long BADC") << Registers{0x0100, 0x0200} << 3 << "65538";
        QTest::newRow("Long DCBA") << Registers{0x0200, 0x0100} << 4 << "65538";
        // 0xFFFFFFFE read as a signed 32-bit number is -2, so Long values are decoded as signed.
        QTest::newRow("Long signed") << Registers{0xFFFF, 0xFFFE} << 1 << "-2";
        // A Long uses only the first two registers; the 0x1234 and 0x5678 in registers 3-4 must
        // not change the result.
        QTest::newRow("Long ignores registers 3-4")
            << Registers{0x0000, 0x0007, 0x1234, 0x5678} << 1 << "7";
        QTest::newRow("Double ABCDEFGH") << Registers{0x4029, 0, 0, 0} << 9 << "12.5";
        QTest::newRow("Double GHEFCDAB") << Registers{0, 0, 0, 0x4029} << 10 << "12.5";
        QTest::newRow("Double BADCFEHG") << Registers{0x2940, 0, 0, 0} << 11 << "12.5";
        QTest::newRow("Double HGFEDCBA") << Registers{0, 0, 0, 0x2940} << 12 << "12.5";
        QTest::newRow("Double negative") << Registers{0xBFF8, 0, 0, 0} << 9 << "-1.5";
        QTest::newRow("Double six digits")
            << Registers{0x4009, 0x21FB, 0x5444, 0x2D18} << 9 << "3.14159";
        QTest::newRow("no format") << Registers{0x4148, 0x0000} << 0 << "";
        QTest::newRow("unknown format") << Registers{0x4148, 0x0000} << 13 << "";
    }

    void decode()
    {
        QFETCH(Registers, registers);
        QFETCH(int, format);
        // Row 3 is used so that a decoder that ignored the row offset would read zeros and fail.
        setRegisters(3, registers);
        QTEST(decodeModbusValue(modbusRowBytes(3), format), "expected");
    }

    void decodeNeedsEnoughBytes()
    {
        // Three bytes are too few for a Float and four too few for a Double, so both give an empty
        // string. Row 10 is past the last row (0-9), so modbusRowBytes returns an empty array.
        QCOMPARE(decodeModbusValue(QByteArray("\x41\x48\x00", 3), 5), QString());
        QCOMPARE(decodeModbusValue(QByteArray(4, '\0'), 9), QString());
        QCOMPARE(modbusRowBytes(10), QByteArray());
    }

    void formatTable()
    {
        // Format numbers run from 1 to 12, and 0 gives a null pointer instead of an entry.
        QCOMPARE(int(modbusFormatCount()), 12);
        QCOMPARE(QString(modbusFormat(1)->name), QString("Long ABCD"));
        QCOMPARE(QString(modbusFormat(10)->name), QString("Double GHEFCDAB"));
        QCOMPARE(QString(modbusFormat(12)->name), QString("Double HGFEDCBA"));
        QVERIFY(!modbusFormat(0));
    }

    void tableShowsDecodedValue()
    {
        // Although extModbusValues holds each register little-endian, the read-data fields show
        // each register high byte first, so 0x4148 appears as "41 48".
        setRegisters(0, {0x4148, 0x0000, 0xABCD, 0x0102});
        settingsImage.modbusPollFormats[0] = 5;
        ExtendedModbusWidget widget;
        widget.loadSettings();
        QStringList bytes;
        for (int field = 0; field < 8; ++field)
            bytes << widget.readDataField(0, field)->text();
        QCOMPARE(bytes.join(' '), QString("41 48 00 00 AB CD 01 02"));
        QCOMPARE(widget.valueField(0)->text(), QString("12.5"));
        // Changing the format selector alone must re-decode the row.
        select(widget.formatSelector(0), 6);
        QCOMPARE(widget.valueField(0)->text(), floatText(0x00004148));

        // After the image changes, refreshValues must reload both the hex fields and the decoded
        // value; flipping the sign bit turns 12.5 into -12.5.
        setRegisters(0, {0xC148, 0x0000});
        widget.refreshValues();
        QCOMPARE(widget.readDataField(0, 0)->text(), QString("C1"));
        select(widget.formatSelector(0), 5);
        QCOMPARE(widget.valueField(0)->text(), QString("-12.5"));
    }

    // Coils and discrete inputs (functions 1 and 2) allow up to 64 items; every other function,
    // including 0, allows 4 registers.
    void countRange_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("maximum");
        QTest::newRow("none") << 0 << 4;
        QTest::newRow("coils") << 1 << 64;
        QTest::newRow("discrete inputs") << 2 << 64;
        QTest::newRow("holding registers") << 3 << 4;
        QTest::newRow("input registers") << 4 << 4;
    }

    void countRange()
    {
        QFETCH(int, function);
        ExtendedModbusWidget widget;
        QCOMPARE(widget.countSpin(2)->maximum(), 4);
        QCOMPARE(widget.countSpin(2)->width(), 50);
        select(widget.functionSelector(2), function);
        // Setting 100 is clamped to the function's maximum, and storeSettings writes that clamped
        // value into byte 1 of entry 2 (offset 2*4 + 1).
        widget.countSpin(2)->setValue(100);
        widget.storeSettings();
        QCOMPARE(widget.countSpin(2)->minimum(), 1);
        QTEST(widget.countSpin(2)->maximum(), "maximum");
        QTEST(int(settingsImage.modbusPolls[2 * 4 + 1]), "maximum");
    }

    // The eight one-byte read-data fields are enabled according to how many bytes the reply takes.
    // Bit functions need count/8 rounded up (9 coils take 2 bytes, 57 take 8, 56 take 7); register
    // functions need two bytes per register (1 register takes 2 fields). Every field stays
    // read-only in all cases.
    void readDataFields_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("coils 1") << 1 << 1 << "10000000";
        QTest::newRow("coils 8") << 1 << 8 << "10000000";
        QTest::newRow("coils 9") << 1 << 9 << "11000000";
        QTest::newRow("discrete 64") << 2 << 64 << "11111111";
        QTest::newRow("discrete 57") << 2 << 57 << "11111111";
        QTest::newRow("discrete 56") << 2 << 56 << "11111110";
        QTest::newRow("holding 1") << 3 << 1 << "11000000";
        QTest::newRow("holding 2") << 3 << 2 << "11110000";
        QTest::newRow("input 4") << 4 << 4 << "11111111";
    }

    void readDataFields()
    {
        QFETCH(int, function);
        QFETCH(int, count);
        settingsImage.modbusPolls[5 * 4] = uint8_t(function);
        settingsImage.modbusPolls[5 * 4 + 1] = uint8_t(count);
        ExtendedModbusWidget widget;
        widget.loadSettings();
        QCOMPARE(widget.countSpin(5)->value(), count);
        QString enabled;
        for (int field = 0; field < 8; ++field)
            enabled += widget.readDataField(5, field)->isEnabled() ? '1' : '0';
        QTEST(enabled, "enabled");
        for (int field = 0; field < 8; ++field)
            QVERIFY(widget.readDataField(5, field)->isReadOnly());
    }

    void tableLoadStoreRoundTrip()
    {
        // Every row gets values inside the editors' ranges: function 0-4, count 1-4, and address
        // row*7001, up to 63009 for row 9, which fits 16 bits. Format is 1+row, up to 10.
        for (int row = 0; row < 10; ++row) {
            uint8_t* entry = settingsImage.modbusPolls + 4 * row;
            entry[0] = uint8_t(row % 5);
            entry[1] = uint8_t(1 + row % 4);
            qToLittleEndian<quint16>(quint16(row * 7001), entry + 2);
            settingsImage.modbusPollFormats[row] = uint8_t(1 + row);
        }
        // A copy of the whole image lets the test require that load followed by store changes no
        // byte anywhere.
        QByteArray before(reinterpret_cast<const char*>(&settingsImage), sizeof settingsImage);
        ExtendedModbusWidget widget;
        widget.loadSettings();
        QCOMPARE(widget.addressEdit(9)->value(), quint64(63009));
        QCOMPARE(widget.formatSelector(9)->currentData().toInt(), 10);
        widget.storeSettings();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&settingsImage), sizeof settingsImage),
                 before);

        select(widget.functionSelector(1), 3);
        // 4660 is 0x1234, so the stored entry ends in the little-endian bytes 34 12 after function
        // 3 and count 2.
        widget.addressEdit(1)->setText("4660");
        widget.countSpin(1)->setValue(2);
        select(widget.formatSelector(1), 12);
        widget.storeSettings();
        const uint8_t entry[] = {3, 2, 0x34, 0x12};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.modbusPolls + 4), 4),
                 QByteArray(reinterpret_cast<const char*>(entry), 4));
        QCOMPARE(int(settingsImage.modbusPollFormats[1]), 12);
    }

    void addressFormatSwitch()
    {
        // 0xBEEF is 48879, so the same address can be checked as both decimal and hex text.
        qToLittleEndian<quint16>(0xBEEF, settingsImage.modbusPolls + 2);
        ExtendedModbusWidget widget;
        widget.loadSettings();
        QCOMPARE(widget.addressEdit(0)->text(), QString("48879"));
        QCOMPARE(widget.addressFormatSelector()->itemText(1), QString("HEX"));
        // Switching the shared address format re-renders every row's address; row 9, left at 0,
        // shows "0" in both formats.
        widget.addressFormatSelector()->setCurrentIndex(1);
        QCOMPARE(widget.addressEdit(0)->text(), QString("BEEF"));
        QCOMPARE(widget.addressEdit(9)->text(), QString("0"));
        widget.addressFormatSelector()->setCurrentIndex(0);
        QCOMPARE(widget.addressEdit(0)->text(), QString("48879"));
    }

    void tableTexts()
    {
        ExtendedModbusWidget widget;
        QStringList headers;
        for (const QLabel* label : widget.findChildren<QLabel*>())
            headers << label->text();
        // Header labels are checked by their exact texts; the "[?]" headers carry tooltips that
        // are checked in the loop below.
        for (const char* text : {"Function", "Address [?]", "Read count [?]", "Read data (HEX)",
                                 "Formatted", "Format", "Value", "H", "A"})
            QVERIFY2(headers.contains(text), text);
        QCOMPARE(widget.functionSelector(0)->count(), 5);
        QCOMPARE(widget.functionSelector(0)->itemText(4), QString("Read Input Registers (0x04)"));
        QCOMPARE(widget.formatSelector(0)->count(), 12);
        QCOMPARE(widget.addressEdit(0)->toolTip(),
                 QString("ModBus address:\n0-65535 DEC\n0-0xFFFF HEX"));
        QCOMPARE(widget.countSpin(0)->toolTip(), QString("Number of readable registers"));
        for (const QLabel* label : widget.findChildren<QLabel*>()) {
            if (label->text() == "Address [?]") {
                QVERIFY(label->toolTip().contains("<table"));
                QVERIFY(label->toolTip().contains("400001-465536"));
                QVERIFY(label->toolTip().contains("Holding registers"));
            }
            if (label->text() == "Read count [?]")
                QCOMPARE(label->toolTip(),
                         QString("Number of ModBus registers to read (register size - 2 bytes)"));
        }
    }

    void simpleRowAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // setText passes through the same input rules as typing. A leading zero accepts no further
        // digits, so "0123" shows "0", and values over 65535 are clamped to 65535.
        QTest::newRow("leading zero") << "0123"
                                      << "0";
        QTest::newRow("two zeros") << "00"
                                   << "0";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("too large") << "70000"
                                   << "65535";
        QTest::newRow("largest") << "65535"
                                 << "65535";
        QTest::newRow("plain") << "502"
                               << "502";
    }

    void simpleRowAddress()
    {
        QFETCH(QString, typed);
        RXMModbusDeviceWidget row;
        QSignalSpy updated(&row, &RXMModbusDeviceWidget::settingsUpdated);
        row.addressEdit()->setText(typed);
        QTEST(row.addressEdit()->text(), "shown");
        // Any change of the address text must emit settingsUpdated at least once.
        QVERIFY(updated.count() >= 1);
    }

    void simpleRowTyping()
    {
        RXMModbusDeviceWidget row;
        QTest::keyClicks(row.addressEdit(), "0123");
        QCOMPARE(row.addressEdit()->text(), QString("0"));
        row.addressEdit()->clear();
        // Typed non-digits are dropped and the remaining 999999 is clamped, so the box ends at
        // 65535.
        QTest::keyClicks(row.addressEdit(), "9x99999");
        QCOMPARE(row.addressEdit()->text(), QString("65535"));
        QCOMPARE(row.addressEdit()->maximumWidth(), 50);
    }

    void simpleRowPollEntry()
    {
        uint8_t* entry = settingsImage.modbusPolls + 4 * 7;
        // Count byte 9 is outside anything this row edits; the stored bytes below show that
        // storePollEntry keeps it while writing the new function and address.
        entry[0] = 4;
        entry[1] = 9;
        qToLittleEndian<quint16>(0x1234, entry + 2);
        RXMModbusDeviceWidget row;
        QSignalSpy updated(&row, &RXMModbusDeviceWidget::settingsUpdated);
        // Loading entry 7 sets the function selector and shows address 0x1234 as decimal 4660, and
        // counts as a settings update.
        row.loadPollEntry(7);
        QCOMPARE(row.functionSelector()->currentData().toInt(), 4);
        QCOMPARE(row.addressEdit()->text(), QString("4660"));
        QVERIFY(updated.count() >= 1);

        select(row.functionSelector(), 2);
        row.addressEdit()->setText("65535");
        row.storePollEntry(7);
        const uint8_t stored[] = {2, 9, 0xFF, 0xFF};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(entry), 4),
                 QByteArray(reinterpret_cast<const char*>(stored), 4));

        // The read data is shown as "0x" and four uppercase hex digits with leading zeros: 0xab1
        // becomes "0x0AB1".
        row.showReadData(0xab1);
        QCOMPARE(row.readDataEdit()->text(), QString("0x0AB1"));
    }

    void simpleRowTexts()
    {
        RXMModbusDeviceWidget row;
        QCOMPARE(row.functionSelector()->count(), 5);
        QCOMPARE(row.functionSelector()->itemText(0), QString("None"));
        QCOMPARE(row.functionSelector()->itemData(3).toInt(), 3);
        QCOMPARE(row.functionSelector()->itemText(3), QString("Read Holding Registers (0x03)"));
        QStringList labels;
        for (const QLabel* label : row.findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels, QStringList({"Function:", "Address:", "Read data:"}));
    }

    void languageChangeReappliesTexts()
    {
        RXMModbusDeviceWidget row;
        // The selection is made before the texts are overwritten, so the event must retranslate
        // the items in place while keeping the current item selected.
        select(row.functionSelector(), 3);
        QLabel* label = row.findChild<QLabel*>();
        label->setText("x");
        row.functionSelector()->setItemText(3, "x");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&row, &change);
        QCOMPARE(label->text(), QString("Function:"));
        QCOMPARE(row.functionSelector()->currentText(), QString("Read Holding Registers (0x03)"));

        ExtendedModbusWidget table;
        // In the table, format code 7 sits at item index 6; the language change must restore
        // "Float BADC" there and restore the count tooltip.
        select(table.formatSelector(4), 7);
        table.formatSelector(4)->setItemText(6, "x");
        table.countSpin(4)->setToolTip("x");
        QCoreApplication::sendEvent(&table, &change);
        QCOMPARE(table.formatSelector(4)->currentText(), QString("Float BADC"));
        QCOMPARE(table.countSpin(4)->toolTip(), QString("Number of readable registers"));
    }

    void hexDecTyping()
    {
        HexDecEdit edit;
        edit.setRange(0, 65535);
        QSignalSpy changed(&edit, &HexDecEdit::changed);
        edit.setFormat(HexDecEdit::Hexadecimal);
        edit.clear();
        // In hex mode the fifth F would exceed 65535 and is rejected, leaving FFFF. The spy counts
        // 4 changed signals across the format switch, the clear and the five keystrokes.
        QTest::keyClicks(&edit, "FFFFF");
        QCOMPARE(edit.text(), QString("FFFF"));
        QCOMPARE(edit.value(), quint64(65535));
        QCOMPARE(changed.count(), 4);
        edit.clear();
        QTest::keyClicks(&edit, "ab");
        QCOMPARE(edit.value(), quint64(0xAB));

        // setText clamps an over-range value to the maximum instead of rejecting it.
        edit.setText("1FFFF");
        QCOMPARE(edit.text(), QString("FFFF"));
        QCOMPARE(edit.value(), quint64(65535));

        edit.setFormat(HexDecEdit::Decimal);
        QCOMPARE(edit.text(), QString("65535"));
        edit.clear();
        QTest::keyClicks(&edit, "70000");
        QCOMPARE(edit.text(), QString("65535"));
        QCOMPARE(edit.value(), quint64(65535));
        edit.clear();
        // In decimal mode the letters are dropped, so only 12 remains; switching to hex shows the
        // same value as "C".
        QTest::keyClicks(&edit, "12ab");
        QCOMPARE(edit.text(), QString("12"));
        QCOMPARE(edit.value(), quint64(12));
        edit.setFormat(HexDecEdit::Hexadecimal);
        QCOMPARE(edit.text(), QString("C"));
    }

    void hexDecRange()
    {
        HexDecEdit edit;
        edit.setRange(100, 200);
        // A new range pulls the current value up to the minimum, so 0 becomes 100, and text below
        // the minimum is raised to 100 as well.
        QCOMPARE(edit.value(), quint64(100));
        QCOMPARE(edit.text(), QString("100"));
        edit.setText("50");
        QCOMPARE(edit.value(), quint64(100));
        QCOMPARE(edit.text(), QString("100"));

        // A range whose minimum exceeds its maximum is rejected with a warning, and the old bounds
        // 100-200 stay in place.
        QTest::ignoreMessage(QtWarningMsg, "Error: HexDecEdit::setRange wrong range");
        edit.setRange(10, 5);
        QCOMPARE(edit.minimum(), quint64(100));
        QCOMPARE(edit.maximum(), quint64(200));

        edit.setValue(150);
        // setValue from code emits no changed signal; only the text is updated.
        QSignalSpy changed(&edit, &HexDecEdit::changed);
        edit.setValue(160);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(edit.text(), QString("160"));
        // Narrowing the range clamps the current value 160 down to the new maximum 120.
        edit.setRange(0, 120);
        QCOMPARE(edit.value(), quint64(120));
        QCOMPARE(edit.text(), QString("120"));

        // With the full 64-bit range, sixteen hex F digits must parse to the largest quint64
        // without overflow.
        edit.setRange(0, std::numeric_limits<quint64>::max());
        edit.setFormat(HexDecEdit::Hexadecimal);
        edit.setText("FFFFFFFFFFFFFFFF");
        QCOMPARE(edit.value(), std::numeric_limits<quint64>::max());
    }
};

QTEST_MAIN(TestModbusEditors)
#include "tst_modbuseditors.moc"
