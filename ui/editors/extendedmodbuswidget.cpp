/*
 * Builds a grid of ten Modbus poll rows under two header rows, and moves each row's function, read
 * count, address and decode format between its editors and the setting bytes. loadSettings fills
 * the editors from the settings, and settingControls pairs every editor with the bytes it writes.
 * refreshValues shows the bytes the device read, in hex, together with their decoded value.
 * Changing a row's function narrows its read count range and changes which byte fields are
 * enabled. Texts, selector items and accessible names are applied again on every language change.
 */
#include "extendedmodbuswidget.h"

#include "codedcombo.h"
#include "editorslog.h"
#include "hexdecedit.h"
#include "modbusformat.h"
#include "modbusfunctions.h"
#include "settingchoices.h"
#include "settingregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtEndian>

namespace {

// Each poll takes four bytes of the poll setting: function code, read count, then a 16-bit address
// with the low byte first.
constexpr int kPollEntrySize = 4;
constexpr int kPollFunction = 0;
constexpr int kPollCount = 1;
constexpr int kPollAddress = 2;
constexpr int kBitsPerByte = 8;

// Bytes of a poll in arrival order, named A (first) to H; the headers list them in pairs.
const char* const kByteNames[ExtendedModbusWidget::kByteFieldCount] = {"H", "G", "F", "E",
                                                                       "D", "C", "B", "A"};

// The byte fields take kByteFieldCount consecutive columns, and Format and Value follow them.
// ColumnCount is one past the last used column and receives the spare width.
enum Column
{
    FunctionColumn,
    AddressColumn,
    CountColumn,
    FirstByteColumn,
    FormatColumn = FirstByteColumn + ExtendedModbusWidget::kByteFieldCount,
    ValueColumn,
    ColumnCount
};

constexpr int kHeaderRows = 2;
constexpr int kByteFieldWidth = 28;

// Points into the stored poll setting, so writes through it change the setting directly; row 2
// starts at byte 8.
uint8_t* pollEntry(int row)
{
    return settingField(SettingId::modbusPolls) + row * kPollEntrySize;
}

} // namespace

