// The dependent enabling of the settings pages as one table: a model, the user's (or a load's)
// actions in order, and the enabled and checked states they must leave.
//
// Actions:  "widget=value" (switch 1/0, selector item data, spin box value), "click:widget",
//           "load:ID=hex;ID=hex" (leading bytes of settings, then the image is loaded).
// Expected: "+widget" enabled, "-widget" disabled, "widget:checked", "widget:unchecked",
//           "widget:value=N", "widget:text=T", "widget:echo=normal|password".
#include "windowfixture.h"

#include "devicetypes.h"
#include "mainwindow.h"
#include "settingsimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <cstring>

// Runs the binding rules as a data-driven Qt test. rules_data builds one row per case; rules gives
// each row a fresh WindowFixture, selects the model, confirms the selection took, replays the
// actions through act, then evaluates every expectation through check. check returns an empty
// string when an expectation holds and the expectation text otherwise, so rules gathers all
// mismatches of a row and reports them together instead of stopping at the first. Actions go
// through the widgets' ordinary setters, so any reactions tied to their change signals fire as
// they would for user input.
class TestBindingRules : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();

private:
    void act(WindowFixture& fixture, const QString& action);
    static QString check(WindowFixture& fixture, const QString& expectation);
};

void TestBindingRules::rules_data()
{
    // The model is stored as an int so a device-type enumerator fits the column; rules casts it
    // back to uint8_t.
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");

    // These widgets are all expected enabled in collect-data mode and all disabled in transparent
    // mode on RX-C, so one list serves both rows.
    const QStringList modeWidgets = {"colPeriodWidget", "transmissionPeriodWidget",
                                     "timeZoneWidget",  "topicNameLabel",
                                     "clientNameLabel", "MQTTTopicName",
                                     "MQTTClientName",  "authGroup"};
    // Prefixes every name with the sign, e.g. all("-", {"a", "b"}) gives {"-a", "-b"}; rows then
    // append their extra expectations with QStringList's +.
    auto all = [](const QString& sign, const QStringList& names) {
        QStringList result;
        for (const QString& name : names)
            result += sign + name;
        return result;
    };
    // Expected to follow bolidEnable together: all enabled when it is on, all disabled after it is
    // turned off.
    const QStringList bolidWidgets = {"label_80",     "label_81",           "label_82",
                                      "bolidAddress", "bolidPollingPeriod", "bolidAlarmLevel"};
    // Expected to follow extModbusEnable together, as the Modbus on and off rows check.
    const QStringList modbusWidgets = {"modBusGroupBox", "modbusPollButton", "label_21",
                                       "extModbusSlaveId"};

    // Transparent-channel time-out.
    QTest::newRow("time-out on") << int(RXC) << QStringList{"sesTimeoutCheckBox=1"}
                                 << QStringList{"+sesTimeoutSpinBox", "sesTimeoutSpinBox:value=1"};
    // The switch is set on before off because a setter that leaves the state unchanged emits no
    // change signal; "text=" with nothing after it expects the disabled spin box to show an empty
    // text.
    QTest::newRow("time-out off") << int(RXC)
                                  << QStringList{"sesTimeoutCheckBox=1", "sesTimeoutCheckBox=0"}
                                  << QStringList{"-sesTimeoutSpinBox", "sesTimeoutSpinBox:text="};

    // Operation mode.
    QTest::newRow("transparent on RX-C")
        << int(RXC) << QStringList{"operationModeComboBox=1", "operationModeComboBox=2"}
        << all("-", modeWidgets) + QStringList{"-mqttQosSettings", "+sesTimeoutWidget"};
    // Setting item data 1 and then 2, or the reverse, forces a real index change whatever item the
    // selector starts on, so the mode reaction runs and the last value wins.
    QTest::newRow("collect data on RX-C")
        << int(RXC) << QStringList{"operationModeComboBox=2", "operationModeComboBox=1"}
        << all("+", modeWidgets) + QStringList{"+mqttQosSettings", "-sesTimeoutWidget"};
    // Only the widgets whose state differs by model are checked for the GSM and r2 variants.
    QTest::newRow("transparent on RX-C GSM")
        << int(RXC_GSM) << QStringList{"operationModeComboBox=1", "operationModeComboBox=2"}
        << QStringList{"-mqttQosSettings", "-authGroup", "+sesTimeoutWidget"};
    QTest::newRow("transparent on RX-C r2")
        << int(RXC_R2) << QStringList{"operationModeComboBox=1", "operationModeComboBox=2"}
        << QStringList{"-mqttQosSettings", "-MQTTTopicName"};
    // Unlike RX-C, RX-A is expected to keep the QoS settings enabled in transparent mode.
    QTest::newRow("transparent on RX-A keeps QoS")
        << int(RXA) << QStringList{"operationModeComboBox=1", "operationModeComboBox=2"}
        << QStringList{"+mqttQosSettings", "-authGroup", "+sesTimeoutWidget"};

    // Extended Modbus and the +8 V line.
    QTest::newRow("Modbus on") << int(RXC) << QStringList{"extModbusEnable=1"}
                               << all("+", modbusWidgets) +
                                      QStringList{"+modbusUse8V", "-modbusWarmUp", "-label_72"};
    // Using +8 V for the Modbus sensors both unchecks and disables the separate +8 V output
    // switch.
    QTest::newRow("Modbus on with +8 V")
        << int(RXC) << QStringList{"extModbusEnable=1", "modbusUse8V=1"}
        << QStringList{"+modbusWarmUp", "+label_72", "Activate8vCheckBox:unchecked",
                       "-Activate8vCheckBox"};
    // Turning Modbus off must also clear modbusUse8V, otherwise the output switch would stay
    // locked.
    QTest::newRow("Modbus off drops +8 V")
        << int(RXC) << QStringList{"extModbusEnable=1", "modbusUse8V=1", "extModbusEnable=0"}
        << all("-", modbusWidgets) + QStringList{"modbusUse8V:unchecked", "-modbusUse8V",
                                                 "-modbusWarmUp", "-label_72",
                                                 "+Activate8vCheckBox"};
    QTest::newRow("+8 V output takes the line")
        << int(RXC) << QStringList{"extModbusEnable=1", "Activate8vCheckBox=1"}
        << QStringList{"modbusUse8V:unchecked", "-modbusUse8V"};
    QTest::newRow("+8 V output off frees the line")
        << int(RXC)
        << QStringList{"extModbusEnable=1", "Activate8vCheckBox=1", "Activate8vCheckBox=0"}
        << QStringList{"+modbusUse8V", "+Activate8vCheckBox"};
    // Whichever +8 V user is switched on last takes the line from the other.
    QTest::newRow("+8 V for the sensors wins over the output")
        << int(RXC) << QStringList{"extModbusEnable=1", "Activate8vCheckBox=1", "modbusUse8V=1"}
        << QStringList{"Activate8vCheckBox:unchecked", "-Activate8vCheckBox", "+modbusUse8V",
                       "+modbusWarmUp"};
    // With Modbus off, releasing the output must not enable modbusUse8V.
    QTest::newRow("+8 V output off while Modbus is off")
        << int(RXC) << QStringList{"Activate8vCheckBox=1", "Activate8vCheckBox=0"}
        << QStringList{"-modbusUse8V", "+Activate8vCheckBox"};

    // Bolid and the remembered Modbus switch.
    QTest::newRow("Bolid takes Modbus off")
        << int(RXC) << QStringList{"extModbusEnable=1", "bolidEnable=1"}
        << all("+", bolidWidgets) +
               QStringList{"extModbusEnable:unchecked", "-extModbusEnable", "-modBusGroupBox"};
    // Bolid off restores the Modbus switch to the state it had before Bolid was turned on, here
    // checked.
    QTest::newRow("Bolid off gives Modbus back")
        << int(RXC) << QStringList{"extModbusEnable=1", "bolidEnable=1", "bolidEnable=0"}
        << all("-", bolidWidgets) +
               QStringList{"extModbusEnable:checked", "+extModbusEnable", "+modBusGroupBox"};
    // The remembered state is also restored when it was unchecked.
    QTest::newRow("Bolid remembers Modbus off")
        << int(RXC) << QStringList{"bolidEnable=1", "bolidEnable=0"}
        << QStringList{"extModbusEnable:unchecked", "+extModbusEnable"};
    // The loaded image replaces what was remembered from the user's earlier Bolid action.
    QTest::newRow("loaded Bolid off keeps the loaded Modbus")
        << int(RXC) << QStringList{"bolidEnable=1", "load:228=00;151=01"}
        << QStringList{"extModbusEnable:checked", "+extModbusEnable", "+modBusGroupBox"};
    QTest::newRow("loaded Bolid on takes Modbus off")
        << int(RXC) << QStringList{"load:228=01;151=00"}
        << QStringList{"extModbusEnable:unchecked", "-extModbusEnable", "+bolidAddress"};

    // Settings subscription, 1-Wire, resistance, current loop, IP protocol.
    QTest::newRow("settings topic on") << int(RXC) << QStringList{"settingsTopicEnable=1"}
                                       << QStringList{"+mqttSetAuthGroup", "+mqttSetWidget"};
    QTest::newRow("settings topic off")
        << int(RXC) << QStringList{"settingsTopicEnable=1", "settingsTopicEnable=0"}
        << QStringList{"-mqttSetAuthGroup", "-mqttSetWidget"};
    QTest::newRow("1-Wire on") << int(RXC) << QStringList{"ext1WireEnable=1"}
                               << QStringList{"+oneWireSettingsTable", "+oneWireControls"};
    QTest::newRow("1-Wire off") << int(RXC) << QStringList{"ext1WireEnable=1", "ext1WireEnable=0"}
                                << QStringList{"-oneWireSettingsTable", "-oneWireControls"};
    // On RX-E, 1-Wire and Modbus exclude each other; the RX-C row below checks that both stay on
    // together.
    QTest::newRow("RX-E: 1-Wire takes Modbus off")
        << int(RXE) << QStringList{"extModbusEnable=1", "ext1WireEnable=1"}
        << QStringList{"extModbusEnable:unchecked", "ext1WireEnable:checked", "-modBusGroupBox"};
    QTest::newRow("RX-E: Modbus takes 1-Wire off")
        << int(RXE) << QStringList{"ext1WireEnable=1", "extModbusEnable=1"}
        << QStringList{"ext1WireEnable:unchecked", "-oneWireControls", "+modBusGroupBox"};
    QTest::newRow("RX-C keeps Modbus and 1-Wire together")
        << int(RXC) << QStringList{"extModbusEnable=1", "ext1WireEnable=1"}
        << QStringList{"extModbusEnable:checked", "ext1WireEnable:checked"};
    // The only difference between these two rows is the four bytes loaded for ID 250; loads act on
    // the same image, so the second load overwrites the first.
    QTest::newRow("1-Wire polling with a threshold rule")
        << int(RXC) << QStringList{"load:250=00000002"}
        << QStringList{"+oneWirePeriod", "+oneWirePollingLabel"};
    QTest::newRow("1-Wire polling without rules")
        << int(RXC) << QStringList{"load:250=00000002", "load:250=00000000"}
        << QStringList{"-oneWirePeriod", "-oneWirePollingLabel"};
    QTest::newRow("resistance control on") << int(RXD) << QStringList{"enableResistanceControl=1"}
                                           << QStringList{"+rxdGuardSettings", "+warmUpSettings_2"};
    QTest::newRow("resistance control off")
        << int(RXD) << QStringList{"enableResistanceControl=1", "enableResistanceControl=0"}
        << QStringList{"-rxdGuardSettings", "-warmUpSettings_2"};
    QTest::newRow("current loop on")
        << int(RXB) << QStringList{"enableCLoop=1"}
        << QStringList{"+warmUpSettings", "+sendDataThreshold", "-groupBox_8"};
    QTest::newRow("current thresholds sent")
        << int(RXB) << QStringList{"enableCLoop=1", "sendDataThreshold=1"}
        << QStringList{"+groupBox_8"};
    // Turning the loop off disables the threshold switch but leaves it checked.
    QTest::newRow("current loop off")
        << int(RXB) << QStringList{"enableCLoop=1", "sendDataThreshold=1", "enableCLoop=0"}
        << QStringList{"-groupBox_8", "-sendDataThreshold", "-warmUpSettings",
                       "sendDataThreshold:checked"};
    // The single byte loaded for ID 79 is all that differs between these two rows.
    QTest::newRow("loaded threshold switch with the loop off")
        << int(RXB) << QStringList{"load:79=01"}
        << QStringList{"sendDataThreshold:checked", "-sendDataThreshold", "-groupBox_8"};
    QTest::newRow("loaded loop with thresholds")
        << int(RXB) << QStringList{"load:79=03"}
        << QStringList{"+sendDataThreshold", "+groupBox_8", "+warmUpSettings"};
    // The selector is matched by item data through findData, not by position.
    QTest::newRow("Non-IP") << int(RXA_R2) << QStringList{"IpProtocolBox=3"}
                            << QStringList{"-MQTT_GroupBox"};
    QTest::newRow("IPv6 after Non-IP")
        << int(RXB_R2) << QStringList{"IpProtocolBox=3", "IpProtocolBox=2"}
        << QStringList{"+MQTT_GroupBox"};

    // Password eyes.
    QTest::newRow("telemetry password shown")
        << int(RXA) << QStringList{"click:passVision"} << QStringList{"mqttPassword:echo=normal"};
    // Each click toggles the eye, so two clicks bring back password echo.
    QTest::newRow("telemetry password hidden again")
        << int(RXA) << QStringList{"click:passVision", "click:passVision"}
        << QStringList{"mqttPassword:echo=password"};
    // Each eye affects only its own field; the telemetry password stays hidden.
    QTest::newRow("settings password shown")
        << int(RXA) << QStringList{"settingsTopicEnable=1", "click:passVision_2"}
        << QStringList{"settingsMqttPassword:echo=normal", "mqttPassword:echo=password"};
}

