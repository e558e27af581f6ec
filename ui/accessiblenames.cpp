/*
 * Gives the window's inputs the names that assistive technology reads. linkLabels first makes
 * labels the buddies of their inputs, found by the "Caption" suffix rule and then through a fixed
 * table. apply then works from those buddies: it copies a label's text to an input that sits in a
 * different parent widget, and it sets translated names on the inputs in kNames. Run linkLabels
 * before apply, because apply only sees the buddies that are already set.
 */
#include "accessiblenames.h"

#include "mainwindowtr.h"

#include <QLabel>
#include <QWidget>

namespace {

const QLatin1String kCaptionSuffix("Caption");

// A label's object name and the object name of the input it should name.
struct LabelPair
{
    const char* label;
    const char* input;
};

// Labels of the form that predate its naming rule.
const LabelPair kLabels[] = {
    {"label_21", "extModbusSlaveId"},         {"label_72", "modbusWarmUp"},
    {"oneWirePollingLabel", "oneWirePeriod"}, {"topicNameLabel", "MQTTTopicName"},
    {"clientNameLabel", "MQTTClientName"},    {"label_80", "bolidAddress"},
    {"label_81", "bolidPollingPeriod"},       {"label_82", "bolidAlarmLevel"},
    {"languageCaption", "AppLanguage"},       {"deviceModelCaption", "DeviceModel"},
};

// An input's object name and its untranslated name in the MainWindow context.
struct OwnName
{
    const char* input;
    const char* name;
};

// Inputs with no label of their own.
const OwnName kNames[] = {
    {"passVision", QT_TRANSLATE_NOOP("MainWindow", "Show or hide the MQTT password")},
    {"passVision_2",
     QT_TRANSLATE_NOOP("MainWindow", "Show or hide the password of the settings server")},
    {"keldaPassVision", QT_TRANSLATE_NOOP("MainWindow", "Show or hide the access password")},
    {"pswdLineEdit", QT_TRANSLATE_NOOP("MainWindow", "Access password")},
    {"deviceCom", QT_TRANSLATE_NOOP("MainWindow", "Port of the water meter")},
    {"rThresholdA", QT_TRANSLATE_NOOP("MainWindow", "Insulation threshold A, kOhm")},
    {"rThresholdB", QT_TRANSLATE_NOOP("MainWindow", "Insulation threshold B, kOhm")},
    {"sesTimeoutSpinBox", QT_TRANSLATE_NOOP("MainWindow", "Channel timeout, min")},
    {"awCheckBox", QT_TRANSLATE_NOOP("MainWindow", "Wire break alarm, channel A")},
    {"bwCheckBox", QT_TRANSLATE_NOOP("MainWindow", "Wire break alarm, channel B")},
    {"aiCheckBox", QT_TRANSLATE_NOOP("MainWindow", "Wet insulation alarm, channel A")},
    {"biCheckBox", QT_TRANSLATE_NOOP("MainWindow", "Wet insulation alarm, channel B")},
    {"DeviceOutput", QT_TRANSLATE_NOOP("MainWindow", "Device output")},
    {"DeviceOutput2", QT_TRANSLATE_NOOP("MainWindow", "Device output")},
    {"DeviceOutput2_2", QT_TRANSLATE_NOOP("MainWindow", "Device output")},
};

void link(QWidget* root, QLabel* label, const QString& inputName)
{
    // An existing buddy is kept. The suffix rule runs before the table, so when a label matches
    // both, the link made by the suffix rule stays.
    if (label->buddy())
        return;
    // If no input has that name, the label is left without a buddy.
    if (auto* input = root->findChild<QWidget*>(inputName))
        label->setBuddy(input);
}

} // namespace

namespace AccessibleNames {

void linkLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // "deviceModelCaption" loses its seven-character suffix and looks for "deviceModel". If no
        // widget has exactly that name, the table entry that points it at "DeviceModel" links it
        // instead.
        if (name.endsWith(kCaptionSuffix))
            link(root, label, name.chopped(kCaptionSuffix.size()));
    }
    for (const LabelPair& pair : kLabels) {
        if (auto* label = root->findChild<QLabel*>(QLatin1String(pair.label)))
            link(root, label, QLatin1String(pair.input));
    }
}

void apply(QWidget* root)
{
    // A label and an input in different widgets (the input sits in a row with a button) are not
    // found by assistive technology: the input takes the label's text as its name.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        QWidget* input = label->buddy();
        // An input in the same parent as its label is left alone and is named through the buddy.
        // The text copied here is the label's text when apply runs, so a language switch needs
        // another call.
        if (input && input->parentWidget() != label->parentWidget())
            input->setAccessibleName(label->text());
    }
    // The texts were only marked with QT_TRANSLATE_NOOP, so they are translated here in the
    // current language; the three DeviceOutput inputs share one name.
    for (const OwnName& own : kNames) {
        if (auto* input = root->findChild<QWidget*>(QLatin1String(own.input)))
            input->setAccessibleName(MainWindowTr::tr(own.name));
    }
}

} // namespace AccessibleNames
