/*
 * Implements the state panel's display rules as free functions driven by small constant tables
 * that map device codes and measured ranges to texts, icon paths, badge ranks and colours. Other
 * helpers scale raw fixed-point values into decimal strings. User texts are stored untranslated,
 * marked with QT_TRANSLATE_NOOP, and translated through MainWindowTr when a function returns them.
 * Only setInspectionDate writes to a SettingsImage; every other function just reads its arguments.
 */
#include "stateformatter.h"

#include "mainwindowtr.h"
#include "statelog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstring>
#include <iterator>

namespace StateFormatter {

namespace {

const char kNoReading[] = "\u2014 ";

// Indexed directly by the device's connection state code 0..6; the suffix is appended after
// translation, so only the base text goes through the translator.
struct ConnectionStateRow
{
    const char* text;
    const char* suffix;
    const char* icon;
};

const ConnectionStateRow kConnectionStates[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Unknown state"), "", "://icons/credstate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Sleep mode"), "", "://icons/cgreystate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Registration denied"), "", "://icons/credstate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Searching..."), "", "://icons/corangestate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Registered"), " (LTE Cat.M1)", "://icons/cgreenstate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Registered"), " (LTE Cat.NB1)", "://icons/cgreenstate.png"},
    {QT_TRANSLATE_NOOP("MainWindow", "Registered"), " (GSM)", "://icons/cgreenstate.png"},
};

// Signal pictures by RSRP in dBm, strongest first; below the last bound the weakest picture.
struct SignalRow
{
    double atLeast;
    const char* icon;
};

// Scanned top down and the first bound reached wins: -85 dBm fails -80 but passes -87, so it gets
// sig_4.
const SignalRow kSignalIcons[] = {
    {-80, ":/icons/sig_5.png"},
    {-87, ":/icons/sig_4.png"},
    {-93, ":/icons/sig_3.png"},
    {-99, ":/icons/sig_2.png"},
};
const char kWeakestSignalIcon[] = ":/icons/sig_1.png";

// Insulation ranges in kΩ: up to the bound gives the rank.
struct RangeRow
{
    uint32_t upToKiloOhm;
    int rank;
};

// Scanned in order with inclusive bounds: 4 kΩ ranks 0, 34 kΩ ranks 5, 700 kΩ ranks 2, and
// anything above 1000 kΩ falls through to kHighestRank.
const RangeRow kResistanceRanges[] = {{5, 0}, {50, 5}, {100, 4}, {500, 3}, {1000, 2}};
constexpr int kHighestRank = 1;

constexpr uint16_t kInsulationNotMeasured = 0xFFFE;
constexpr uint16_t kInsulationAboveRange = 0xFFFF;
// Wire values 0..200 count as fine; every value from 201 up to 0xFF, apart from the 0xFE marker,
// is shown as an open circuit.
constexpr uint8_t kWireLastMeasured = 200;
constexpr uint8_t kWireNotMeasured = 0xFE;
constexpr uint8_t kWireAboveRange = 0xFF;
constexpr int16_t kNoTemperature = -2000;
constexpr int kOneWireSensors = 10;
constexpr uint8_t kSignalQualityMax = 31;

struct DiameterRow
{
    uint8_t code;
    const char* text;
    uint64_t pulsesPerTenThousandth; // the count is divided by this (factor 0.25 or 0.5)
};

// Code 0 divides the pulse count by 4 and code 1 by 2, giving the reading in ten-thousandths.
const DiameterRow kDiameters[] = {{0, "15", 4}, {1, "20", 2}};

const char* const kWorkModes[] = {
    QT_TRANSLATE_NOOP("MainWindow", "storage"),
    QT_TRANSLATE_NOOP("MainWindow", "active"),
    QT_TRANSLATE_NOOP("MainWindow", "block"),
};

// Indexed by int(BadgeColour), so this order must stay Red, Green, Yellow as in the enum.
const char* const kBadgeColours[] = {"250, 128, 114", "0, 255, 127", "255, 215, 0"};

// Parses a decimal text and scales it by a tenth, so "-853" gives -85.3; an empty or non-numeric
// text gives nothing.
std::optional<double> tenthsValue(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value / 10;
}

} // namespace

QString fieldText(const char* field, int width)
{
    // The field need not be terminated: if no zero byte appears within the first width bytes, all
    // width bytes are taken.
    const void* end = std::memchr(field, 0, size_t(width));
    const int length = end ? int(static_cast<const char*>(end) - field) : width;
    return QString::fromUtf8(field, length);
}

QString deviceTimeText(uint32_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC)
        .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString connectionTimeText(uint32_t seconds)
{
    // Read as UTC and reduced to the time of day, so 3725 s shows as 01:02:05 and whole days are
    // dropped.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("hh:mm:ss"));
}

bool needsClockCorrection(uint32_t deviceTime, qint64 now, bool connected)
{
    // The difference is taken in 64 bits, so no device time can wrap it; a drift of more than
    // kClockTolerance seconds either way counts only while connected.
    return connected && qAbs(now - qint64(deviceTime)) > kClockTolerance;
}

QString uidText(const SettingsImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.deviceUid), sizeof image.deviceUid)
        .toHex()
        .toUpper();
}