ExtendedModbusWidget::ExtendedModbusWidget(QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_addressFormat(new QComboBox(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(4);
    buildHeader();
    for (int row = 0; row < kRowCount; ++row)
        buildRow(row);
    m_grid->setColumnStretch(ColumnCount, 1);
    m_grid->setRowStretch(kHeaderRows + kRowCount, 1);
    // Items must exist before the ranges and byte fields below read the current function code.
    retranslate();
    // Set before the connection below, so the addresses are not re-read here; they already start
    // in decimal.
    m_addressFormat->setCurrentIndex(HexDecEdit::Decimal);
    for (int row = 0; row < kRowCount; ++row) {
        applyFunctionRange(row);
        updateByteFields(row);
    }
    connect(m_addressFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExtendedModbusWidget::changeAddressFormat);
}

// Keeps the untranslated text and suffix with the label, so retranslate can rebuild its text.
QLabel* ExtendedModbusWidget::addHeader(const char* text, const char* suffix, int row, int column,
                                        int rowSpan, int columnSpan)
{
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    m_grid->addWidget(label, row, column, rowSpan, columnSpan, Qt::AlignHCenter | Qt::AlignBottom);
    m_headers.append({label, text, suffix});
    return label;
}

void ExtendedModbusWidget::buildHeader()
{
    addHeader(QT_TR_NOOP("Function"), "", 0, FunctionColumn, kHeaderRows, 1);
    // Address spans only one row because the format selector sits beneath it; the two headers with
    // the bracketed suffix get tooltips in retranslate.
    m_addressHeader = addHeader(QT_TR_NOOP("Address"), " [?]", 0, AddressColumn, 1, 1);
    m_countHeader = addHeader(QT_TR_NOOP("Read count"), " [?]", 0, CountColumn, kHeaderRows, 1);
    addHeader(QT_TR_NOOP("Read data"), " (HEX)", 0, FirstByteColumn, 1, kByteFieldCount);
    // Formatted spans the Format and Value columns, which have their own headers in the second
    // row.
    addHeader(QT_TR_NOOP("Formatted"), "", 0, FormatColumn, 1, 2);
    addHeader(QT_TR_NOOP("Format"), "", 1, FormatColumn, 1, 1);
    addHeader(QT_TR_NOOP("Value"), "", 1, ValueColumn, 1, 1);
    for (int field = 0; field < kByteFieldCount; ++field) {
        auto* label = new QLabel(kByteNames[field], this);
        label->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(label, 1, FirstByteColumn + field, Qt::AlignHCenter | Qt::AlignBottom);
    }
    m_addressFormat->setObjectName("extModbusAddressFormat");
    m_grid->addWidget(m_addressFormat, 1, AddressColumn);
}

void ExtendedModbusWidget::buildRow(int row)
{
    // Object names carry the 1-based row number, and byte fields add their 0-based index, e.g.
    // extModbusData3_0.
    const QString n = QString::number(row + 1);
    PollRow poll;
    poll.function = new QComboBox(this);
    poll.function->setObjectName("extModbusFunction" + n);
    poll.address = new HexDecEdit(this);
    poll.address->setObjectName("extModbusAddress" + n);
    poll.address->setRange(0, 65535);
    poll.address->setMaximumWidth(80);
    poll.count = new QSpinBox(this);
    poll.count->setObjectName("extModbusCount" + n);
    poll.count->setFixedWidth(50);
    // A first range only; applyFunctionRange sets the real one once a function is selected.
    poll.count->setRange(1, 4);
    for (int field = 0; field < kByteFieldCount; ++field) {
        auto* byte = new QLineEdit(this);
        byte->setObjectName(QString("extModbusData%1_%2").arg(n).arg(field));
        byte->setReadOnly(true);
        byte->setAlignment(Qt::AlignCenter);
        byte->setFixedWidth(kByteFieldWidth);
        byte->setText("00");
        poll.bytes[field] = byte;
    }
    poll.format = new QComboBox(this);
    poll.format->setObjectName("extModbusFormat" + n);
    poll.value = new QLineEdit(this);
    poll.value->setObjectName("extModbusValue" + n);
    poll.value->setReadOnly(true);
    poll.value->setMinimumWidth(110);

    const int gridRow = kHeaderRows + row;
    m_grid->addWidget(poll.function, gridRow, FunctionColumn);
    m_grid->addWidget(poll.address, gridRow, AddressColumn);
    m_grid->addWidget(poll.count, gridRow, CountColumn, Qt::AlignHCenter);
    for (int field = 0; field < kByteFieldCount; ++field)
        m_grid->addWidget(poll.bytes[field], gridRow, FirstByteColumn + field);
    m_grid->addWidget(poll.format, gridRow, FormatColumn);
    m_grid->addWidget(poll.value, gridRow, ValueColumn);

    // The range is applied first, so the byte fields are computed from the count after any
    // clamping.
    connect(poll.function, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, row] {
        applyFunctionRange(row);
        updateByteFields(row);
    });
    connect(poll.count, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this, row] { updateByteFields(row); });
    // A new format only decodes the shown bytes again.
    connect(poll.format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, row] { refreshRow(row); });
    m_rows.append(poll);
}

