/*
 * Tests how the state panel fills named labels from settingsImage, and how StateFormatter ranks
 * resistance and decides on clock corrections. A StateForm holds a model selector, one label per
 * name in kLabels and ten Modbus read-data entries. init builds it with an exchanger and a
 * StatePanel, and gives the panel those entries and a clock fixed at 0. Most cases are panelShows
 * rows, each a Patch that edits settingsImage between two updates, paired with the expected text
 * and, when given, a style sheet or iconPath. The process runs in a zone nine hours from UTC, so
 * any slip into local time shows up.
 */
#include "exchangerhelpers.h"
#include "settingsimage.h"
#include "stateformatter.h"
#include "statepanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <cstring>
#include <ctime>
#include <functional>

using Patch = std::function<void(SettingsImage&)>;
// Registers the patch type so it can travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Patch)

namespace {

// Object names of the labels StateForm creates for the panel to find.
const char* const kLabels[] = {"DevModelLabel",
                               "FirmwareVerLabel",
                               "ModemFmwLabel",
                               "ImeiLabel",
                               "IccSimLabel",
                               "ImsiSimLabel",
                               "DeviceTimeLabel",
                               "BbRecordsLabel",
                               "uidLabel",
                               "ConnectionTimeLabel",
                               "modemModelLabel",
                               "SqLabel",
                               "RsrqLabel",
                               "RsrpLabel",
                               "RssiLabel",
                               "SnrLabel",
                               "signalQualityLabel",
                               "connectionStateTxt",
                               "connectionStateImg",
                               "MccLabel",
                               "MncLabel",
                               "TacLabel",
                               "CidLabel",
                               "BandLabel",
                               "LocalIpLabel",
                               "Temperature1",
                               "Temperature2",
                               "Temperature3",
                               "Temperature4",
                               "Temperature5",
                               "Temperature6",
                               "Temperature7",
                               "Temperature8",
                               "Temperature9",
                               "Temperature10",
                               "Input1PulseCntLabel",
                               "Input2PulseCntLabel",
                               "Input3PulseCntLabel",
                               "Input4PulseCntLabel",
                               "Input5PulseCntLabel",
                               "Input6PulseCntLabel",
                               "TemperatureLabel",
                               "HallStateLabel",
                               "BatteryLevelLabel",
                               "BatteryVoltageLabel",
                               "powerVoltage",
                               "output8VLabel",
                               "Input1ResistLabel",
                               "ra1Label",
                               "ra2Label",
                               "Input2ResistLabel",
                               "Input3ResistLabel",
                               "rb1Label",
                               "rb2Label",
                               "Input4ResistLabel",
                               "WarrantyPacketsLabel",
                               "CurrentLoopLabel",
                               "bbCountLabel",
                               "adc1Label",
                               "rxbAdc",
                               "adc2Label",
                               "diameterLabel",
                               "readingsLabel",
                               "hardwareVersion",
                               "wmxSerialNumber",
                               "wmxOperTime",
                               "wmxDeviceMode",
                               "wmxVerifDate"};

// Badge style sheets are compared character for character with the label's styleSheet(), so any
// change in spacing breaks the rows that use them.
const QString kRed = QStringLiteral(
    "QLabel { background-color: rgb(250, 128, 114); padding: 5px; border-radius: 5px;}");
const QString kGreen = QStringLiteral(
    "QLabel { background-color: rgb(0, 255, 127); padding: 5px; border-radius: 5px;}");
const QString kYellow = QStringLiteral(
    "QLabel { background-color: rgb(255, 215, 0); padding: 5px; border-radius: 5px;}");

// Zeroes the fixed char field, then copies at most N bytes of text into it; a text of N or more
// characters fills the field with no terminating zero, as the IMSI row needs.
template <int N> void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, qMin<size_t>(std::strlen(text), N));
}

} // namespace

