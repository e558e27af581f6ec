/*
 * Runs a test profile's checks against one device over a link it shares with its owner. start
 * queues the commands the profile needs, and next sends them one at a time as each is
 * acknowledged, then asks for the state record. stateLoaded, which the owner calls when that
 * record arrives, evaluates each check against the settings image. A failed registration check
 * with time left schedules another state read instead of finishing; otherwise the results are
 * stored and finished is emitted.
 */
#include "devicetestrun.h"

#include "deviceexchanger.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TestRun)
};
} // namespace

DeviceTestRun::DeviceTestRun(DeviceExchanger& link, const SettingsImage& image,
                             const TestProfile& profile, QObject* parent)
    : QObject(parent), m_link(link), m_image(image), m_profile(profile), m_again(new QTimer(this))
{
    m_again->setSingleShot(true);
    m_again->setInterval(kRegistrationPollInterval);
    // Each timeout reads the state again; the reply comes back through the owner to stateLoaded.
    connect(m_again, &QTimer::timeout, &m_link, &DeviceExchanger::LoadState);
    // Queued: the next request goes out once the link has finished with the acknowledgement.
    connect(
        &m_link, &DeviceExchanger::CommandAcknowledged, this,
        [this](int command) {
            // Only the acknowledgement of the command at the head of the queue moves on; any other
            // acknowledgement is ignored.
            if (!m_commands.isEmpty() && m_commands.first() == command) {
                m_commands.removeFirst();
                next();
            }
        },
        Qt::QueuedConnection);
}

void DeviceTestRun::start()
{
    m_sinceStart.start();
    if (m_profile.needsRegistration())
        m_commands.append(SI_CMD_NET_REGISTER);
    if (m_profile.needsModbusPoll())
        m_commands.append(SI_CMD_MODBUS_POLL);
    next();
}

void DeviceTestRun::next()
{
    // One request at a time: the link reads the state only when nothing else waits.
    if (m_commands.isEmpty())
        m_link.LoadState();
    else
        m_link.SendCommand(m_commands.first());
}

void DeviceTestRun::stateLoaded()
{
    QList<TestResult> results;
    for (const TestCheck& check : m_profile.checks()) {
        // Waits only if another read still fits inside the check's time. For a 10 s check at 9.4 s
        // elapsed, 9400 + 500 > 10000, so the failure stands; at 9.5 s, 10000 <= 10000, so it
        // polls again.
        const TestResult result = TestChecks::evaluate(check, m_image);
        // The modem may still be searching; it has until the check's time is up.
        if (!result.passed && check.kind == TestCheckKind::Registered &&
            m_sinceStart.elapsed() + kRegistrationPollInterval <= qint64(check.within) * 1000) {
            m_again->start();
            return;
        }
        results.append(result);
    }
    // The results are replaced only after every check has been evaluated in one pass.
    m_results = results;
    emit finished();
}

bool DeviceTestRun::passed() const
{
    for (const TestResult& result : m_results) {
        if (!result.passed)
            return false;
    }
    return true;
}

QString DeviceTestRun::failures() const
{
    QStringList failed;
    for (const TestResult& result : m_results) {
        if (!result.passed)
            failed << Tr::tr("%1: %2, expected %3").arg(result.name, result.value, result.expected);
    }
    return failed.join(QLatin1String("; "));
}

QJsonArray DeviceTestRun::toJson(const QList<TestResult>& results, const TestProfile& profile)
{
    QJsonArray array;
    for (int i = 0; i < results.size(); ++i) {
        const TestResult& result = results.at(i);
        array.append(QJsonObject{
            {"name", result.name},
            {"check", TestChecks::kindName(profile.checks().value(i).kind)},
            {"result", result.passed ? QStringLiteral("ok") : QStringLiteral("failed")},
            {"value", result.value},
            {"expected", result.expected},
        });
    }
    return array;
}

QList<TestResult> DeviceTestRun::fromJson(const QJsonArray& array)
{
    QList<TestResult> results;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        // The check kind is not read back; any result other than "ok" counts as failed.
        results.append({object.value("name").toString(),
                        object.value("result").toString() == QLatin1String("ok"),
                        object.value("value").toString(), object.value("expected").toString()});
    }
    return results;
}
