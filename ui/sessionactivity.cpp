/*
 * Turns signals from the device link and the settings transfer into activity-log lines and
 * status-bar texts. Two flags track the session: connected is set by the first DeviceConnected and
 * cleared on disconnect, and identified is set by the first state load after connecting, when the
 * IMEI and firmware are taken from settingsImage. When a firmware update reaches 100%, the version
 * shown at that moment is kept, and the next identification logs the old and new versions.
 * Transfer start, progress and end drive the status bar's operation display.
 */
#include "sessionactivity.h"

#include "activitylog.h"
#include "deviceexchanger.h"
#include "devicetypes.h"
#include "mainwindowtr.h"
#include "settingsimage.h"
#include "settingstransfer.h"
#include "stateformatter.h"
#include "windowstatus.h"

using StateFormatter::fieldText;

SessionActivity::SessionActivity(DeviceExchanger* exchanger, SettingsTransfer* transfer,
                                 ActivityLog* log, WindowStatus* status, QObject* parent)
    : QObject(parent), exchanger(exchanger), transfer(transfer), log(log), status(status)
{
    connect(exchanger, &DeviceExchanger::DeviceConnected, this, &SessionActivity::deviceConnected);
    connect(exchanger, &DeviceExchanger::StateLoaded, this, &SessionActivity::stateLoaded);
    connect(exchanger, &DeviceExchanger::DeviceDisconnected, this,
            &SessionActivity::deviceDisconnected);
    connect(transfer, &SettingsTransfer::started, this, &SessionActivity::transferStarted);
    connect(transfer, &SettingsTransfer::progressed, this, &SessionActivity::transferProgressed);
    // The lambda passes the operation on as an int, which transferFinished casts back.
    connect(transfer, &SettingsTransfer::finished, this,
            [this](SettingsTransfer::Operation operation, bool completed) {
                transferFinished(int(operation), completed);
            });
    // The firmware text is only stored here; it is logged when the percent reaches 100 or goes
    // negative.
    connect(exchanger, &DeviceExchanger::FWUpdMessage, this,
            [this](const QString& text) { firmwareMessage = text; });
    connect(exchanger, &DeviceExchanger::FWUpdPercent, this, &SessionActivity::firmwarePercent);
    // The status bar shows the disconnected text from construction, before the link has reported
    // anything.
    status->showConnection(connectionText());
}

QString SessionActivity::deviceName() const
{
    return deviceSelectorName(currentDeviceType);
}

QString SessionActivity::connectionText() const
{
    if (!connected)
        return MainWindowTr::tr("Disconnected");
    // The model name and port fill the translated "%1 on %2". The IMEI and firmware, joined by " ·
    // ", are added only after the first state load.
    QString text = MainWindowTr::tr("%1 on %2").arg(deviceName(), exchanger->portName());
    if (identified) {
        text += QStringLiteral(" · ") +
                MainWindowTr::tr("IMEI %1").arg(fieldText(settingsImage.imei)) +
                QStringLiteral(" · ") +
                MainWindowTr::tr("firmware %1").arg(fieldText(settingsImage.firmwareVersion));
    }
    return text;
}

void SessionActivity::retranslate()
{
    status->showConnection(connectionText());
    // A message in the other language would stay a while; the log keeps it anyway.
    status->clearMessage();
    // Redrawing the progress re-fetches the transfer's step text in the new language.
    if (transfer->isBusy())
        transferProgressed();
}

void SessionActivity::deviceConnected()
{
    // The link reports the model again with every state read; the session starts once.
    if (connected)
        return;
    connected = true;
    // Clearing identified makes the next state load log the identity of the device now attached.
    identified = false;
    log->info(MainWindowTr::tr("Connected to %1 on %2").arg(deviceName(), exchanger->portName()));
    status->showConnection(connectionText());
}

void SessionActivity::stateLoaded()
{
    if (!connected)
        return;
    // The text is compared before and after, so a repeated state load that changes nothing does
    // not redraw the status bar.
    const QString before = connectionText();
    if (!identified) {
        identified = true;
        const QString version = fieldText(settingsImage.firmwareVersion);
        log->info(MainWindowTr::tr("Device %1: IMEI %2, firmware %3")
                      .arg(deviceName(), fieldText(settingsImage.imei), version));
        // firmwareUpdated is set by firmwarePercent at 100% and cleared after this single report.
        if (firmwareUpdated) {
            firmwareUpdated = false;
            log->success(MainWindowTr::tr("Firmware %1 \u2192 %2").arg(versionBefore, version));
        }
    }
    const QString after = connectionText();
    if (after != before)
        status->showConnection(after);
}

void SessionActivity::deviceDisconnected()
{
    if (!connected)
        return;
    connected = false;
    // Clearing identified lets a later connect identify the device afresh.
    identified = false;
    log->info(MainWindowTr::tr("Disconnected from %1").arg(deviceName()));
    status->showConnection(connectionText());
}

void SessionActivity::transferStarted()
{
    switch (transfer->operation()) {
    case SettingsTransfer::Operation::Reading:
        log->info(MainWindowTr::tr("Reading %n settings from the device", nullptr,
                                   supportedSettingIds(currentDeviceType).size()));
        break;
    case SettingsTransfer::Operation::Writing:
        log->info(MainWindowTr::tr("Writing the settings to the device"));
        break;
    case SettingsTransfer::Operation::Verifying:
        log->info(MainWindowTr::tr("Reading the settings back to verify them"));
        break;
    // For None, nothing is logged and no operation is begun.
    case SettingsTransfer::Operation::None:
        return;
    }
    // A write is one block: its bar only shows that the device is being waited for.
    const bool counted = transfer->operation() != SettingsTransfer::Operation::Writing;
    status->beginOperation(transfer->stepText(), counted ? transfer->total() : 0);
}

void SessionActivity::transferProgressed()
{
    status->updateOperation(transfer->done(), transfer->stepText());
}

void SessionActivity::transferFinished(int operation, bool completed)
{
    // The operation display is ended on every finish, completed or not, so it never lingers.
    status->endOperation();
    if (completed)
        return;
    // The device's own answers (received, applied, denied) are logged where they arrive; only an
    // end without one is told here.
    const QString text =
        SettingsTransfer::Operation(operation) == SettingsTransfer::Operation::Writing
            ? MainWindowTr::tr("Writing the settings did not finish")
            : MainWindowTr::tr("Reading the settings did not finish");
    log->failure(text);
    status->showMessage(text);
}

void SessionActivity::firmwarePercent(int percent)
{
    if (percent == 100) {
        // The link has closed the port: the version shown last is the one replaced.
        versionBefore = fieldText(settingsImage.firmwareVersion);
        firmwareUpdated = true;
        log->success(firmwareMessage);
        status->showMessage(firmwareMessage);
    } else if (percent < 0 && !firmwareMessage.isEmpty()) {
        log->failure(firmwareMessage);
    }
}
