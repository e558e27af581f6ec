#pragma once

#include "deviceidentity.h"
#include "journalrecord.h"
#include "settingsimage.h"
#include "settingswriter.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

class DeviceExchanger;
class DeviceTestRun;
class Journal;
class ProvisionPlan;

// The steps a device goes through, in order.
enum class ProvisionStep
{
    Connect,  // open the port, identify the model
    Identity, // read IMEI, ICCID, device ID and firmware version
    Firmware, // upload the firmware when the device has another version
    Read,     // read the device's settings
    Apply,    // profile, --set values, the device's row
    Write,    // write the settings block
    Verify,   // read back and compare
    Test,     // the checks of the test profile
    Journal,  // store the record
    Done,
};

// The step's name in records ("identity", "write", ...).
QString stepName(ProvisionStep step);
// The step for people, translated ("reading settings", ...).
QString stepText(ProvisionStep step);

// What the line shows of one device.
struct DeviceStatus
{
    QString port;
    uint8_t model = 0; // once the device has told
    QString imei;
    ProvisionStep step = ProvisionStep::Connect;
    int percent = -1; // progress of the step; -1 when it has none
    bool finished = false;
    JournalOutcome outcome = JournalOutcome::Failed; // once finished
    QString message; // the error, the reason for a refusal, or what was done
};

Q_DECLARE_METATYPE(DeviceStatus)
Q_DECLARE_METATYPE(JournalRecord)

// Provisions the device on one port: its own link with its own settings image, driven step by
// step by the link's signals on the shared event loop, ending in one journal record. Whatever
// happens to this device leaves every other device alone.
class DeviceProvisioner : public QObject
{
    Q_OBJECT

public:
    // Why a device is passed over once its identity is known (station mode: provisioned already
    // in this run); empty to go on.
    using Gate = std::function<QString(const DeviceIdentity&)>;

    DeviceProvisioner(const QString& port, const ProvisionPlan& plan, Journal* journal,
                      QObject* parent = nullptr);
    ~DeviceProvisioner() override;

    void setGate(Gate gate) { m_gate = std::move(gate); }
    void start();
    // Stops at once; the device's result is "interrupted".
    void interrupt();

    const DeviceStatus& status() const { return m_status; }
    const JournalRecord& record() const { return m_record; }
    const DeviceIdentity& identity() const { return m_identity; }

signals:
    void changed(const DeviceStatus& status);
    void finished(const DeviceStatus& status);

private:
    void onConnected(uint8_t model);
    void onStateLoaded();
    void onSettingsLoaded();
    void onApplied();
    void onWritten(SettingsWriter::Outcome outcome);
    void onError(const QString& text);
    void onDisconnected();
    void onRequestAnswered();
    void onFirmwareMessage(const QString& text);
    void onFirmwarePercent(int percent);
    void onStored(const QString& id, const QString& error);

    void begin(ProvisionStep step);
    void endStep(JournalOutcome outcome, const QString& detail);
    void progress(int percent);
    void identityRead();
    void startFirmware();
    void firmwareInstalled();
    // What follows the identity (and the firmware): the settings, or the tests alone.
    void afterIdentity();
    void readSettings();
    void applyAndWrite();
    // What follows a write the device took: the tests, or the end.
    void afterSettings();
    void runTests();
    void testsDone();
    // Ends the device: fails the step under way with `message` (unless succeeded), writes the
    // record when there is one to write.
    void conclude(JournalOutcome outcome, const QString& message, bool journal = true);
    void report();

    QString m_port;
    const ProvisionPlan& m_plan;
    Journal* m_journal;
    Gate m_gate;
    SettingsImage m_image{};
    uint8_t m_model = 0;
    DeviceExchanger* m_link;
    SettingsWriter* m_writer;
    DeviceTestRun* m_tests = nullptr;
    DeviceIdentity m_identity;
    JournalRecord m_record;
    DeviceStatus m_status;
    QDateTime m_stepStarted;
    bool m_stepOpen = false;
    int m_requestsAnswered = 0;
    int m_requestsExpected = 0;
    bool m_afterFirmware = false;
    QString m_lastFirmwareMessage;
};