void TestBindingRules::rules()
{
    QFETCH(int, model);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    // Each row starts from a new fixture, so no state carries over between rows.
    fixture.selectModel(uint8_t(model));
    // Fails the row before any action when the fixture did not select the requested model.
    QCOMPARE(int(currentDeviceType), model);
    for (const QString& action : actions)
        act(fixture, action);
    QStringList failures;
    for (const QString& expectation : expected) {
        const QString failure = check(fixture, expectation);
        if (!failure.isEmpty())
            failures += failure;
    }
    // Joins every mismatch with "; " so one failure message lists them all.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

// Accepts three action forms: "click:name", "load:ID=hex;ID=hex" and "name=value".
void TestBindingRules::act(WindowFixture& fixture, const QString& action)
{
    if (action.startsWith(QLatin1String("click:"))) {
        // "click:" is six characters, so the rest is the widget name.
        fixture.click(action.mid(6));
        return;
    }
    if (action.startsWith(QLatin1String("load:"))) {
        // "load:" is five characters; the rest holds ';'-separated "ID=hex" parts, each of which
        // must contain '='.
        for (const QString& part : action.mid(5).split(QLatin1Char(';'))) {
            const QStringList idAndBytes = part.split(QLatin1Char('='));
            const QByteArray bytes = QByteArray::fromHex(idAndBytes.at(1).toLatin1());
            // Maps the setting ID to its row, then copies exactly as many bytes as were decoded
            // into the start of that field, leaving its remaining bytes as they were.
            const int row = settingIndexOf(uint16_t(idAndBytes.at(0).toUInt()));
            std::memcpy(settingFieldAt(row), bytes.constData(), size_t(bytes.size()));
        }
        // Called once, after every part is written, so the widgets are refreshed from the whole
        // changed image.
        fixture.window()->ChangeFrontendSettings();
        return;
    }
    const QStringList nameAndValue = action.split(QLatin1Char('='));
    QWidget* w = fixture.find(nameAndValue.at(0));
    // A missing widget is reported with the action text.
    QVERIFY2(w, qPrintable(action));
    // A non-numeric value parses as 0, which unchecks a switch.
    const int value = nameAndValue.at(1).toInt();
    // For a selector, findData returns -1 when no item carries the value, and setCurrentIndex(-1)
    // then clears the selection; widget types not listed here are left untouched.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(combo->findData(value));
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(value);
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value != 0);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setChecked(value != 0);
}