// A small widget tree that carries the state labels by name, like the main window's pages.
class StateForm : public QWidget
{
public:
    // Builds the model selector with one item, every label named in kLabels and ten line edits
    // readData0 to readData9, which are kept in order in readData.
    StateForm()
    {
        auto* layout = new QVBoxLayout(this);
        auto* model = new QComboBox(this);
        model->setObjectName(QStringLiteral("DeviceModel"));
        // The DevModelLabel row expects the panel to copy this item's text.
        model->addItem(QStringLiteral("Tarn RX-B"), 34);
        layout->addWidget(model);
        for (const char* name : kLabels) {
            auto* label = new QLabel(this);
            label->setObjectName(QLatin1String(name));
            layout->addWidget(label);
        }
        for (int row = 0; row < 10; ++row) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("readData%1").arg(row));
            layout->addWidget(edit);
            readData.append(edit);
        }
    }

    // A label is tried first; names without a label, such as readData3, are read from the line
    // edit.
    QString text(const QString& name) const
    {
        if (auto* label = findChild<QLabel*>(name))
            return label->text();
        return findChild<QLineEdit*>(name)->text();
    }

    QList<QLineEdit*> readData;
};

class TestStatePanel : public QObject
{
    Q_OBJECT

private:
    StateForm* form = nullptr;
    DeviceExchanger* exchanger = nullptr;
    StatePanel* panel = nullptr;

private slots:
    void initTestCase()
    {
        // A zone far from UTC, so a local-time slip would show.
        qputenv("TZ", "Asia/Tokyo");
        // tzset makes the C library take up the new TZ before any time conversion runs.
        tzset();
        // Epoch 0 must read as hour 09 locally, which proves the zone took effect.
        QVERIFY(QDateTime::fromSecsSinceEpoch(0).toString(QStringLiteral("hh")) == "09");
    }

