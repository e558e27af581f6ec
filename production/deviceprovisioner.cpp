/*
 * Drives one device through connect, identity, an optional firmware upload, settings read, apply,
 * write with optional verify, optional tests and a journal record. It moves on only when the link,
 * the writer, the test run or the journal signals. Each handler checks m_status.finished and
 * m_status.step, so a late or repeated signal from an earlier step does nothing. begin opens a
 * step and endStep closes it into m_record.steps. conclude ends the whole run: it closes the port,
 * then either emits finished at once or hands the record to the journal and emits finished once
 * onStored hears back. The link, the writer and the test run all work on the one settings image
 * m_image.
 */
#include "deviceprovisioner.h"

#include "deviceexchanger.h"
#include "devicetestrun.h"
#include "devicetypes.h"
#include "journal.h"
#include "linktimings.h"
#include "productionlog.h"
#include "provisionplan.h"
#include "writeoutcome.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Gives the free functions here a tr() in the Provisioning context, the context the
// QT_TRANSLATE_NOOP texts below are marked under.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Provisioning)
};

struct StepRow
{
    ProvisionStep step;
    const char* name;
    const char* text;
};

// Each step's record name and its untranslated text; the texts are only marked for extraction here
// and are translated when stepText looks them up.
const StepRow kSteps[] = {
    {ProvisionStep::Connect, "connect", QT_TRANSLATE_NOOP("Provisioning", "connecting")},
    {ProvisionStep::Identity, "identity", QT_TRANSLATE_NOOP("Provisioning", "reading identity")},
    {ProvisionStep::Firmware, "firmware", QT_TRANSLATE_NOOP("Provisioning", "updating firmware")},
    {ProvisionStep::Read, "read", QT_TRANSLATE_NOOP("Provisioning", "reading settings")},
    {ProvisionStep::Apply, "apply", QT_TRANSLATE_NOOP("Provisioning", "applying values")},
    {ProvisionStep::Write, "write", QT_TRANSLATE_NOOP("Provisioning", "writing settings")},
    {ProvisionStep::Verify, "verify", QT_TRANSLATE_NOOP("Provisioning", "verifying")},
    {ProvisionStep::Test, "test", QT_TRANSLATE_NOOP("Provisioning", "testing")},
    {ProvisionStep::Journal, "journal", QT_TRANSLATE_NOOP("Provisioning", "journal")},
    {ProvisionStep::Done, "done", QT_TRANSLATE_NOOP("Provisioning", "done")},
};

// Linear search over kSteps; a step missing from the table falls back to the Connect row instead
// of failing.
const StepRow& rowOf(ProvisionStep step)
{
    for (const StepRow& row : kSteps) {
        if (row.step == step)
            return row;
    }
    return kSteps[0];
}

// The link's own texts, as it emits them in the installed language.
QString linkText(const char* text)
{
    // The results are compared with the messages the link emits, so each text passed in must be
    // exactly the source string the link translates. If it is not, the comparisons in
    // onFirmwareMessage and onFirmwarePercent never match.
    return QCoreApplication::translate("DeviceExchanger", text);
}

} // namespace

QString stepName(ProvisionStep step)
{
    return QLatin1String(rowOf(step).name);
}

QString stepText(ProvisionStep step)
{
    return Tr::tr(rowOf(step).text);
}

