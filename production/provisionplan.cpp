/*
 * Builds a ProvisionPlan from the run options by reading and checking every file and value up
 * front. Where it can, it collects every problem text instead of stopping at the first one. load()
 * reads the settings profile, then the test profile, the --set values, the per-device table and
 * the firmware options. The profile's model is what later values are checked against. refusal()
 * and apply() are the per-device half and use only what load() filled in.
 */
#include "provisionplan.h"

#include "devicetypes.h"
#include "firmwarefile.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

#include <cstring>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionPlan)
};

// A per-device table larger than this is no table of devices.
constexpr qint64 kMaximumTableSize = 16 * 1024 * 1024;
// Problems listed for a damaged profile; the rest are counted.
constexpr int kListedProfileProblems = 5;

// A test profile is a page of text.
constexpr qint64 kMaximumTestProfileSize = 1024 * 1024;

QString sha256(const QByteArray& bytes)
{
    // Lower-case hex of the SHA-256 digest of the file's bytes.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString fileLabel(const FilePath& path)
{
    // Problem texts start with the file name alone, without its folder.
    return QFileInfo(path.displayName()).fileName();
}

} // namespace

bool ProvisionPlan::loadSettingsProfile(QStringList* problems)
{
    // A settings file that applies cleanly to its own model.
    const FilePath& path = m_options.profile;
    const RegularFile::ReadResult profile =
        RegularFile::read(path, SettingsFile::maximumFileSize());
    // A file that cannot be read, or that is larger than SettingsFile::maximumFileSize(), ends the
    // load with one problem.
    if (!profile.ok()) {
        problems->append(RegularFile::describe(profile, path));
        return false;
    }
    const SettingsFile::Contents contents = SettingsFile::decode(profile.bytes);
    const QString name = fileLabel(path);
    if (contents.status != SettingsFile::Status::Ok) {
        problems->append(QStringLiteral("%1: %2").arg(name, SettingsFile::message(contents, path)));
        return false;
    }
    if (!isKnownDeviceType(contents.model)) {
        problems->append(QStringLiteral("%1: %2").arg(
            name, Tr::tr("the profile is for %1, which is no model this program knows")
                      .arg(deviceNameOrCode(contents.model))));
        return false;
    }
    const QList<SettingsFile::RecordProblem> damage =
        SettingsFile::inspect(contents, contents.model);
    // Damaged records do not make this return false. The profile is still loaded, and the problems
    // list alone makes the plan unusable. With 8 damaged records, 5 are listed, followed by "3
    // more records do not apply".
    for (int i = 0; i < damage.size() && i < kListedProfileProblems; ++i)
        problems->append(QStringLiteral("%1: %2").arg(
            name, SettingsFile::describe(damage.at(i), contents.model)));
    if (damage.size() > kListedProfileProblems)
        problems->append(QStringLiteral("%1: %2").arg(
            name,
            Tr::tr("%1 more records do not apply").arg(damage.size() - kListedProfileProblems)));
    m_model = contents.model;
    m_profileBlock = contents.block;
    m_profileName = name;
    m_profileSha256 = sha256(profile.bytes);
    return true;
}

bool ProvisionPlan::loadTestProfile(QStringList* problems)
{
    const FilePath& path = m_options.testProfile;
    const RegularFile::ReadResult file = RegularFile::read(path, kMaximumTestProfileSize);
    if (!file.ok()) {
        problems->append(RegularFile::describe(file, path));
        return false;
    }
    const QString name = fileLabel(path);
    QList<TestProfile::Problem> found;
    m_tests = TestProfile::parse(file.bytes, &found);
    for (const TestProfile::Problem& problem : qAsConst(found))
        problems->append(
            problem.line > 0
                ? QStringLiteral("%1:%2: %3").arg(name).arg(problem.line).arg(problem.text)
                : QStringLiteral("%1: %2").arg(name, problem.text));
    // The name and digest are kept even when the test profile has problems.
    m_testName = name;
    m_testSha256 = sha256(file.bytes);
    if (!found.isEmpty())
        return false;
    // When both profiles are given, the test profile must be for the settings profile's model.
    // With only a test profile, the test profile sets the model.
    if (m_hasSettings && m_tests.model() != m_model) {
        problems->append(QStringLiteral("%1: %2").arg(
            name, Tr::tr("the test profile is for %1, the settings profile for %2")
                      .arg(deviceNameOrCode(m_tests.model()), deviceNameOrCode(m_model))));
        return false;
    }
    m_model = m_tests.model();
    m_hasTests = true;
    return true;
}