QString TestBindingRules::check(WindowFixture& fixture, const QString& expectation)
{
    // A leading sign checks only the enabled state of the named widget.
    if (expectation.startsWith(QLatin1Char('+')) || expectation.startsWith(QLatin1Char('-'))) {
        const bool enabled = expectation.startsWith(QLatin1Char('+'));
        QWidget* w = fixture.find(expectation.mid(1));
        if (!w)
            return expectation + " (no such widget)";
        // An empty string means the expectation holds.
        return w->isEnabled() == enabled ? QString() : expectation;
    }
    // The name ends at the first ':'; the state is everything after it, including any further
    // colons.
    const QString name = expectation.section(QLatin1Char(':'), 0, 0);
    const QString state = expectation.section(QLatin1Char(':'), 1);
    QWidget* w = fixture.find(name);
    if (!w)
        return expectation + " (no such widget)";
    bool holds = false;
    if (state == QLatin1String("checked") || state == QLatin1String("unchecked")) {
        holds = qobject_cast<QCheckBox*>(w)->isChecked() == (state == QLatin1String("checked"));
    } else if (state.startsWith(QLatin1String("value="))) {
        holds = qobject_cast<QSpinBox*>(w)->value() == state.mid(6).toInt();
    } else if (state.startsWith(QLatin1String("text="))) {
        // For spin boxes the displayed text is compared, which is what an empty "text=" relies on;
        // other widgets are read as line edits.
        const auto* spin = qobject_cast<QAbstractSpinBox*>(w);
        holds = (spin ? spin->text() : qobject_cast<QLineEdit*>(w)->text()) == state.mid(5);
    } else if (state.startsWith(QLatin1String("echo="))) {
        // Any echo word other than "normal" is taken as password echo.
        const auto mode =
            state.mid(5) == QLatin1String("normal") ? QLineEdit::Normal : QLineEdit::Password;
        holds = qobject_cast<QLineEdit*>(w)->echoMode() == mode;
    }
    // An unrecognised state leaves holds false, so it is reported as a failure.
    return holds ? QString() : expectation;
}

// Generates main for this test; the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestBindingRules)
#include "tst_binding_rules.moc"
