/*
 * Builds the code-and-text lists that fill the settings selectors and name coded values in the
 * settings review, and looks a code up in such a list. Each function builds a fresh list on every
 * call, so translated texts follow whichever translator is installed at that moment. A text is
 * either translated in a named context or decoded from UTF-8 as written. That context must equal
 * the one given to QT_TRANSLATE_NOOP, or the lookup finds nothing.
 */
#include "settingchoices.h"

#include "mainwindowtr.h"
#include "modbusformat.h"

#include <QCoreApplication>
#include <initializer_list>

namespace {

// A code with its untranslated text.
struct Coded
{
    int code;
    const char* text;
};

// QCoreApplication::translate returns the source text when no translation is found, so an
// untranslated entry still shows its original wording.
SelectorItems translated(const char* context, std::initializer_list<Coded> list)
{
    SelectorItems items;
    for (const Coded& coded : list)
        items.append({coded.code, QCoreApplication::translate(context, coded.text)});
    return items;
}

// Used for numbers, standard names and outside names that are shown as written.
SelectorItems plain(std::initializer_list<Coded> list)
{
    SelectorItems items;
    for (const Coded& coded : list)
        items.append({coded.code, QString::fromUtf8(coded.text)});
    return items;
}

constexpr char kWindow[] = "MainWindow";
constexpr char kInputs[] = "InputsSettingsWidget";

} // namespace

