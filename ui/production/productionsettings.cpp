/*
 * Loads and saves the production page's kept values through one table that pairs each settings.cfg
 * key with a getter and a setter, so read and write walk the same keys in the same order, and an
 * entry added to the table is both loaded and saved. Reading starts from a default-constructed
 * ProductionSettings and overwrites only the fields whose key the saver holds. The numeric printer
 * values are clamped to fixed ranges as they are read, so a hand-edited file cannot push them out
 * of range.
 */
#include "productionsettings.h"

#include "settingssaver.h"

#include <QVariant>

namespace {

// One row per kept value: its key in settings.cfg and where it lives.
struct Key
{
    const char* name;
    QVariant (*get)(const ProductionSettings& s);
    void (*set)(ProductionSettings& s, const QVariant& value);
};

// Each getter wraps one field in a QVariant, and each setter converts it back with the matching
// to*() call. A stored value of the wrong type therefore becomes that conversion's default (false,
// empty or 0), and a clamped field then takes its bound: a non-numeric labelDpi reads as 0 and is
// raised to 72.
const Key kKeys[] = {
    {"productionPage", [](const ProductionSettings& s) { return QVariant(s.pageShown); },
     [](ProductionSettings& s, const QVariant& v) { s.pageShown = v.toBool(); }},
    {"productionStation", [](const ProductionSettings& s) { return QVariant(s.station); },
     [](ProductionSettings& s, const QVariant& v) { s.station = v.toString(); }},
    {"productionOperator", [](const ProductionSettings& s) { return QVariant(s.operatorName); },
     [](ProductionSettings& s, const QVariant& v) { s.operatorName = v.toString(); }},
    {"productionTestProfile", [](const ProductionSettings& s) { return QVariant(s.testProfile); },
     [](ProductionSettings& s, const QVariant& v) { s.testProfile = v.toString(); }},
    {"productionSettingsProfile",
     [](const ProductionSettings& s) { return QVariant(s.settingsProfile); },
     [](ProductionSettings& s, const QVariant& v) { s.settingsProfile = v.toString(); }},
    {"labelPrinter", [](const ProductionSettings& s) { return QVariant(s.printer.printer); },
     [](ProductionSettings& s, const QVariant& v) { s.printer.printer = v.toString(); }},
    {"labelTemplate", [](const ProductionSettings& s) { return QVariant(s.printer.templatePath); },
     [](ProductionSettings& s, const QVariant& v) { s.printer.templatePath = v.toString(); }},
    {"labelDpi", [](const ProductionSettings& s) { return QVariant(s.printer.dpi); },
     [](ProductionSettings& s, const QVariant& v) { s.printer.dpi = qBound(72, v.toInt(), 2400); }},
    {"labelMarginLeft", [](const ProductionSettings& s) { return QVariant(s.printer.marginLeft); },
     [](ProductionSettings& s, const QVariant& v) {
         // Margins stay within 0 to 50, so a stored 75.5 reads as 50.0 and a stored -3 reads as
         // 0.0.
         s.printer.marginLeft = qBound(0.0, v.toDouble(), 50.0);
     }},
    {"labelMarginTop", [](const ProductionSettings& s) { return QVariant(s.printer.marginTop); },
     [](ProductionSettings& s, const QVariant& v) {
         s.printer.marginTop = qBound(0.0, v.toDouble(), 50.0);
     }},
    {"labelCopies", [](const ProductionSettings& s) { return QVariant(s.printer.copies); },
     [](ProductionSettings& s, const QVariant& v) {
         // At least one copy and at most 100, so a stored 0 reads as 1.
         s.printer.copies = qBound(1, v.toInt(), 100);
     }},
    {"labelPrintWhenPassed",
     [](const ProductionSettings& s) { return QVariant(s.printer.printWhenPassed); },
     [](ProductionSettings& s, const QVariant& v) { s.printer.printWhenPassed = v.toBool(); }},
};

} // namespace

ProductionSettings ProductionSettings::read(const SettingsSaver& saver)
{
    ProductionSettings settings;
    for (const Key& key : kKeys) {
        QVariant value;
        // A key the saver does not hold leaves its field at the struct's default, so a
        // settings.cfg without labelCopies still yields a usable count.
        if (saver.getValue(QLatin1String(key.name), value))
            key.set(settings, value);
    }
    return settings;
}

void ProductionSettings::write(SettingsSaver& saver) const
{
    // Every key is written, including those still at their defaults; nothing is clamped on the way
    // out.
    for (const Key& key : kKeys)
        saver.setValue(QLatin1String(key.name), key.get(*this));
}