// The link and the writer are built from m_image, m_model and m_link, which the class declares
// before them, so these are already constructed when they are used here.
DeviceProvisioner::DeviceProvisioner(const QString& port, const ProvisionPlan& plan,
                                     Journal* journal, QObject* parent)
    : QObject(parent), m_port(port), m_plan(plan), m_journal(journal),
      m_link(new DeviceExchanger(m_image, m_model, this)),
      m_writer(new SettingsWriter(*m_link, this))
{
    // Registered so that an Outcome can travel through the queued connection to onWritten.
    qRegisterMetaType<SettingsWriter::Outcome>();
    m_status.port = port;
    applySettingDefaults(m_image);
    // The link's search sees only this one port, not every port on the system.
    m_link->setPortLister([port] { return QList<PortCandidate>{devicePort(port)}; });

    // Queued, so that each step runs once the link has finished handling the reply that ended
    // the one before: a request made from inside that handling would be lost.
    const auto queued = Qt::QueuedConnection;
    connect(
        m_link, &DeviceExchanger::DeviceConnected, this,
        [this](EDeviceType type) { onConnected(type); }, queued);
    connect(m_link, &DeviceExchanger::StateLoaded, this, &DeviceProvisioner::onStateLoaded, queued);
    connect(m_link, &DeviceExchanger::SettingsLoaded, this, &DeviceProvisioner::onSettingsLoaded,
            queued);
    // The write's answers come through the writer; the link's errors are a lost or refusing device.
    connect(m_writer, &SettingsWriter::applied, this, &DeviceProvisioner::onApplied, queued);
    connect(m_writer, &SettingsWriter::finished, this, &DeviceProvisioner::onWritten, queued);
    connect(m_link, &DeviceExchanger::ExchangeError, this, &DeviceProvisioner::onError, queued);
    connect(m_link, &DeviceExchanger::DeviceDisconnected, this, &DeviceProvisioner::onDisconnected,
            queued);
    // Direct, not queued: it only counts answers for the progress figure and makes no request of
    // its own.
    connect(m_link, &DeviceExchanger::RequestAnswered, this, &DeviceProvisioner::onRequestAnswered);
    connect(m_link, &DeviceExchanger::FWUpdMessage, this, &DeviceProvisioner::onFirmwareMessage,
            queued);
    connect(m_link, &DeviceExchanger::FWUpdPercent, this, &DeviceProvisioner::onFirmwarePercent,
            queued);
    // Without a journal the run still ends; conclude then emits finished directly.
    if (m_journal)
        connect(m_journal, &Journal::stored, this, &DeviceProvisioner::onStored);
}

DeviceProvisioner::~DeviceProvisioner() = default;

void DeviceProvisioner::start()
{
    // A run with settings is recorded as provisioning under the settings profile; a test-only run
    // is recorded as a test run under the test profile.
    m_record = JournalRecord::begin(
        QLatin1String(m_plan.hasSettings() ? JournalKind::kProvision : JournalKind::kTestRun));
    m_record.station = m_plan.options().station;
    m_record.operatorName = m_plan.options().operatorName;
    m_record.profileName = m_plan.hasSettings() ? m_plan.profileName() : m_plan.testProfileName();
    m_record.profileSha256 =
        m_plan.hasSettings() ? m_plan.profileSha256() : m_plan.testProfileSha256();
    // When both profiles apply, the record's own profile fields hold the settings profile, so the
    // test profile goes into the details.
    if (m_plan.hasSettings() && m_plan.hasTests()) {
        m_record.details.insert(QStringLiteral("testProfile"), m_plan.testProfileName());
        m_record.details.insert(QStringLiteral("testProfileSha256"), m_plan.testProfileSha256());
    }
    m_record.details.insert(QStringLiteral("port"), m_port);
    qCInfo(lcProduction).noquote() << m_port << "provisioning started";

    // The water-meter model is found on the port it is given, at its own speed.
    m_model = m_plan.model() == WQ ? WQ : 0;
    // A device left in its bootloader by an interrupted upload greets instead of identifying
    // itself; with firmware in the plan it is flashed at once.
    if (m_plan.hasFirmware())
        m_link->setFirmwarePath(m_plan.options().firmware);
    begin(ProvisionStep::Connect);
    // The WQ model is searched for on the given port; other models get an empty string. A false
    // return fails the run, unless something during the search has already concluded it.
    if (!m_link->SearchDevice(m_model == WQ ? m_port : QString()) && !m_status.finished)
        conclude(JournalOutcome::Failed, Tr::tr("no device answers on %1").arg(m_port));
}