ProvisionPlan ProvisionPlan::load(const ProvisionOptions& options, QStringList* problems)
{
    ProvisionPlan plan;
    plan.m_options = options;
    if (options.profile.isEmpty() && options.testProfile.isEmpty()) {
        problems->append(Tr::tr("neither a settings profile nor a test profile is given"));
        return plan;
    }
    if (!options.profile.isEmpty()) {
        if (!plan.loadSettingsProfile(problems))
            return plan;
        plan.m_hasSettings = true;
    } else if (!options.sets.isEmpty() || !options.perDevice.isEmpty() || options.requireRow) {
        problems->append(Tr::tr("values for the settings (--set, --per-device, --require-row) "
                                "need a settings profile"));
    }
    // A test profile that fails ends the load before any --set value is checked.
    if (!options.testProfile.isEmpty() && !plan.loadTestProfile(problems))
        return plan;

    // Values for every device.
    for (const QString& set : options.sets) {
        const SettingText::Assignment assignment = SettingText::parseAssignment(set);
        QString error = assignment.error;
        if (error.isEmpty() && !assignment.setting->isSupportedBy(plan.m_model))
            error =
                Tr::tr("%1 has no setting \"%2\"")
                    .arg(deviceNameOrCode(plan.m_model), QLatin1String(assignment.setting->name));
        // A value joins m_sets only when it parses, exists for the model and passes check(). Each
        // bad one adds a problem that quotes its --set text.
        const PlannedValue value{assignment.setting, assignment.value};
        if (error.isEmpty())
            error = value.check();
        if (!error.isEmpty())
            problems->append(QStringLiteral("--set %1: %2").arg(set, error));
        else
            plan.m_sets.append(value);
    }

    // Values per device.
    if (!options.perDevice.isEmpty()) {
        const RegularFile::ReadResult table =
            RegularFile::read(options.perDevice, kMaximumTableSize);
        if (!table.ok()) {
            problems->append(RegularFile::describe(table, options.perDevice));
        } else {
            QList<PerDeviceTable::Problem> found;
            // Each table problem is prefixed with the file name, and m_hasTable is set even when
            // there are problems.
            plan.m_table = PerDeviceTable::parse(table.bytes, plan.m_model, &found);
            for (const PerDeviceTable::Problem& problem : found)
                problems->append(
                    QStringLiteral("%1: %2").arg(fileLabel(options.perDevice), problem.text()));
            plan.m_hasTable = true;
        }
    } else if (options.requireRow) {
        problems->append(Tr::tr("--require-row needs a per-device table (--per-device)"));
    }

    // Firmware: a file the link will send, and the version it brings.
    if (!options.firmware.isEmpty()) {
        // Both firmware problems can be reported together, because a failed file check does not
        // skip the version check.
        const RegularFile::Outcome firmware = FirmwareFile::check(options.firmware);
        if (!firmware.ok())
            problems->append(RegularFile::describe(firmware, options.firmware));
        // A version made only of spaces counts as missing.
        if (options.firmwareVersion.trimmed().isEmpty())
            problems->append(Tr::tr("--firmware needs --firmware-version: the version the file "
                                    "brings, so that devices that have it are left alone"));
    } else if (!options.firmwareVersion.isEmpty()) {
        problems->append(Tr::tr("--firmware-version needs --firmware"));
    }
    // The plan is returned in every case; a caller knows it is usable only when problems is empty.
    return plan;
}

QString ProvisionPlan::refusal(const DeviceIdentity& identity) const
{
    // A device is refused only when --require-row is given. Without it, a device with no row
    // simply gets no per-device values in apply().
    if (m_options.requireRow && !m_table.rowFor(identity))
        return Tr::tr("the per-device table has no row for %1 %2")
            .arg(m_table.keyColumn(), m_table.keyOf(identity));
    return {};
}

QString ProvisionPlan::apply(SettingsImage& image, const DeviceIdentity& identity) const
{
    if (!m_hasSettings)
        return {};
    // Profile records go first, then --set values, then the device's row. When a setting is given
    // twice, the later write wins, so a row cell overrides a --set for the same field.
    SettingsFile::applySettingsRecords(image, m_profileBlock);
    QList<PlannedValue> values = m_sets;
    if (const PerDeviceTable::Row* row = m_table.rowFor(identity))
        values += row->values;
    for (const PlannedValue& value : values) {
        const SettingText::Value bytes = value.resolve(identity);
        // apply() stops at the first value that does not resolve and returns its error prefixed
        // with the setting's name. Values written before it are already in the image.
        if (!bytes.ok())
            return QStringLiteral("%1: %2").arg(QLatin1String(value.setting->name), bytes.error);
        // Writes as many bytes as the resolved value holds, starting at the field's first byte.
        std::memcpy(value.setting->field(image), bytes.bytes.constData(),
                    size_t(bytes.bytes.size()));
    }
    return {};
}
