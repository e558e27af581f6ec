/*
 * Collects a device's identity texts out of a settings image and expands the {imei}, {iccid} and
 * {deviceId} templates in value texts with them. fromImage reads the text fields up to their zero
 * and the UID as uppercase hex. expand, check and uses share one pattern and one template table,
 * so check() refuses an unknown name that expand() would leave in place.
 */
#include "deviceidentity.h"

#include "settingregistry.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ValueTemplate)
};

// A text field up to its terminating zero (a field that fills its width has none).
QString textField(const SettingsImage& image, SettingId::Id id)
{
    const SettingInfo& setting = settingInfo(id);
    const char* bytes = reinterpret_cast<const char*>(setting.field(image));
    return QString::fromUtf8(bytes, int(qstrnlen(bytes, setting.width)));
}

struct Template
{
    const char* name;
    // Pointer to the identity member that a template of this name is replaced by.
    QString DeviceIdentity::*value;
};

const Template kTemplates[] = {
    {"imei", &DeviceIdentity::imei},
    {"iccid", &DeviceIdentity::iccid},
    {"deviceId", &DeviceIdentity::deviceId},
};

const QRegularExpression& templatePattern()
{
    // A name starts with a letter and continues with letters or digits; "{1x}" or "{a-b}" never
    // match and stay literally in the text.
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)\\}"));
    return pattern;
}

const Template* findTemplate(const QString& name)
{
    for (const Template& entry : kTemplates) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

} // namespace

DeviceIdentity DeviceIdentity::fromImage(const SettingsImage& image, uint8_t model)
{
    DeviceIdentity identity;
    identity.model = model;
    identity.imei = textField(image, SettingId::imei);
    identity.iccid = textField(image, SettingId::iccid);
    identity.firmwareVersion = textField(image, SettingId::firmwareVersion);
    const SettingInfo& uid = settingInfo(SettingId::deviceUid);
    identity.deviceId =
        QByteArray(reinterpret_cast<const char*>(uid.field(image)), uid.width).toHex().toUpper();
    return identity;
}

namespace ValueTemplate {

QString expand(const QString& text, const DeviceIdentity& identity)
{
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator matches = templatePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const Template* entry = findTemplate(match.captured(1));
        // An unknown name is left as typed: last is not advanced, so its text is copied with the
        // next stretch. "{imei}-{x}" with IMEI 123 gives "123-{x}".
        if (!entry)
            continue; // check() refuses these before any device is touched
        result += text.midRef(last, match.capturedStart() - last);
        result += identity.*(entry->value);
        last = match.capturedEnd();
    }
    // Copies the text after the last replaced template, or the whole text when none was replaced.
    result += text.midRef(last);
    return result;
}

QString check(const QString& text)
{
    QRegularExpressionMatchIterator matches = templatePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1);
        if (!findTemplate(name))
            return Tr::tr("{%1} is not a template; the templates are {imei}, {iccid} and "
                          "{deviceId}")
                .arg(name);
    }
    return {};
}

bool uses(const QString& text)
{
    QRegularExpressionMatchIterator matches = templatePattern().globalMatch(text);
    while (matches.hasNext()) {
        if (findTemplate(matches.next().captured(1)))
            return true;
    }
    return false;
}

DeviceIdentity longest()
{
    DeviceIdentity identity;
    // Every template at its full length: 15 IMEI digits, 20 ICCID digits and 16 hex digits for the
    // 8 UID bytes; the model and firmware version are left unset.
    identity.imei = QString(15, QLatin1Char('9'));
    identity.iccid = QString(20, QLatin1Char('9'));
    identity.deviceId = QString(16, QLatin1Char('F'));
    return identity;
}

} // namespace ValueTemplate