// Does nothing once the device has finished, so an interrupt after the end leaves the recorded
// outcome unchanged.
void DeviceProvisioner::interrupt()
{
    if (m_status.finished)
        return;
    conclude(JournalOutcome::Interrupted, Tr::tr("stopped before the device was done"));
}

// Each step starts with no progress (-1). Journal and Done are never opened, so endStep adds no
// step entry for them.
void DeviceProvisioner::begin(ProvisionStep step)
{
    m_status.step = step;
    m_status.percent = -1;
    m_stepStarted = QDateTime::currentDateTimeUtc();
    m_stepOpen = step != ProvisionStep::Journal && step != ProvisionStep::Done;
    report();
}

// Records the open step once. A second call for the same step, such as conclude after a handler
// has already ended it, is ignored, so each step appears at most once in the record.
void DeviceProvisioner::endStep(JournalOutcome outcome, const QString& detail)
{
    if (!m_stepOpen)
        return;
    m_stepOpen = false;
    m_record.steps.append(
        {stepName(m_status.step), outcome, detail, m_stepStarted, QDateTime::currentDateTimeUtc()});
}

// Only a change is reported, so a repeated percentage emits no extra changed signal.
void DeviceProvisioner::progress(int percent)
{
    if (percent == m_status.percent)
        return;
    m_status.percent = percent;
    report();
}

void DeviceProvisioner::report()
{
    emit changed(m_status);
}

// A connection is reported at first contact and again after the firmware restart; the current step
// decides which one this is.
void DeviceProvisioner::onConnected(uint8_t model)
{
    if (m_status.finished)
        return;
    if (m_status.step == ProvisionStep::Firmware && m_afterFirmware) {
        endStep(JournalOutcome::Succeeded, Tr::tr("firmware written, the device restarted"));
    } else if (m_status.step == ProvisionStep::Connect) {
        m_record.model = model;
        m_status.model = model;
        // A model other than the plan's refuses the device. The model is stored before this check,
        // so the record shows what was found.
        if (model != m_plan.model()) {
            conclude(JournalOutcome::Refused,
                     Tr::tr("the device is %1, the profile is for %2")
                         .arg(deviceNameOrCode(model), deviceNameOrCode(m_plan.model())));
            return;
        }
        endStep(JournalOutcome::Succeeded, deviceNameOrCode(model));
    } else {
        return; // every state read starts with the model; only the first one counts
    }
    // Both the first connection and the reconnection go on to read the state record, which carries
    // the identity.
    begin(ProvisionStep::Identity);
    m_link->LoadState();
}

void DeviceProvisioner::onStateLoaded()
{
    if (m_status.finished)
        return;
    // While the tests run, every state read belongs to the test run; outside Identity a state read
    // is ignored.
    if (m_status.step == ProvisionStep::Test) {
        m_tests->stateLoaded();
        return;
    }
    if (m_status.step != ProvisionStep::Identity)
        return;
    m_identity = DeviceIdentity::fromImage(m_image, m_model);
    m_record.imei = m_identity.imei;
    m_record.iccid = m_identity.iccid;
    m_record.deviceId = m_identity.deviceId;
    m_status.imei = m_identity.imei;
    // After an upload the identity is read again to confirm the version. A mismatch with the
    // plan's firmware version fails the run; otherwise the run goes straight on to settings or
    // tests.
    if (m_afterFirmware) {
        m_record.firmwareAfter = m_identity.firmwareVersion;
        endStep(JournalOutcome::Succeeded, Tr::tr("firmware %1").arg(m_identity.firmwareVersion));
        if (m_identity.firmwareVersion != m_plan.options().firmwareVersion) {
            conclude(JournalOutcome::Failed,
                     Tr::tr("after the update the device reports firmware %1, not %2")
                         .arg(m_identity.firmwareVersion, m_plan.options().firmwareVersion));
            return;
        }
        afterIdentity();
        return;
    }
    identityRead();
}

