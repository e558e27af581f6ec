/*
 * Writes the editor's settings to the device. apply optionally shows a review dialog, then asks
 * the transfer to start writing. The SettingsWriter sends the blocks and then has the transfer
 * read the settings back to verify them, and takeReadBack hands a finished read to the writer
 * while it waits for one. The writer's outcome is handled on a later event-loop turn: a verified
 * write marks the device as read, and values the device did not take go back into the editor and
 * are reported. The review switch lives in reviewEnabled and is announced through
 * reviewEnabledChanged.
 */
#include "settingsapply.h"

#include "activitylog.h"
#include "devicetypes.h"
#include "mainwindowtr.h"
#include "settingdisplay.h"
#include "settingsimage.h"
#include "settingsreview.h"
#include "settingstransfer.h"
#include "unappliedchanges.h"
#include "userprompts.h"
#include "windowstatus.h"

#include <QTimer>

#include <cstring>

SettingsApply::SettingsApply(DeviceExchanger& link, const Window& window, QObject* parent)
    : QObject(parent), writer(link), window(window)
{
    // The writer sends through the window's block sender, and verification starts through the
    // transfer, so the read-back shows its progress like any other read.
    writer.setSteps(window.sendBlock, [this] { this->window.transfer->startVerifying(); });
    // Told after the link's own texts for the same answer ("Device settings received").
    connect(&writer, &SettingsWriter::finished, this, [this](SettingsWriter::Outcome outcome) {
        // The outcome is captured by value because the slot runs on a later turn of the event
        // loop.
        QTimer::singleShot(0, this, [this, outcome] { finished(outcome); });
    });
}

void SettingsApply::apply()
{
    // A cancelled review stops the write before anything is sent.
    if (reviewEnabled && !review())
        return;
    // The writer is started from the transfer's callback, not directly here.
    window.transfer->startWriting([this] { writer.start(true); });
}

bool SettingsApply::review()
{
    const SettingsComparison changes = window.changes->changes();
    QList<ReviewRow> rows;
    QString note;
    // When the device has been read, only the settings that differ are listed; otherwise every
    // supported setting is listed.
    if (window.changes->knowsDevice()) {
        rows = reviewRows(changes.differences, window.pageOf);
    } else {
        // Nothing read from this device to compare with: every setting is shown as written.
        note = MainWindowTr::tr("The settings have not been read from this device, so every "
                                "setting of %1 is written as the editor holds it.")
                   .arg(deviceSelectorName(currentDeviceType));
        const SettingValues editor = SettingValues::fromImage(settingsImage, currentDeviceType);
        for (const SettingInfo* setting : editor.settings())
            rows.append({window.pageOf(setting->id), setting->displayLabel(),
                         MainWindowTr::tr("not read"),
                         SettingDisplay::text(*setting, editor.value(setting->id))});
    }
    SettingsReviewDialog dialog(SettingsReviewDialog::Purpose::Write, rows, window.dialogParent);
    dialog.setNote(note);
    dialog.offerReviewSwitch(true);
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return false;
    // Accepting with the review switch off still writes, but later applies skip the dialog.
    if (!dialog.reviewWanted()) {
        reviewEnabled = false;
        emit reviewEnabledChanged(false);
    }
    return true;
}

void SettingsApply::showChanges()
{
    SettingsReviewDialog dialog(SettingsReviewDialog::Purpose::Show,
                                reviewRows(window.changes->changes().differences, window.pageOf),
                                window.dialogParent);
    dialog.offerReviewSwitch(reviewEnabled);
    userPrompts().execDialog(&dialog);
    // reviewEnabledChanged is emitted only when the user changed the choice.
    if (dialog.reviewWanted() != reviewEnabled) {
        reviewEnabled = dialog.reviewWanted();
        emit reviewEnabledChanged(reviewEnabled);
    }
}

bool SettingsApply::takeReadBack()
{
    // False means the writer is not waiting for a read-back, so the caller treats the read as an
    // ordinary one.
    if (!writer.isReadingBack())
        return false;
    writer.settingsRead();
    return true;
}

void SettingsApply::finished(SettingsWriter::Outcome outcome)
{
    emit writeFinished(outcome);
    switch (outcome) {
    case SettingsWriter::Outcome::Verified: {
        // Marking the device as read makes the verified editor contents the device's baseline, so
        // no unapplied changes remain.
        window.changes->deviceRead();
        const QString text = MainWindowTr::tr("Settings written and verified");
        window.log->success(text);
        window.status->showMessage(text);
        emit editorChanged();
        return;
    }
    case SettingsWriter::Outcome::NotTaken:
        reportNotTaken();
        return;
    case SettingsWriter::Outcome::Applied:
    case SettingsWriter::Outcome::AccessDenied:
    case SettingsWriter::Outcome::Failed:
    case SettingsWriter::Outcome::LinkLost:
        // The device's own answer, or the lost link, is told where it arrives.
        return;
    }
}

// The image holds what was read back: that is what the device has. The values it did not take go
// back into the editor, where they show as unapplied changes to write again.
void SettingsApply::reportNotTaken()
{
    // The read-back image becomes the baseline first, so the values copied in below differ from it
    // and show as unapplied.
    window.changes->deviceRead();
    const SettingsImage& sent = writer.sentImage();
    QStringList lines;
    QStringList labels;
    for (const SettingDifference& difference : writer.differences()) {
        const SettingInfo& setting = *difference.setting;
        // Each differing setting's bytes are copied from the sent image into settingsImage at that
        // setting's offset and width.
        std::memcpy(setting.field(), reinterpret_cast<const uint8_t*>(&sent) + setting.offset,
                    setting.width);
        const SettingDisplay::Difference shown =
            SettingDisplay::difference(setting, difference.a, difference.b);
        lines.append(MainWindowTr::tr("%1: sent %2, read back %3")
                         .arg(setting.displayLabel(), shown.a, shown.b));
        labels.append(setting.displayLabel());
    }
    emit editorChanged();
    // The count picks the message: one difference gets the singular text, and three get the %n
    // plural form filled with 3.
    const int count = writer.differences().size();
    window.log->failure(
        MainWindowTr::tr("The device did not take: %1").arg(labels.join(QStringLiteral(", "))));
    userPrompts().showMessage(
        window.dialogParent, QMessageBox::Critical, MainWindowTr::tr("Error"),
        (count == 1 ? MainWindowTr::tr("The device applied the settings, but reading them back "
                                       "shows that it did not take one of them:")
                    : MainWindowTr::tr("The device applied the settings, but reading them back "
                                       "shows that it did not take %n of them:",
                                       nullptr, count)) +
            QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
            MainWindowTr::tr("These values stay in the editor as unapplied changes."));
}
