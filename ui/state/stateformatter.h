#pragma once

#include "settingsimage.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// How the state panel turns raw state values into texts, pictures and badges. Pure functions of
// their arguments, so each display rule can be checked on its own. User texts are translated in the
// "MainWindow" context because the main window shows them.
namespace StateFormatter {

enum class BadgeColour
{
    Red,
    Green,
    Yellow
};

// A value label and the coloured status label next to it.
struct Badge
{
    QString value;
    QString status;
    BadgeColour colour;
};

struct ConnectionStateView
{
    QString text;
    QString icon;
};

// Largest difference between the device clock and the computer's, in seconds, that is left alone.
constexpr qint64 kClockTolerance = 15000;

// A zero-terminated UTF-8 text of at most `width` bytes.
QString fieldText(const char* field, int width);
template <int N> QString fieldText(const char (&field)[N])
{
    return fieldText(field, N);
}

QString deviceTimeText(uint32_t secondsSinceEpoch);
QString connectionTimeText(uint32_t seconds);
bool needsClockCorrection(uint32_t deviceTime, qint64 now, bool connected);

QString uidText(const SettingsImage& image);
QString signalQualityText(uint8_t quality);

// RSRP, RSRQ and RSSI arrive as decimal texts in tenths; a text that is not a number is shown as
// received.
QString tenthsText(const QString& text);
QString signalIcon(const QString& rsrpText);

// Nothing for a state above 6: the display keeps what it showed.
std::optional<ConnectionStateView> connectionState(uint8_t state);

// Text of 1-Wire position 0..9 after the sensor order.
QString oneWirePositionText(const SettingsImage& image, int position);
QString sensorOrderText(const SettingsImage& image);

std::optional<QString> output8VText(uint8_t state);

int resistanceRanging(uint32_t r);
Badge insulationBadge(uint16_t tenthsOfKiloOhm);
Badge wireBadge(uint8_t ohm);
QString badgeStyleSheet(BadgeColour colour);

QString currentLoopText(uint16_t hundredthsOfMilliAmp);
QString voltsText(uint16_t milliVolts);
QString modbusReadDataText(uint16_t value);

// Water-meter values.
std::optional<QString> diameterText(uint8_t code);
QString meterReadingText(uint64_t pulseCount, uint8_t diameterCode);
QString operatingTimeText(uint16_t tenthsOfHour);
QString workModeText(uint8_t mode);
QDate inspectionDate(const SettingsImage& image);
QString inspectionDateText(const SettingsImage& image);
void setInspectionDate(SettingsImage& image, const QDate& date);

} // namespace StateFormatter