// The order matters: the gate runs first, then the plan may refuse the device, and only after both
// is firmware considered.
void DeviceProvisioner::identityRead()
{
    m_record.firmwareBefore = m_identity.firmwareVersion;
    m_record.firmwareAfter = m_identity.firmwareVersion;
    endStep(JournalOutcome::Succeeded, Tr::tr("IMEI %1, ICCID %2, device ID %3, firmware %4")
                                           .arg(m_identity.imei, m_identity.iccid,
                                                m_identity.deviceId, m_identity.firmwareVersion));
    if (m_gate) {
        const QString passed = m_gate(m_identity);
        if (!passed.isEmpty()) {
            // A skip passed by the gate is concluded without a journal record.
            conclude(JournalOutcome::Skipped, passed, false);
            return;
        }
    }
    const QString refusal = m_plan.refusal(m_identity);
    if (!refusal.isEmpty()) {
        conclude(JournalOutcome::Refused, refusal);
        return;
    }
    if (!m_plan.hasFirmware())
        return afterIdentity();
    // When the versions are equal, the firmware step is still opened and recorded as skipped, so
    // the record shows it was considered; the link's firmware file name is cleared.
    if (m_identity.firmwareVersion == m_plan.options().firmwareVersion) {
        m_link->SetFirmwareFilename(QString());
        begin(ProvisionStep::Firmware);
        endStep(JournalOutcome::Skipped,
                Tr::tr("the device has firmware %1 already").arg(m_identity.firmwareVersion));
        return afterIdentity();
    }
    startFirmware();
}

// Clears the last message so that a stale message from an earlier phase cannot be taken for the
// upload's end or failure in onFirmwarePercent.
void DeviceProvisioner::startFirmware()
{
    begin(ProvisionStep::Firmware);
    m_lastFirmwareMessage.clear();
    m_link->SendCommand(SI_CMD_FW_UPDATE);
}

void DeviceProvisioner::onFirmwareMessage(const QString& text)
{
    if (m_status.finished)
        return;
    // Kept because a percent means different things depending on the message that came before it;
    // onFirmwarePercent reads it.
    m_lastFirmwareMessage = text;
    // A device that greeted from its bootloader takes the firmware before anything else.
    if (m_status.step == ProvisionStep::Connect && text == linkText("Uploading firmware...")) {
        endStep(JournalOutcome::Succeeded, Tr::tr("the device waited in its bootloader"));
        begin(ProvisionStep::Firmware);
    }
}

// The percent carries the upload's state. A value of 100 after the link's done message means the
// firmware is installed, and -2 always fails. A value of -1 fails only after a non-empty message
// other than the reconnect notice, and any other non-negative value is progress. For example, -1
// after "Device reconnected" is ignored, while -1 after an error text fails the run with that
// text. Once m_afterFirmware is set, further percents are ignored.
void DeviceProvisioner::onFirmwarePercent(int percent)
{
    if (m_status.finished || m_status.step != ProvisionStep::Firmware || m_afterFirmware)
        return;
    if (percent == 100 &&
        m_lastFirmwareMessage == linkText("Frimware uploading done, device disconnected")) {
        firmwareInstalled();
    } else if (percent == -2 ||
               (percent == -1 && m_lastFirmwareMessage != linkText("Device reconnected") &&
                !m_lastFirmwareMessage.isEmpty())) {
        conclude(JournalOutcome::Failed, m_lastFirmwareMessage);
    } else if (percent >= 0) {
        progress(percent);
    }
}

