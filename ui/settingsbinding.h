#pragma once

#include "settingcontrol.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;
struct SettingsImage;

// Copies the settings image into the editors of the Settings, ModBus and 1-Wire pages and the
// user's edits back. One table says which widget holds which setting and how the value is
// converted; it is kept in the order the editors are loaded.
//
// A setting changes only when the user edits it: each editor control stores its own part of its
// setting when its value changes by the user's hand (or as the consequence of one, like a switch
// another switch turns off), never on a load, a relayout or a display refresh. A control that
// cannot show the value it was loaded with (out of its range, no list entry, text too long)
// keeps that value until the user edits it, and is marked so. Controls whose value differs from
// what the device holds are marked as changed.
class SettingsBinding : public QObject
{
    Q_OBJECT

public:
    enum class Conversion
    {
        Number,        // selector item data, spin box value or check state <-> the whole field
        Bits,          // the same <-> the bits of `arg` (a mask) in byte 0
        CheckedIsOne,  // check box <-> 1 / 0; loads checked only for exactly 1
        Text,          // line edit <-> zero-terminated UTF-8 text of the field width
        PortText,      // spin box <-> port number as ASCII decimal text
        Hundredths,    // double spin box <-> hundredths (mA x 100, half away from zero)
        Multiple,      // spin box <-> field x `arg` (minutes in 5-minute steps)
        Dns,           // dotted IPv4 line edit <-> 4 bytes from byte `arg`
        DecimalText,   // line edit <-> byte as decimal text, normalised before storing
        SwitchedValue, // check box `partner` + spin box <-> number, 0 while unchecked
        PollEntry,     // simple Modbus row <-> function and address of entry `arg` of setting
                       // `modbusPolls`
        Editor,        // a self-contained editor registered with addEditor()
    };

    // Which models load and store a row.
    enum class Scope
    {
        Always,
        SettingsPageModbus, // loaded for every model, stored when the ModBus page is not used
        ModbusPage,         // loaded and stored only for the models with the ModBus page
        WarmUp,             // loaded for every model, stored by all but RX-D
        WarmUpRxd,          // loaded for every model, stored by RX-D
    };

    struct Row
    {
        const char* name; // widget object name, or editor name for Conversion::Editor
        uint16_t id;      // setting ID (0 for editors that cover several)
        Conversion conversion;
        int arg = 0;
        Scope scope = Scope::Always;
        const char* partner = nullptr; // the switch of a SwitchedValue row
    };

    explicit SettingsBinding(QObject* parent = nullptr);

    // The table, in load order.
    static const QVector<Row>& rows();
    static bool loads(Scope scope, uint8_t model);
    static bool stores(Scope scope, uint8_t model);

    // Finds the table's widgets under `root` and binds their controls; returns the names that
    // are missing.
    QStringList attach(QWidget* root);
    // A self-contained editor: `load` shows its settings, `controls` are what the user edits.
    void addEditor(const QString& name, std::function<void()> load,
                   const QList<SettingControl>& controls = {});

    // image -> widgets; afterwards every control that cannot show its value keeps it.
    void load(uint8_t model);
    // widgets -> image, for every control that shows its setting: a value a control keeps is
    // not overwritten.
    void store(uint8_t model);

    // Asked at each change of a control: false while the window refills lists and ranges (a
    // relayout), when changes are no edits.
    void setEditsAllowed(std::function<bool()> allowed) { editsAllowed = std::move(allowed); }

    // What the device holds, for the changed marks; nullptr: nothing read, no marks.
    void setDeviceSettings(const SettingsImage* device);
    void refreshMarks();

    // The controls that edit a setting, in table order.
    QList<QWidget*> controlsOf(uint16_t id) const;
    // True while `widget` keeps a value it cannot show.
    bool keepsStoredValue(const QWidget* widget) const;

signals:
    // The user changed a setting; the image holds the new value.
    void edited();

private:
    struct Bound
    {
        SettingControl control;
        Scope scope;
        bool keeping = false;
    };

    void bind(const SettingControl& control, Scope scope);
    void controlChanged(int index);
    int indexOf(const QWidget* widget) const;
    bool storedFor(const Bound& bound) const;
    void checkShown();
    void markBound(const Bound& bound);
    QString keptReason(const Bound& bound) const;
    SettingControl controlFor(const Row& row, QWidget* widget, const char* widgetName);
    void loadRow(const Row& row, QWidget* widget);
    void storeRow(const Row& row, QWidget* widget);
    QWidget* widget(const char* name) const;

    struct EditorHooks
    {
        std::function<void()> load;
    };

    QHash<QString, QPointer<QWidget>> widgets;
    QHash<QString, EditorHooks> editors;
    QList<Bound> bound;
    uint8_t model = 0;
    std::function<bool()> editsAllowed;
    bool busy = false; // loading or storing: the changes that follow are the binding's own
    const SettingsImage* device = nullptr;
};
