/*
 * Drives one settings write as a small state machine. start snapshots the link's image and sends
 * it, the status from SettingsBlockAnswered decides between finishing and reading back, and
 * settingsRead compares the read-back with the snapshot. A disconnect during either phase ends the
 * write with LinkLost. Every path ends in finish, which returns to Idle before emitting finished.
 */
#include "settingswriter.h"

#include "deviceexchanger.h"
#include "linklog.h"

SettingsWriter::SettingsWriter(DeviceExchanger& link, QObject* parent)
    : QObject(parent), link(link), send([&link] { link.SaveSettings(); }),
      readBack([&link] { link.LoadSettings(); })
{
    connect(&link, &DeviceExchanger::SettingsBlockAnswered, this, &SettingsWriter::answered);
    connect(&link, &DeviceExchanger::DeviceDisconnected, this, [this] {
        if (isRunning())
            finish(Outcome::LinkLost);
    });
}

void SettingsWriter::setSteps(std::function<void()> send_, std::function<void()> readBack_)
{
    send = std::move(send_);
    readBack = std::move(readBack_);
}

void SettingsWriter::start(bool verify_)
{
    verify = verify_;
    notTaken.clear();
    // The snapshot is taken before sending, so later edits to the link's image do not change what
    // is compared.
    sentCopy = link.linkImage();
    sent = SettingValues::fromImage(sentCopy, link.linkModel());
    state = State::Writing;
    send();
}

void SettingsWriter::answered(quint8 status)
{
    // Answers outside Writing are ignored, such as a block reply arriving during the read-back.
    if (state != State::Writing)
        return;
    if (status != 0) {
        finish(status == 4 ? Outcome::AccessDenied : Outcome::Failed);
        return;
    }
    emit applied();
    if (!verify) {
        finish(Outcome::Applied);
        return;
    }
    state = State::ReadingBack;
    readBack();
}

void SettingsWriter::settingsRead()
{
    if (state != State::ReadingBack)
        return;
    // The read-back is taken under the sent model, so both sides cover the same settings.
    const SettingValues read = SettingValues::fromImage(link.linkImage(), sent.model());
    notTaken = compareSettings(sent, read).differences;
    for (const SettingDifference& difference : qAsConst(notTaken))
        linkLog("Setting not taken by the device:", difference.setting->id);
    finish(notTaken.isEmpty() ? Outcome::Verified : Outcome::NotTaken);
}

void SettingsWriter::finish(Outcome outcome)
{
    // Idle is set before the emit, so a handler of finished sees isRunning false and may call
    // start again.
    state = State::Idle;
    emit finished(outcome);
}