QString ExtendedModbusWidget::addressTableTip()
{
    struct Range
    {
        const char* numbers;
        const char* function;
        const char* kind;
    };
    static const Range ranges[] = {
        {"000001-065536", "0x01", QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Coils status")},
        {"100001-165536", "0x02", QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Discrete inputs")},
        {"300001-365536", "0x04", QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Input registers")},
        {"400001-465536", "0x03", QT_TRANSLATE_NOOP("ExtendedModbusWidget", "Holding registers")},
    };
    // Each row pairs a range of register numbers with its read function; the address column is the
    // same for all rows.
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                  "<tr><th>%1</th><th>%2</th><th>%3</th><th></th></tr>")
                       .arg(tr("Register number DEC"), tr("Function"), tr("Address"));
    for (const Range& range : ranges) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>0000h-FFFFh</td><td>%3</td></tr>")
                    .arg(range.numbers, range.function, tr(range.kind));
    }
    html += QStringLiteral("</table><p>%1</p>")
                .arg(tr("E.g. if your protocol description uses a notation like 400015 DEC, then "
                        "use function 0x03 and address 14 DEC"));
    return html;
}

void ExtendedModbusWidget::retranslate()
{
    // tr works on the stored pointers because they were marked with QT_TR_NOOP in this class's
    // context.
    for (const Header& header : qAsConst(m_headers))
        header.label->setText(tr(header.text) + QLatin1String(header.suffix));
    m_countHeader->setToolTip(tr("Number of ModBus registers to read (register size - 2 bytes)"));
    m_addressHeader->setToolTip(addressTableTip());
    // setCodedItems keeps the current choice, so a language change does not reset the address
    // base.
    setCodedItems(m_addressFormat,
                  {{HexDecEdit::Decimal, tr("DEC")}, {HexDecEdit::Hexadecimal, tr("HEX")}});

    const SelectorItems functions = SettingChoices::modbusFunctions();
    const SelectorItems formats = SettingChoices::modbusFormats();
    for (const PollRow& poll : qAsConst(m_rows)) {
        setCodedItems(poll.function, functions);
        setCodedItems(poll.format, formats);
        poll.count->setToolTip(tr("Number of readable registers"));
        poll.address->setToolTip(tr("ModBus address:\n0-65535 DEC\n0-0xFFFF HEX"));
    }
    nameCells();
}

void ExtendedModbusWidget::nameCells()
{
    // The cells sit under column headers, not beside labels: their names say row and column.
    m_addressFormat->setAccessibleName(tr("Address format"));
    for (int row = 0; row < m_rows.size(); ++row) {
        const PollRow& poll = m_rows.at(row);
        const QString prefix = tr("Request %1").arg(row + 1) + QStringLiteral(", ");
        poll.function->setAccessibleName(prefix + tr("Function"));
        poll.address->setAccessibleName(prefix + tr("Address"));
        poll.count->setAccessibleName(prefix + tr("Read count"));
        // The byte numbers given to accessibility are 1-based, unlike the object names.
        for (int field = 0; field < int(poll.bytes.size()); ++field)
            poll.bytes.at(field)->setAccessibleName(prefix +
                                                    tr("read data byte %1").arg(field + 1));
        poll.format->setAccessibleName(prefix + tr("Format"));
        poll.value->setAccessibleName(prefix + tr("Value"));
    }
}

void ExtendedModbusWidget::applyFunctionRange(int row)
{
    const PollRow& poll = m_rows.at(row);
    // The highest read count depends on the function; while no function is selected, code 0 is
    // passed.
    poll.count->setRange(1, modbusMaxReadCount(currentCode(poll.function, 0)));
}

void ExtendedModbusWidget::updateByteFields(int row)
{
    const PollRow& poll = m_rows.at(row);
    const int function = currentCode(poll.function, 0);
    const int count = poll.count->value();
    // A function whose maximum count is above 4 is taken to read bits rather than registers.
    const bool bits = modbusMaxReadCount(function) > 4;
    // E.g. 10 bits use fields 0 and 1, since (10 - 1) / 8 is 1; 3 registers use fields 0 to 5.
    for (int field = 0; field < kByteFieldCount; ++field) {
        // Bits come packed eight to a byte; registers fill a high and a low byte each.
        const bool used = bits ? field <= (count - 1) / kBitsPerByte : field / 2 < count;
        poll.bytes[field]->setEnabled(used);
    }
}

void ExtendedModbusWidget::refreshRow(int row)
{
    const PollRow& poll = m_rows.at(row);
    const QByteArray bytes = modbusRowBytes(row);
    for (int field = 0; field < kByteFieldCount; ++field)
        poll.bytes[field]->setText(
            QString("%1").arg(uchar(bytes.at(field)), 2, 16, QChar('0')).toUpper());
    // The format code falls back to 0 while no format is selected.
    poll.value->setText(decodeModbusValue(bytes, currentCode(poll.format, 0)));
}

void ExtendedModbusWidget::refreshValues()
{
    for (int row = 0; row < kRowCount; ++row)
        refreshRow(row);
}

void ExtendedModbusWidget::loadSettings()
{
    const uint8_t* formats = settingField(SettingId::modbusPollFormats);
    for (int row = 0; row < kRowCount; ++row) {
        const PollRow& poll = m_rows.at(row);
        const uint8_t* entry = pollEntry(row);
        // Selecting the function may already fire the row's update, but not when the index stays
        // the same. So the range is applied again here, before the count is set, because the old
        // range could clamp it.
        selectByCode(poll.function, entry[kPollFunction]);
        applyFunctionRange(row);
        poll.count->setValue(entry[kPollCount]);
        // Bytes 2 and 3 of the entry, low byte first.
        poll.address->setValue(qFromLittleEndian<quint16>(entry + kPollAddress));
        // Formats are stored one byte per row in a separate setting.
        selectByCode(poll.format, formats[row]);
        updateByteFields(row);
    }
    refreshValues();
}

void ExtendedModbusWidget::storeSettings()
{
    for (const SettingControl& control : settingControls())
        control.store();
    // The read data is drawn again so that it matches the stored formats.
    refreshValues();
    qCDebug(lcEditors) << "update setting";
}

QList<SettingControl> ExtendedModbusWidget::settingControls() const
{
    using SettingId::modbusPollFormats;
    using SettingId::modbusPolls;
    QList<SettingControl> controls;
    for (int row = 0; row < kRowCount; ++row) {
        const PollRow& poll = m_rows.at(row);
        // Byte offset of this row's entry in the poll setting.
        const int at = row * kPollEntrySize;
        // A selector without a current item keeps the stored code.
        SettingControl function{poll.function, {modbusPolls, at + kPollFunction, 1}, [poll, row] {
                                    uint8_t& code = pollEntry(row)[kPollFunction];
                                    code = uint8_t(currentCode(poll.function, code));
                                }};
        function.alsoStores = {poll.count};
        controls += function;
        // The spin box value is cast to one byte.
        controls += {poll.count, {modbusPolls, at + kPollCount, 1}, [poll, row] {
                         pollEntry(row)[kPollCount] = uint8_t(poll.count->value());
                     }};
        // Two bytes, low byte first, at the same offset that loadSettings reads.
        controls += {poll.address, {modbusPolls, at + kPollAddress, 2}, [poll, row] {
                         qToLittleEndian<quint16>(quint16(poll.address->value()),
                                                  pollEntry(row) + kPollAddress);
                     }};
        // The format control edits one byte of the formats setting, picked by row.
        controls += {poll.format, {modbusPollFormats, row, 1}, [poll, row] {
                         uint8_t& code = settingField(modbusPollFormats)[row];
                         code = uint8_t(currentCode(poll.format, code));
                     }};
    }
    return controls;
}

void ExtendedModbusWidget::changeAddressFormat()
{
    // Falls back to decimal while the selector is empty.
    const int format = currentCode(m_addressFormat, HexDecEdit::Decimal);
    // setFormat reads each address in its old base before showing it in the new one.
    for (const PollRow& poll : qAsConst(m_rows))
        poll.address->setFormat(format);
}

void ExtendedModbusWidget::changeEvent(QEvent* event)
{
    // Texts are rebuilt before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
