#pragma once

#include "deviceidentity.h"
#include "perdevicetable.h"
#include "plannedvalue.h"
#include "regularfile.h"
#include "testprofile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SettingsImage;

// What a provisioning run is asked to do, as given on the command line or in the window.
struct ProvisionOptions
{
    FilePath profile;     // settings file: the model and the settings every device gets
    FilePath testProfile; // the checks every device must pass, after the settings are written
    QStringList sets;     // FIELD=VALUE, applied over the profile
    FilePath perDevice;   // CSV of per-device values; empty for none
    bool requireRow = false;
    FilePath firmware; // empty: the firmware is left alone
    QString firmwareVersion;
    bool verify = true;
    QString station;
    QString operatorName;
};

// A checked provisioning run: everything read, parsed and checked before any device is touched.
class ProvisionPlan
{
public:
    // Reads the files and checks every value. Each problem names its file and place, or its
    // option; the plan is usable only when there are none.
    static ProvisionPlan load(const ProvisionOptions& options, QStringList* problems);

    const ProvisionOptions& options() const { return m_options; }
    uint8_t model() const { return m_model; }
    QString profileName() const { return m_profileName; }
    QString profileSha256() const { return m_profileSha256; }
    bool hasFirmware() const { return !m_options.firmware.isEmpty(); }
    // A run that writes settings; without a settings profile it only tests.
    bool hasSettings() const { return m_hasSettings; }
    bool hasTests() const { return m_hasTests; }
    const TestProfile& tests() const { return m_tests; }
    QString testProfileName() const { return m_testName; }
    QString testProfileSha256() const { return m_testSha256; }
    bool hasTable() const { return m_hasTable; }
    const PerDeviceTable& table() const { return m_table; }

    // Why the device is not provisioned at all (no row while rows are required); empty when
    // it is.
    QString refusal(const DeviceIdentity& identity) const;

    // Puts the profile, then the --set values, then the device's row over the settings read
    // from the device. An error text when a value does not fit this device.
    QString apply(SettingsImage& image, const DeviceIdentity& identity) const;

private:
    bool loadSettingsProfile(QStringList* problems);
    bool loadTestProfile(QStringList* problems);

    ProvisionOptions m_options;
    uint8_t m_model = 0;
    QByteArray m_profileBlock;
    QString m_profileName;
    QString m_profileSha256;
    QList<PlannedValue> m_sets;
    PerDeviceTable m_table;
    bool m_hasTable = false;
    bool m_hasSettings = false;
    bool m_hasTests = false;
    TestProfile m_tests;
    QString m_testName;
    QString m_testSha256;
};