void DeviceProvisioner::firmwareInstalled()
{
    // The device starts its new firmware; it is identified again once it has.
    m_afterFirmware = true;
    progress(100);
    // Waits the link's reconnect delay for the device to restart. The lambda checks finished again
    // because the run may have ended in the meantime, and it resets m_model as start does before
    // searching anew.
    QTimer::singleShot(linkTimings().reconnectDelay, this, [this] {
        if (m_status.finished)
            return;
        m_model = m_plan.model() == WQ ? WQ : 0;
        if (!m_link->SearchDevice(m_model == WQ ? m_port : QString()) && !m_status.finished)
            conclude(JournalOutcome::Failed,
                     Tr::tr("the device did not come back after the firmware update"));
    });
}

void DeviceProvisioner::afterIdentity()
{
    if (m_plan.hasSettings())
        readSettings();
    else
        runTests();
}

void DeviceProvisioner::readSettings()
{
    begin(ProvisionStep::Read);
    m_requestsAnswered = 0;
    // One answer per supported setting plus one more request. With 40 supported settings, 41
    // answers are expected.
    m_requestsExpected = supportedSettingIds(m_model).size() + 1;
    m_link->LoadSettings();
}

// Turns the answer count into a percentage capped at 99, so the bar shows 100 only when the step
// itself reports it. For example, 20 of 41 answers gives 100*20/41 = 48. Verify restarts the count
// in onApplied but keeps the expected total from Read; the check for zero avoids dividing by zero.
void DeviceProvisioner::onRequestAnswered()
{
    if (m_status.step != ProvisionStep::Read && m_status.step != ProvisionStep::Verify)
        return;
    ++m_requestsAnswered;
    if (m_requestsExpected > 0)
        progress(qMin(99, 100 * m_requestsAnswered / m_requestsExpected));
}

// The writer's read-back during verification also arrives as a settings load, so the writer gets
// it first. Only a load during Read moves on to apply and write.
void DeviceProvisioner::onSettingsLoaded()
{
    if (m_status.finished)
        return;
    if (m_writer->isReadingBack()) {
        m_writer->settingsRead();
    } else if (m_status.step == ProvisionStep::Read) {
        endStep(JournalOutcome::Succeeded,
                Tr::tr("%1 settings").arg(supportedSettingIds(m_model).size()));
        applyAndWrite();
    }
}

void DeviceProvisioner::applyAndWrite()
{
    begin(ProvisionStep::Apply);
    // Any error from the plan fails the run before anything is written to the device.
    const QString error = m_plan.apply(m_image, m_identity);
    if (!error.isEmpty()) {
        conclude(JournalOutcome::Failed, error);
        return;
    }
    const PerDeviceTable::Row* row = m_plan.table().rowFor(m_identity);
    endStep(JournalOutcome::Succeeded,
            row ? Tr::tr("profile and row %1 of the per-device table").arg(row->line)
                : Tr::tr("profile"));
    // Taken after apply, so the record holds the values being written, not the values read.
    m_record.settings = settingsForJournal(m_image, m_model);
    begin(ProvisionStep::Write);
    m_writer->start(m_plan.options().verify);
}

// With verify on, the read-back is shown as its own Verify step and its answer count restarts;
// without verify, the run waits in the closed Write step until onWritten.
void DeviceProvisioner::onApplied()
{
    if (m_status.finished)
        return;
    endStep(JournalOutcome::Succeeded, linkText("Device settings applied"));
    if (m_plan.options().verify) {
        begin(ProvisionStep::Verify);
        m_requestsAnswered = 0;
    }
}

// Only a verified write closes Verify here. On any other outcome the open step, if there is one,
// is left to conclude, which records it with the failure that WriteOutcome derives from the
// writer's outcome and differences.
void DeviceProvisioner::onWritten(SettingsWriter::Outcome outcome)
{
    if (m_status.finished)
        return;
    if (outcome == SettingsWriter::Outcome::Verified)
        endStep(JournalOutcome::Succeeded, Tr::tr("the device holds what was written"));
    const WriteOutcome written = WriteOutcome::of(outcome, m_writer->differences());
    if (written.result == JournalOutcome::Succeeded)
        afterSettings();
    else
        conclude(written.result, written.error);
}

