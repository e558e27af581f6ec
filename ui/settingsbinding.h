#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;

// Copies the settings image into the editors of the Settings, ModBus and 1-Wire pages and back.
// One table says which widget holds which setting and how the value is converted; it is kept in
// the order the editors are loaded, and storing walks the same table.
class SettingsBinding
{
    Q_DECLARE_TR_FUNCTIONS(SettingsBinding)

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
        ClearField,    // storing zeroes the field before the rows after it set their bits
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

    // The table, in load order.
    static const QVector<Row>& rows();
    static bool loads(Scope scope, uint8_t model);
    static bool stores(Scope scope, uint8_t model);

    // Finds the table's widgets under `root`; returns the names that are missing.
    QStringList attach(QWidget* root);
    void addEditor(const QString& name, std::function<void()> load, std::function<void()> store);

    void load(uint8_t model);  // image -> widgets
    void store(uint8_t model); // widgets -> image

private:
    void loadRow(const Row& row, QWidget* widget);
    void storeRow(const Row& row, QWidget* widget);
    QWidget* widget(const char* name) const;
    void markOverlongText(QLineEdit* edit, int fieldWidth);

    struct EditorHooks
    {
        std::function<void()> load;
        std::function<void()> store;
    };

    QHash<QString, QPointer<QWidget>> widgets;
    QHash<QString, EditorHooks> editors;
};