namespace SettingChoices {

SelectorItems inputModes()
{
    return translated(kInputs, {{1, QT_TRANSLATE_NOOP("InputsSettingsWidget", "Pulse")},
                                {2, QT_TRANSLATE_NOOP("InputsSettingsWidget", "Guard")}});
}

SelectorItems guardConditions()
{
    return translated(kInputs, {{1, QT_TRANSLATE_NOOP("InputsSettingsWidget", "short")},
                                {2, QT_TRANSLATE_NOOP("InputsSettingsWidget", "open")},
                                {3, QT_TRANSLATE_NOOP("InputsSettingsWidget", "short and open")}});
}

SelectorItems hallActions()
{
    return translated(kWindow, {{1, QT_TRANSLATE_NOOP("MainWindow", "Generate record")},
                                {2, QT_TRANSLATE_NOOP("MainWindow", "Generate and send")}});
}

SelectorItems interfaceTypes()
{
    return plain({{1, "RS-232"}, {2, "RS-485"}});
}

// Codes 10 and 11 lie outside the 1..7 of speeds, so the two lists can be joined without a code
// clash.
SelectorItems slowSpeeds()
{
    return plain({{10, "1200"}, {11, "2400"}});
}

SelectorItems speeds()
{
    return plain({{1, "4800"},
                  {2, "9600"},
                  {3, "14400"},
                  {4, "19200"},
                  {5, "38400"},
                  {6, "57600"},
                  {7, "115200"}});
}

SelectorItems dataBits()
{
    return translated(kWindow, {{1, QT_TRANSLATE_NOOP("MainWindow", "7 bit")},
                                {2, QT_TRANSLATE_NOOP("MainWindow", "8 bit")}});
}

SelectorItems stopBits()
{
    return translated(kWindow, {{1, QT_TRANSLATE_NOOP("MainWindow", "1 stop bit")},
                                {2, QT_TRANSLATE_NOOP("MainWindow", "2 stop bit")}});
}

SelectorItems parities(bool withOdd)
{
    // Odd, code 3, is added after none and even only when withOdd is set.
    SelectorItems items = translated(kWindow, {{1, QT_TRANSLATE_NOOP("MainWindow", "none")},
                                               {2, QT_TRANSLATE_NOOP("MainWindow", "even")}});
    if (withOdd)
        items += translated(kWindow, {{3, QT_TRANSLATE_NOOP("MainWindow", "odd")}});
    return items;
}

SelectorItems answerTimeouts(bool withTenSeconds)
{
    SelectorItems items;
    // The code is the timeout in milliseconds itself, shown as the number followed by a translated
    // "ms". 10000 is left out unless withTenSeconds is set.
    for (int ms : {100, 500, 1000, 3000, 5000, 10000}) {
        if (ms < 10000 || withTenSeconds)
            items.append({ms, QString::number(ms) + QLatin1Char(' ') + MainWindowTr::tr("ms")});
    }
    return items;
}

SelectorItems modbusSensorTypes()
{
    SelectorItems items = translated(kWindow, {{1, QT_TRANSLATE_NOOP("MainWindow", "None")}});
    // A sensor model of an outside maker: its name is not translated.
    items += plain({{2, "СДВ \"НПК ВИП\""}});
    return items;
}

SelectorItems modbusFunctions()
{
    // Both Modbus editors show these in the simple row's context.
    return translated(
        "RXMModbusDeviceWidget",
        {{0, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "None")},
         {1, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Coil Status (0x01)")},
         {2, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Discrete Inputs (0x02)")},
         {3, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Holding Registers (0x03)")},
         {4, QT_TRANSLATE_NOOP("RXMModbusDeviceWidget", "Read Input Registers (0x04)")}});
}

SelectorItems modbusFormats()
{
    SelectorItems items;
    for (std::size_t i = 0; i < modbusFormatCount(); ++i) {
        // The global table function is named with :: because this namespace's own modbusFormats
        // would otherwise hide it.
        const ModbusFormat& format = ::modbusFormats()[i];
        items.append(
            {format.code, QCoreApplication::translate("ExtendedModbusWidget", format.name)});
    }
    return items;
}

SelectorItems timeZones()
{
    // Offsets from UTC in minutes, which are also the codes.
    static const int offsets[] = {-720, -660, -600, -570, -540, -480, -420, -360, -300, -270,
                                  -240, -210, -180, -120, -60,  0,    60,   120,  180,  210,
                                  240,  270,  300,  330,  345,  360,  390,  420,  480,  510,
                                  540,  570,  600,  630,  660,  690,  720,  780,  840};
    SelectorItems items;
    for (int minutes : offsets) {
        const int magnitude = qAbs(minutes);
        // Example: -570 gives magnitude 570, 570 / 60 = 9 and 570 % 60 = 30, so "UTC-09:30"; 0
        // gives "UTC+00:00".
        items.append({minutes, QStringLiteral("UTC%1%2:%3")
                                   .arg(minutes < 0 ? '-' : '+')
                                   .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                                   .arg(magnitude % 60, 2, 10, QLatin1Char('0'))});
    }
    return items;
}

SelectorItems networkTimeouts()
{
    SelectorItems items;
    // The code is in seconds and the text in minutes, so minutes 3 gives code 180 with text "3".
    for (int minutes = 1; minutes <= 10; ++minutes)
        items.append({minutes * 60, QString::number(minutes)});
    return items;
}

SelectorItems ipProtocols(bool withNonIp)
{
    SelectorItems items = plain({{1, "IPv4"}, {2, "IPv6"}});
    if (withNonIp)
        items += plain({{3, "Non-IP"}});
    return items;
}

SelectorItems operationModes()
{
    // Code 2 comes first, so the selector's row order differs from the code order; callers must
    // select by code, not by index.
    return translated(kWindow, {{2, QT_TRANSLATE_NOOP("MainWindow", "Transparent channel")},
                                {1, QT_TRANSLATE_NOOP("MainWindow", "Collect data")}});
}

SelectorItems modemPriorities()
{
    return plain({{0, "LTE CAT NB1"}, {1, "GSM 3G"}});
}

SelectorItems oneWireModes()
{
    return translated("OneWireSettingsTable",
                      {{0, QT_TRANSLATE_NOOP("OneWireSettingsTable", "Threshold off")},
                       {1, QT_TRANSLATE_NOOP("OneWireSettingsTable", "Threshold")},
                       {2, QT_TRANSLATE_NOOP("OneWireSettingsTable", "Differential")}});
}

// Linear search; the first item with the code wins. An unknown code, for example 99, gives "99".
QString textOf(const SelectorItems& items, int code)
{
    for (const SelectorItem& item : items) {
        if (item.code == code)
            return item.text;
    }
    return QString::number(code);
}

} // namespace SettingChoices
