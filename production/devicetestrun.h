#pragma once

#include "packet.h"
#include "testprofile.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QList>
#include <QObject>

class DeviceExchanger;
class QTimer;
struct SettingsImage;

// The checks of a test profile on one connected device: sends what the checks need (the network
// registration command, a Modbus poll), reads the state record, and reads it again while a
// registration check still has time left.
class DeviceTestRun : public QObject
{
    Q_OBJECT

public:
    DeviceTestRun(DeviceExchanger& link, const SettingsImage& image, const TestProfile& profile,
                  QObject* parent = nullptr);

    void start();
    // The link has read the state record.
    void stateLoaded();

    const QList<TestResult>& results() const { return m_results; }
    bool passed() const;
    // "registered: failed (searching; expected registered within 5 s); ..." for the failed ones.
    QString failures() const;

    // The results as the journal keeps them: [{"name", "check", "result", "value", "expected"}].
    static QJsonArray toJson(const QList<TestResult>& results, const TestProfile& profile);
    static QList<TestResult> fromJson(const QJsonArray& array);

signals:
    void finished();

private:
    void next();

    DeviceExchanger& m_link;
    const SettingsImage& m_image;
    const TestProfile& m_profile;
    QTimer* m_again;
    QElapsedTimer m_sinceStart;
    QList<TestResult> m_results;
    QList<si_cmd_e> m_commands; // still to send, in order
};

// How often the state record is read again while the modem registers.
constexpr int kRegistrationPollInterval = 500;