void DeviceProvisioner::afterSettings()
{
    if (m_plan.hasTests())
        runTests();
    else
        conclude(JournalOutcome::Succeeded, QString());
}

void DeviceProvisioner::runTests()
{
    begin(ProvisionStep::Test);
    // The test run shares the link and the image. Its state reads come back through onStateLoaded,
    // which forwards them while the step is Test.
    m_tests = new DeviceTestRun(*m_link, m_image, m_plan.tests(), this);
    connect(m_tests, &DeviceTestRun::finished, this, &DeviceProvisioner::testsDone);
    m_tests->start();
}

void DeviceProvisioner::testsDone()
{
    if (m_status.finished)
        return;
    const QList<TestResult>& results = m_tests->results();
    m_record.details.insert(QStringLiteral("tests"),
                            DeviceTestRun::toJson(results, m_plan.tests()));
    int passed = 0;
    for (const TestResult& result : results)
        passed += result.passed ? 1 : 0;
    const QString count = Tr::tr("%1 of %2 checks passed").arg(passed).arg(results.size());
    // On failure the Test step is left open, so conclude records it as failed with the count and
    // the failed checks, for example "3 of 4 checks passed; ...".
    if (m_tests->passed()) {
        endStep(JournalOutcome::Succeeded, count);
        conclude(JournalOutcome::Succeeded, QString());
    } else {
        conclude(JournalOutcome::Failed, count + QStringLiteral("; ") + m_tests->failures());
    }
}

void DeviceProvisioner::onError(const QString& text)
{
    if (m_status.finished)
        return;
    conclude(JournalOutcome::Failed, text);
}

void DeviceProvisioner::onDisconnected()
{
    if (m_status.finished || m_status.step == ProvisionStep::Firmware)
        return; // the jump to the bootloader and the end of the upload close the port
    conclude(JournalOutcome::Failed, linkText("Connection with device is lost"));
}

// Every end of a run passes through here. Once finished is set, later signals and any second
// conclude do nothing.
void DeviceProvisioner::conclude(JournalOutcome outcome, const QString& message, bool journal)
{
    if (m_status.finished)
        return;
    endStep(outcome == JournalOutcome::Succeeded ? JournalOutcome::Succeeded : outcome, message);
    m_status.finished = true;
    m_status.outcome = outcome;
    m_status.message = message;
    m_status.percent = -1;
    {
        // Closing the port reports a disconnection of its own; it tells nothing new.
        const QSignalBlocker quiet(m_link);
        m_link->Disconnect();
    }
    m_record.result = outcome;
    // A successful record carries an empty error; any other outcome keeps the message as its
    // error.
    m_record.error = outcome == JournalOutcome::Succeeded ? QString() : message;
    m_record.endedAt = QDateTime::currentDateTimeUtc();
    qCInfo(lcProduction).noquote() << m_port << "ended:" << outcomeName(outcome) << message;
    // Without a journal record the run is done at once; otherwise the status shows the Journal
    // step, and finished waits for onStored.
    if (!journal || !m_journal) {
        m_status.step = ProvisionStep::Done;
        report();
        emit finished(m_status);
        return;
    }
    m_status.step = ProvisionStep::Journal;
    report();
    m_journal->add(m_record);
}

void DeviceProvisioner::onStored(const QString& id, const QString& error)
{
    // stored is emitted for each record the journal takes, so only this record's id is acted on.
    if (id != m_record.id)
        return;
    if (!error.isEmpty()) {
        // The device may be set up, but without its record the line must treat it as failed.
        m_status.outcome = JournalOutcome::Failed;
        m_status.message = Tr::tr("the journal could not store the record: %1").arg(error);
    }
    m_status.step = ProvisionStep::Done;
    report();
    emit finished(m_status);
}
