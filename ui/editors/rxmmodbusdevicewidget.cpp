/*
 * Builds one Modbus poll row as a horizontal strip: a labelled function selector, an address edit
 * and a read-only value box. It moves the row to and from one 4-byte entry of setting
 * `modbusPolls`. Address edits are normalised as they are typed, and both address and function
 * changes emit settingsUpdated(). The setting bytes are reached only through pollEntry(), by
 * loadPollEntry() and the two store methods.
 */
#include "rxmmodbusdevicewidget.h"

#include "codedcombo.h"
#include "settingchoices.h"
#include "settingregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QtEndian>

namespace {

constexpr int kPollEntryCount = 10;
// Entry e starts at byte 4e. Byte 1 lies between the function and the address and is left alone.
constexpr int kPollEntrySize = 4;
constexpr int kPollFunction = 0;
constexpr int kPollAddress = 2;
constexpr int kMaxAddress = 65535;

uint8_t* pollEntry(int entry)
{
    Q_ASSERT(entry >= 0 && entry < kPollEntryCount);
    // Entry 3 starts at byte 12 of the field.
    return settingField(SettingId::modbusPolls) + entry * kPollEntrySize;
}

} // namespace

RXMModbusDeviceWidget::RXMModbusDeviceWidget(QWidget* parent)
    : QWidget(parent), m_functionLabel(new QLabel(this)), m_function(new QComboBox(this)),
      m_addressLabel(new QLabel(this)), m_address(new QLineEdit(this)),
      m_readDataLabel(new QLabel(this)), m_readData(new QLineEdit(this))
{
    m_function->setObjectName("modbusFunction");
    m_address->setObjectName("modbusAddress");
    m_readData->setObjectName("modbusReadData");

    m_address->setMinimumWidth(50);
    m_address->setMaximumWidth(50);
    // The validator admits one to five digits, so 99999 can be typed; CheckAddrInput() clamps it.
    m_address->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]\\d{0,4}"), m_address));
    m_readData->setReadOnly(true);
    // Wide enough for "0x0000" whatever the font.
    m_readData->setFixedWidth(m_readData->fontMetrics().horizontalAdvance("0x0000") + 16);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_functionLabel);
    layout->addWidget(m_function);
    layout->addSpacing(8);
    layout->addWidget(m_addressLabel);
    layout->addWidget(m_address);
    layout->addSpacing(8);
    layout->addWidget(m_readDataLabel);
    layout->addWidget(m_readData);
    layout->addStretch(1);

    // retranslate() fills the function items. Item 0 is selected before the connections below are
    // made, so no settingsUpdated() is emitted here.
    retranslate();
    m_function->setCurrentIndex(0);

    connect(m_address, &QLineEdit::textChanged, this, &RXMModbusDeviceWidget::CheckAddrInput);
    connect(m_function, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RXMModbusDeviceWidget::settingsUpdated);
}

void RXMModbusDeviceWidget::retranslate()
{
    m_functionLabel->setText(tr("Function:"));
    m_addressLabel->setText(tr("Address:"));
    m_readDataLabel->setText(tr("Read data:"));
    setCodedItems(m_function, SettingChoices::modbusFunctions());
}

void RXMModbusDeviceWidget::CheckAddrInput()
{
    const QString text = m_address->text();
    // Typing "007" gives "0", and "70000" gives "65535". Empty text reads as 0 and is left as it
    // is. setText() fires textChanged again, so this slot reruns once on the corrected text.
    if (text.size() > 1 && text.startsWith('0'))
        m_address->setText("0");
    else if (text.toUInt() > kMaxAddress)
        m_address->setText(QString::number(kMaxAddress));
    emit settingsUpdated();
}

void RXMModbusDeviceWidget::loadPollEntry(int entry)
{
    const uint8_t* poll = pollEntry(entry);
    selectByCode(m_function, poll[kPollFunction]);
    // Address bytes are little-endian: 0x34, 0x12 shows as 4660.
    m_address->setText(QString::number(qFromLittleEndian<quint16>(poll + kPollAddress)));
}

void RXMModbusDeviceWidget::storePollEntry(int entry) const
{
    storeFunction(entry);
    storeAddress(entry);
}

void RXMModbusDeviceWidget::storeFunction(int entry) const
{
    uint8_t* poll = pollEntry(entry);
    // The stored function byte is the fallback code, so an unlisted function stays as stored.
    poll[kPollFunction] = uint8_t(currentCode(m_function, poll[kPollFunction]));
}

void RXMModbusDeviceWidget::storeAddress(int entry) const
{
    // The address is clamped again here, so text reading 99999 stores 65535 and empty text stores
    // 0.
    const quint16 address = quint16(qMin<uint>(m_address->text().toUInt(), kMaxAddress));
    qToLittleEndian<quint16>(address, pollEntry(entry) + kPollAddress);
}

void RXMModbusDeviceWidget::showReadData(quint16 value)
{
    // The value is zero-padded to four digits: 42 shows as "0x002A".
    m_readData->setText("0x" + QString("%1").arg(value, 4, 16, QChar('0')).toUpper());
}

void RXMModbusDeviceWidget::changeEvent(QEvent* event)
{
    // Item texts are rebuilt on a language change before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