QString signalQualityText(uint8_t quality)
{
    if (quality > kSignalQualityMax)
        return MainWindowTr::tr("Not available");
    return QString::number(quality);
}

QString tenthsText(const QString& text)
{
    const std::optional<double> value = tenthsValue(text);
    if (!value) {
        // Empty until the modem has measured; anything else unreadable is worth a line.
        if (!text.trimmed().isEmpty())
            qCDebug(lcState) << "Not a number in state:" << text;
        // An empty or whitespace-only text is shown as empty; any other non-number is shown
        // trimmed, as received.
        return text.trimmed();
    }
    return QString::number(*value);
}

QString signalIcon(const QString& rsrpText)
{
    // An unreadable RSRP is no signal, not a full one.
    const std::optional<double> dbm = tenthsValue(rsrpText);
    if (!dbm)
        return QString::fromLatin1(kWeakestSignalIcon);
    for (const SignalRow& row : kSignalIcons) {
        if (*dbm >= row.atLeast)
            return QString::fromLatin1(row.icon);
    }
    return QString::fromLatin1(kWeakestSignalIcon);
}

std::optional<ConnectionStateView> connectionState(uint8_t state)
{
    if (state >= int(std::size(kConnectionStates)))
        return std::nullopt;
    const ConnectionStateRow& row = kConnectionStates[state];
    return ConnectionStateView{MainWindowTr::tr(row.text) + QLatin1String(row.suffix),
                               QString::fromLatin1(row.icon)};
}

QString oneWirePositionText(const SettingsImage& image, int position)
{
    // The position selects a slot in the order table, and that slot names the sensor whose
    // temperature is shown; position itself is not range-checked here, so callers keep it in 0..9.
    const uint8_t sensor = image.oneWireOrder[position];
    if (sensor >= kOneWireSensors)
        return QString::fromUtf8(kNoReading);
    const int16_t raw = image.oneWireTemperatures[sensor];
    if (raw == kNoTemperature)
        return QString::fromUtf8(kNoReading);
    // Raw values are tenths of a degree: 235 shows as 23.5 and -5 as -0.5.
    return QString::number(raw / 10.0, 'f', 1);
}

QString sensorOrderText(const SettingsImage& image)
{
    QStringList numbers;
    for (uint8_t sensor : image.oneWireOrder)
        numbers << QString::number(sensor);
    return numbers.join(QLatin1Char(' '));
}

std::optional<QString> output8VText(uint8_t state)
{
    // Codes other than 0 and 1 return nothing, and the caller then keeps the previous text.
    switch (state) {
    case 0:
        return MainWindowTr::tr("disabled");
    case 1:
        return MainWindowTr::tr("enabled");
    default:
        return std::nullopt;
    }
}

int resistanceRanging(uint32_t r)
{
    // r is in ohms and is truncated to whole kΩ before the lookup, so 5999 Ω counts as 5 kΩ and
    // ranks 0.
    const uint32_t kiloOhm = r / 1000;
    for (const RangeRow& row : kResistanceRanges) {
        if (kiloOhm <= row.upToKiloOhm)
            return row.rank;
    }
    return kHighestRank;
}