    // Every row gets fresh widgets and a fresh panel, with connection state 1 and device type
    // RX-B.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = RXB;
        settingsImage.connectionState = 1;
        form = new StateForm;
        exchanger = new DeviceExchanger;
        panel = new StatePanel(form, exchanger);
        // The readData rows expect param1054 entries to appear in these line edits.
        panel->setModbusReadDataFields(form->readData);
        // A fixed clock keeps time-dependent output the same on every run; clockCorrectionRequest
        // replaces it.
        panel->setClock([] { return qint64(0); });
    }

    // The panel is deleted before the form and exchanger it was built on.
    void cleanup()
    {
        delete panel;
        delete exchanger;
        delete form;
    }

    void panelShows_data()
    {
        QTest::addColumn<Patch>("patch");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("icon");

        // RSRP arrives as text in tenths, so -935 reads as -93.5.
        auto rsrp = [](const char* text) {
            return Patch([text](SettingsImage& s) { setText(s.rsrp, text); });
        };
        // Expected icons: -80 gives sig_5, -87 gives sig_4, -93.0 gives sig_3, -93.5 through -99.0
        // give sig_2, and -99.1 or unreadable text gives sig_1; -93.0 and -99.0 fall on the better
        // side of their steps.
        QTest::newRow("rsrp -93.5 is sig_2") << rsrp("-935") << "signalQualityLabel" << QString()
                                             << QString() << ":/icons/sig_2.png";
        QTest::newRow("rsrp -93.0 is sig_3") << rsrp("-930") << "signalQualityLabel" << QString()
                                             << QString() << ":/icons/sig_3.png";
        QTest::newRow("rsrp -80 is sig_5") << rsrp("-800") << "signalQualityLabel" << QString()
                                           << QString() << ":/icons/sig_5.png";
        QTest::newRow("rsrp -87 is sig_4") << rsrp("-870") << "signalQualityLabel" << QString()
                                           << QString() << ":/icons/sig_4.png";
        QTest::newRow("rsrp -99 is sig_2") << rsrp("-990") << "signalQualityLabel" << QString()
                                           << QString() << ":/icons/sig_2.png";
        QTest::newRow("rsrp -99.1 is sig_1") << rsrp("-991") << "signalQualityLabel" << QString()
                                             << QString() << ":/icons/sig_1.png";
        QTest::newRow("rsrp unreadable is sig_1")
            << rsrp("") << "signalQualityLabel" << QString() << QString() << ":/icons/sig_1.png";
        QTest::newRow("rsrp text") << rsrp("-935") << "RsrpLabel"
                                   << "-93.5" << QString() << QString();
        // Text that is not a number is shown as received.
        QTest::newRow("rsrp unreadable text") << rsrp("n/a") << "RsrpLabel"
                                              << "n/a" << QString() << QString();
        QTest::newRow("rsrq text")
            << Patch([](SettingsImage& s) { setText(s.rsrq, "-105"); }) << "RsrqLabel"
            << "-10.5" << QString() << QString();
        // SNR text is shown without scaling.
        QTest::newRow("snr as received")
            << Patch([](SettingsImage& s) { setText(s.snr, "12"); }) << "SnrLabel"
            << "12" << QString() << QString();

        auto sq = [](uint8_t value) {
            return Patch([value](SettingsImage& s) { s.signalQuality = value; });
        };
        // 31 is shown as the number, while 32 and 99 both read Not available.
        QTest::newRow("sq 31") << sq(31) << "SqLabel"
                               << "31" << QString() << QString();
        QTest::newRow("sq 32") << sq(32) << "SqLabel"
                               << "Not available" << QString() << QString();
        QTest::newRow("sq 99") << sq(99) << "SqLabel"
                               << "Not available" << QString() << QString();

        // Device time is formatted in UTC: epoch 0 reads 00:00:00, although the process zone would
        // give 09.
        QTest::newRow("device time 0 in UTC")
            << Patch([](SettingsImage& s) { s.deviceTime = 0; }) << "DeviceTimeLabel"
            << "01.01.1970 00:00:00" << QString() << QString();
        // 90000 s is 25 hours; the label wraps at 24 and shows 01:00:00.
        QTest::newRow("connection time wraps")
            << Patch([](SettingsImage& s) { s.connectionTime = 90000; }) << "ConnectionTimeLabel"
            << "01:00:00" << QString() << QString();

        // -2000 marks a missing sensor, shown as an em dash and a space, while -1999 is still a
        // reading in tenths.
        QTest::newRow("1-wire no sensor")
            << Patch([](SettingsImage& s) { s.oneWireTemperatures[0] = -2000; }) << "Temperature1"
            << QString::fromUtf8("\u2014 ") << QString() << QString();
        QTest::newRow("1-wire -199.9")
            << Patch([](SettingsImage& s) { s.oneWireTemperatures[1] = -1999; }) << "Temperature2"
            << "-199.9" << QString() << QString();
        // An order entry of 10 points past the ten readings and is shown as a dash.
        QTest::newRow("1-wire order 10")
            << Patch([](SettingsImage& s) { s.oneWireOrder[2] = 10; }) << "Temperature3"
            << QString::fromUtf8("\u2014 ") << QString() << QString();
        // Slot 1 shows the reading its order entry names: order 9 selects oneWireTemperatures[9],
        // and 235 tenths reads 23.5.
        QTest::newRow("1-wire follows order") << Patch([](SettingsImage& s) {
            s.oneWireOrder[0] = 9;
            s.oneWireTemperatures[9] = 235;
        }) << "Temperature1"
                                              << "23.5" << QString() << QString();
        // With the order left by applySettingDefaults, slot 10 shows reading 9; 210 keeps one
        // decimal as 21.0.
        QTest::newRow("1-wire whole degrees keep a decimal")
            << Patch([](SettingsImage& s) { s.oneWireTemperatures[9] = 210; }) << "Temperature10"
            << "21.0" << QString() << QString();

        // Insulation arrives in tenths: 49 shows 4.9, which is under the 6 kOhm step and gets a
        // yellow soaking badge, while 60 reaches rank 5.
        auto insulationA = [](uint16_t value) {
            return Patch([value](SettingsImage& s) { s.insulationA = value; });
        };
        // 65535 is shown as over the largest value, >6553.5, with rank 1 and a green badge.
        QTest::newRow("insulation FFFF value") << insulationA(65535) << "Input1ResistLabel"
                                               << ">6553.5" << QString() << QString();
        QTest::newRow("insulation FFFF badge") << insulationA(65535) << "ra1Label"
                                               << "norm 1" << kGreen << QString();
        QTest::newRow("insulation 4.9 value") << insulationA(49) << "Input1ResistLabel"
                                              << "4.9" << QString() << QString();
        QTest::newRow("insulation 4.9 soaking") << insulationA(49) << "ra1Label"
                                                << "soaking" << kYellow << QString();
        QTest::newRow("insulation 6 kOhm") << insulationA(60) << "ra1Label"
                                           << "norm 5" << kGreen << QString();
        // 65534 means not measured: a dash and a red badge.
        QTest::newRow("insulation FFFE value") << insulationA(65534) << "Input1ResistLabel"
                                               << "-" << QString() << QString();
        QTest::newRow("insulation FFFE badge") << insulationA(65534) << "ra1Label"
                                               << "not measured" << kRed << QString();
        // Channel B follows the same steps: 2000 is 200.0 kOhm, inside the 101 to 500 kOhm band of
        // rank 3.
        QTest::newRow("insulation B")
            << Patch([](SettingsImage& s) { s.insulationB = 2000; }) << "rb1Label"
            << "norm 3" << kGreen << QString();

        // Signal-wire values are whole numbers: 200 is still fine and 201 already open, 254 means
        // not measured, and 255 is shown as >255 with an open-circuit badge.
        auto wireA = [](uint8_t value) {
            return Patch([value](SettingsImage& s) { s.signalWireA = value; });
        };
        QTest::newRow("wire 200 value") << wireA(200) << "Input2ResistLabel"
                                        << "200" << QString() << QString();
        QTest::newRow("wire 200 fine") << wireA(200) << "ra2Label"
                                       << "fine" << kGreen << QString();
        QTest::newRow("wire 201 open") << wireA(201) << "ra2Label"
                                       << "open circuit" << kRed << QString();
        QTest::newRow("wire 254 value") << wireA(254) << "Input2ResistLabel"
                                        << "-" << QString() << QString();
        QTest::newRow("wire 254 badge") << wireA(254) << "ra2Label"
                                        << "not measured" << kRed << QString();
        QTest::newRow("wire 255 value") << wireA(255) << "Input2ResistLabel"
                                        << ">255" << QString() << QString();
        QTest::newRow("wire 255 badge") << wireA(255) << "ra2Label"
                                        << "open circuit" << kRed << QString();
        QTest::newRow("wire B") << Patch([](SettingsImage& s) { s.signalWireB = 7; }) << "rb2Label"
                                << "fine" << kGreen << QString();

        // The rows expect 40000 pulses to read 1.0000 with diameter code 0 (15 mm), 2.0000 with
        // code 1 (20 mm), and 0.0000 with an unknown code.
        auto meter = [](uint64_t count, uint8_t code) {
            return Patch([count, code](SettingsImage& s) {
                s.meterPulseCount = count;
                s.meterDiameterCode = code;
            });
        };
        QTest::newRow("meter 15 mm") << meter(40000, 0) << "readingsLabel"
                                     << "1.0000" << QString() << QString();
        QTest::newRow("meter 15 mm diameter") << meter(40000, 0) << "diameterLabel"
                                              << "15" << QString() << QString();
        QTest::newRow("meter 20 mm") << meter(40000, 1) << "readingsLabel"
                                     << "2.0000" << QString() << QString();
        QTest::newRow("meter 20 mm diameter") << meter(40000, 1) << "diameterLabel"
                                              << "20" << QString() << QString();
        QTest::newRow("meter unknown code") << meter(40000, 2) << "readingsLabel"
                                            << "0.0000" << QString() << QString();
        // 40003 gives 1.000075, which is cut to 1.0000 rather than rounded to 1.0001.
        QTest::newRow("meter truncates") << meter(40003, 0) << "readingsLabel"
                                         << "1.0000" << QString() << QString();

        // The connection state sets both a text and a picture: states 0 and 2 are red, 3 orange
        // and 4 green.
        auto network = [](uint8_t state) {
            return Patch([state](SettingsImage& s) { s.connectionState = state; });
        };
        const QString text = QStringLiteral("connectionStateTxt");
        const QString picture = QStringLiteral("connectionStateImg");
        QTest::newRow("network unknown")
            << network(0) << picture << QString() << QString() << "://icons/credstate.png";
        QTest::newRow("network searching")
            << network(3) << text << "Searching..." << QString() << QString();
        QTest::newRow("network searching picture")
            << network(3) << picture << QString() << QString() << "://icons/corangestate.png";
        QTest::newRow("network cat-m1")
            << network(4) << text << "Registered (LTE Cat.M1)" << QString() << QString();
        QTest::newRow("network cat-m1 picture")
            << network(4) << picture << QString() << QString() << "://icons/cgreenstate.png";
        QTest::newRow("network nb1")
            << network(5) << text << "Registered (LTE Cat.NB1)" << QString() << QString();
        QTest::newRow("network gsm")
            << network(6) << text << "Registered (GSM)" << QString() << QString();
        QTest::newRow("network denied")
            << network(2) << text << "Registration denied" << QString() << QString();
        QTest::newRow("network denied picture")
            << network(2) << picture << QString() << QString() << "://icons/credstate.png";
        QTest::newRow("network 7 keeps the text")
            << network(7) << text << "Sleep mode" << QString() << QString();
        QTest::newRow("network 7 keeps the picture")
            << network(7) << picture << QString() << QString() << "://icons/cgreystate.png";

        auto output = [](uint8_t state) {
            return Patch([state](SettingsImage& s) { s.output8V = state; });
        };
        QTest::newRow("8 V enabled") << output(1) << "output8VLabel"
                                     << "enabled" << QString() << QString();
        QTest::newRow("8 V 2 keeps the text") << output(2) << "output8VLabel"
                                              << "disabled" << QString() << QString();

        // Each readDataN entry shows param1054[N] as 0x followed by four upper-case hex digits.
        QTest::newRow("modbus read data")
            << Patch([](SettingsImage& s) { s.param1054[3] = 0xAB; }) << "readData3"
            << "0x00AB" << QString() << QString();
        QTest::newRow("modbus read data upper case")
            << Patch([](SettingsImage& s) { s.param1054[9] = 0xBEEF; }) << "readData9"
            << "0xBEEF" << QString() << QString();

        // Work mode 2 reads active, and 4 reads unknown.
        QTest::newRow("work mode active")
            << Patch([](SettingsImage& s) { s.meterWorkMode = 2; }) << "wmxDeviceMode"
            << "active" << QString() << QString();
        QTest::newRow("work mode unknown")
            << Patch([](SettingsImage& s) { s.meterWorkMode = 4; }) << "wmxDeviceMode"
            << "unknown" << QString() << QString();
        // A stored year of 5 plus 2020 gives 31.12.2025.
        QTest::newRow("inspection date") << Patch([](SettingsImage& s) {
            s.meterInspectionDate[0] = 5;
            s.meterInspectionDate[1] = 12;
            s.meterInspectionDate[2] = 31;
        }) << "wmxVerifDate"
                                         << "31.12.2025" << QString() << QString();
        // Operating time is in tenths, so 12345 reads 1234.5.
        QTest::newRow("operating time")
            << Patch([](SettingsImage& s) { s.modemOperatingTime = 12345; }) << "wmxOperTime"
            << "1234.5" << QString() << QString();

        // The UID is printed byte by byte in stored order, two upper-case hex digits per byte.
        QTest::newRow("uid in stored order") << Patch([](SettingsImage& s) {
            const uint8_t uid[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
            std::memcpy(s.deviceUid, uid, 8);
        }) << "uidLabel"
                                             << "0123456789ABCDEF" << QString() << QString();
        // An IMSI that fills all 16 bytes with no terminator shows all 16 characters and nothing
        // past the field.
        QTest::newRow("text filling its field")
            << Patch([](SettingsImage& s) { std::memset(s.imsi, '7', sizeof s.imsi); })
            << "ImsiSimLabel" << QString(16, QLatin1Char('7')) << QString() << QString();
        // The patch changes nothing; the label is expected to copy the selector's current text.
        QTest::newRow("model from the selector") << Patch([](SettingsImage&) {}) << "DevModelLabel"
                                                 << "Tarn RX-B" << QString() << QString();
        // 3300 reads 3.30, with two decimals.
        QTest::newRow("adc volts") << Patch([](SettingsImage& s) { s.adc1 = 3300; }) << "rxbAdc"
                                   << "3.30" << QString() << QString();
        // 1234 reads 12.34.
        QTest::newRow("current loop")
            << Patch([](SettingsImage& s) { s.currentLoop = 1234; }) << "CurrentLoopLabel"
            << "12.34" << QString() << QString();
        // The signed board temperature is shown as a whole number.
        QTest::newRow("negative temperature")
            << Patch([](SettingsImage& s) { s.temperature = -5; }) << "TemperatureLabel"
            << "-5" << QString() << QString();
        // A count above the signed 32-bit range is printed as unsigned.
        QTest::newRow("pulse input 6")
            << Patch([](SettingsImage& s) { s.pulseCount6 = 4000000000u; }) << "Input6PulseCntLabel"
            << "4000000000" << QString() << QString();
        // powerVoltage shows batteryVoltage as the raw number.
        QTest::newRow("power voltage")
            << Patch([](SettingsImage& s) { s.batteryVoltage = 3600; }) << "powerVoltage"
            << "3600" << QString() << QString();
    }

    void panelShows()
    {
        QFETCH(Patch, patch);
        QFETCH(QString, widget);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(QString, icon);

        // The first update shows init's values, so rows named "keeps" check that the patched value
        // leaves that first result in place.
        panel->UpdateStateWidgets();
        // The patch edits the global settingsImage directly.
        patch(settingsImage);
        panel->UpdateStateWidgets();

        QCOMPARE(form->text(widget), text);
        // An empty style or icon means that part is not checked.
        if (!style.isEmpty())
            QCOMPARE(form->findChild<QWidget*>(widget)->styleSheet(), style);
        // Pictures are checked through the iconPath property rather than the pixmap.
        if (!icon.isEmpty())
            QCOMPARE(form->findChild<QWidget*>(widget)->property("iconPath").toString(), icon);
    }

    // r is in ohms, as the row names read it: below 6000 gives rank 0, and ranks 5, 4, 3, 2 and 1
    // begin at 6000, 51000, 101000, 501000 and 1001000, each band ending at the value ending in
    // 999 just below the next.
    void resistanceRanging_data()
    {
        QTest::addColumn<uint>("r");
        QTest::addColumn<int>("rank");
        QTest::newRow("0") << 0u << 0;
        QTest::newRow("5 kOhm") << 5999u << 0;
        QTest::newRow("6 kOhm") << 6000u << 5;
        QTest::newRow("50 kOhm") << 50999u << 5;
        QTest::newRow("51 kOhm") << 51000u << 4;
        QTest::newRow("100 kOhm") << 100999u << 4;
        QTest::newRow("101 kOhm") << 101000u << 3;
        QTest::newRow("500 kOhm") << 500999u << 3;
        QTest::newRow("501 kOhm") << 501000u << 2;
        QTest::newRow("1000 kOhm") << 1000999u << 2;
        QTest::newRow("1001 kOhm") << 1001000u << 1;
        // 65535 tenths of a kOhm, the insulation maximum, is 6553500 ohms and is still rank 1.
        QTest::newRow("FFFF") << 6553500u << 1;
    }

    void resistanceRanging()
    {
        QFETCH(uint, r);
        QFETCH(int, rank);
        QCOMPARE(StateFormatter::resistanceRanging(r), rank);
    }

    // A correction is expected only while connected and when the clock is more than 15000 s off in
    // either direction; exactly 15000 behind is left alone.
    void clockCorrectionDecision_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("corrects");
        QTest::newRow("15000 behind") << qint64(-15000) << true << false;
        QTest::newRow("15001 behind") << qint64(-15001) << true << true;
        QTest::newRow("15001 ahead") << qint64(15001) << true << true;
        QTest::newRow("15001 behind, disconnected") << qint64(-15001) << false << false;
    }

    void clockCorrectionDecision()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, connected);
        QFETCH(bool, corrects);
        const qint64 now = 1700000000;
        // The device time is passed as uint32_t, the type stored in settingsImage.deviceTime.
        QCOMPARE(StateFormatter::needsClockCorrection(uint32_t(now + offset), now, connected),
                 corrects);
    }

    void clockCorrectionRequest_data() { clockCorrectionDecision_data(); }

    // Same rows, run through the panel: when a correction is due, UpdateStateWidgets is expected
    // to queue exactly one set-parameter write.
    void clockCorrectionRequest()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, connected);
        QFETCH(bool, corrects);
        const qint64 now = 1700000000;
        if (connected)
            connectExchanger(*exchanger, RXB);
        // The panel's clock must agree with now for each row's offset to mean what the row says.
        panel->setClock([now] { return now; });
        settingsImage.deviceTime = uint32_t(now + offset);

        panel->UpdateStateWidgets();

        const QList<QPair<int, int>> expected =
            corrects ? QList<QPair<int, int>>{{1008, KindSetParam}} : QList<QPair<int, int>>{};
        QCOMPARE(queued(*exchanger), expected);
        // The label shows the device's own clock, read before the correction.
        QCOMPARE(form->text(QStringLiteral("DeviceTimeLabel")),
                 StateFormatter::deviceTimeText(uint32_t(now + offset)));
    }

    // RX-C, its variants and RX-E are expected to emit extendedModbusValuesChanged on an update,
    // while RX-A and WQ are not.
    void extendedModbusRefresh_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("RX-C") << int(RXC) << true;
        QTest::newRow("RX-C GSM") << int(RXC_GSM) << true;
        QTest::newRow("RX-C r2") << int(RXC_R2) << true;
        QTest::newRow("RX-E") << int(RXE) << true;
        QTest::newRow("RX-A") << int(RXA) << false;
        QTest::newRow("WQ") << int(WQ) << false;
    }

    void extendedModbusRefresh()
    {
        QFETCH(int, model);
        QFETCH(bool, refreshes);
        currentDeviceType = uint8_t(model);
        QSignalSpy modbus(panel, &StatePanel::extendedModbusValuesChanged);
        QSignalSpy oneWire(panel, &StatePanel::oneWireValuesChanged);
        panel->UpdateStateWidgets();
        QCOMPARE(modbus.count(), refreshes ? 1 : 0);
        // oneWireValuesChanged is expected once per update for every model listed.
        QCOMPARE(oneWire.count(), 1);
    }

    // With no labels to find, the update must run without creating any widget on the empty parent,
    // even for connection state 4, which sets a text and a picture on a full form.
    void formWithoutLabels()
    {
        QWidget empty;
        StatePanel bare(&empty, exchanger);
        settingsImage.connectionState = 4;
        bare.UpdateStateWidgets();
        QVERIFY(empty.findChildren<QWidget*>().isEmpty());
    }
};

// QTEST_MAIN generates main() for this class, and the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestStatePanel)
#include "tst_statepanel.moc"
