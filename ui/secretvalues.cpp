/*
 * Gathers the strings to mask: each secret setting's field in the settings table, the file
 * server's default password, and the text of any line edit that is in a non-normal echo mode or
 * carries the secret property. markSecretInputs sets that property beforehand, so an entry still
 * counts after its echo mode is switched to Normal.
 */
#include "secretvalues.h"

#include "fileservercredentials.h"
#include "settingregistry.h"

#include <QApplication>
#include <QLineEdit>

namespace {
const char kSecretProperty[] = "secretInput";
} // namespace

QStringList currentSecretValues()
{
    QStringList values;
    for (const SettingInfo& setting : settingTable()) {
        if (!setting.secret)
            continue;
        // Secret fields are fixed-width byte arrays that may lack a terminator, so qstrnlen stops
        // at the field's width.
        const char* chars = reinterpret_cast<const char*>(setting.field());
        values << QString::fromUtf8(chars, int(qstrnlen(chars, setting.width)));
    }
    values << FileServerCredentials::defaultPassword;
    // Widgets exist only under a QApplication; in a core-only application the line edits are
    // skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            if (edit &&
                (edit->echoMode() != QLineEdit::Normal || edit->property(kSecretProperty).toBool()))
                values << edit->text();
        }
    }
    // Empty texts are dropped so that masking never matches an empty string.
    values.removeAll(QString());
    return values;
}

void markSecretInputs(QWidget* root)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (edit->echoMode() != QLineEdit::Normal)
            edit->setProperty(kSecretProperty, true);
    }
}