Badge insulationBadge(uint16_t tenthsOfKiloOhm)
{
    if (tenthsOfKiloOhm == kInsulationNotMeasured)
        return {QStringLiteral("-"), MainWindowTr::tr("not measured"), BadgeColour::Red};
    QString value = QString::number(tenthsOfKiloOhm / 10.0);
    if (tenthsOfKiloOhm == kInsulationAboveRange)
        value.prepend(QLatin1Char('>'));
    // Multiplying by 100 turns tenths of kΩ into ohms: 345 gives 34500 Ω, then 34 kΩ, rank 5 and a
    // green "norm 5". The 0xFFFF marker ranks 1.
    const int rank = resistanceRanging(uint32_t(tenthsOfKiloOhm) * 100);
    if (rank == 0)
        return {value, MainWindowTr::tr("soaking"), BadgeColour::Yellow};
    return {value, MainWindowTr::tr("norm %1").arg(rank), BadgeColour::Green};
}

Badge wireBadge(uint8_t ohm)
{
    if (ohm == kWireNotMeasured)
        return {QStringLiteral("-"), MainWindowTr::tr("not measured"), BadgeColour::Red};
    QString value = QString::number(ohm);
    // Only 0xFF gets the '>' prefix, and because it is above kWireLastMeasured it is also reported
    // as an open circuit.
    if (ohm == kWireAboveRange)
        value.prepend(QLatin1Char('>'));
    if (ohm <= kWireLastMeasured)
        return {value, MainWindowTr::tr("fine"), BadgeColour::Green};
    return {value, MainWindowTr::tr("open circuit"), BadgeColour::Red};
}

QString badgeStyleSheet(BadgeColour colour)
{
    return QStringLiteral("QLabel { background-color: rgb(%1); padding: 5px; border-radius: 5px;}")
        .arg(QLatin1String(kBadgeColours[int(colour)]));
}

QString currentLoopText(uint16_t hundredthsOfMilliAmp)
{
    return QString::number(hundredthsOfMilliAmp / 100.0);
}

QString voltsText(uint16_t milliVolts)
{
    return QString::number(milliVolts / 1000.0, 'f', 2);
}

QString modbusReadDataText(uint16_t value)
{
    // Four upper-case hex digits, zero padded: 26 shows as 0x001A.
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<QString> diameterText(uint8_t code)
{
    for (const DiameterRow& row : kDiameters) {
        if (row.code == code)
            return QString::fromLatin1(row.text);
    }
    return std::nullopt;
}

QString meterReadingText(uint64_t pulseCount, uint8_t diameterCode)
{
    // An unknown diameter code leaves the reading at zero, which shows as 0.0000.
    uint32_t reading = 0;
    for (const DiameterRow& row : kDiameters) {
        // Integer division is the truncated product without the rounding of a double for huge
        // counts; the reading is kept in 32 bits like the meter's own register.
        if (row.code == diameterCode)
            reading = uint32_t(pulseCount / row.pulsesPerTenThousandth);
    }
    // Shown with four decimals: 123456 pulses with code 0 give 30864, which shows as 3.0864.
    return QString::number(reading / 10000.0, 'f', 4);
}

QString operatingTimeText(uint16_t tenthsOfHour)
{
    return QString::number(tenthsOfHour / 10.0);
}

QString workModeText(uint8_t mode)
{
    if (mode >= 1 && mode <= int(std::size(kWorkModes)))
        return MainWindowTr::tr(kWorkModes[mode - 1]);
    return MainWindowTr::tr("unknown");
}

QDate inspectionDate(const SettingsImage& image)
{
    const uint8_t* bytes = image.meterInspectionDate;
    // QDate rejects impossible months and days, so three zero bytes give an invalid date.
    return QDate(2020 + bytes[0], bytes[1], bytes[2]);
}

QString inspectionDateText(const SettingsImage& image)
{
    const QDate date = inspectionDate(image);
    const uint8_t* bytes = image.meterInspectionDate;
    // All-zero bytes are taken as never read and are not logged; either way, an invalid date
    // formats as an empty string.
    const bool neverRead = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
    if (!date.isValid() && !neverRead)
        qCDebug(lcState) << "Invalid inspection date" << image.meterInspectionDate[0]
                         << image.meterInspectionDate[1] << image.meterInspectionDate[2];
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

void setInspectionDate(SettingsImage& image, const QDate& date)
{
    // The year is stored as an offset from 2020, reduced modulo 256 to fit one byte, so 2031-05-07
    // is stored as 11, 5, 7.
    image.meterInspectionDate[0] = uint8_t((date.year() - 2020) % 256);
    image.meterInspectionDate[1] = uint8_t(date.month());
    image.meterInspectionDate[2] = uint8_t(date.day());
}

} // namespace StateFormatter
