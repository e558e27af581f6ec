/*
 * Builds one test main window and takes it down again. The requested configuration is saved to
 * settings.cfg in the temporary folder before the window exists; a journal path inside that folder
 * is added unless the caller gave one. The window is created over a new DeviceExchanger with a
 * shortened start-up click. Helpers look widgets up by object name, and answerReviews installs a
 * handler that records review summaries. The destructor destroys the window before the prompt
 * recorder checks that every prompt was seen.
 */
#include "windowfixture.h"

#include "deviceexchanger.h"
#include "settingsreview.h"
#include "settingssaver.h"
#include "windowtimings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

namespace {

std::unique_ptr<MainWindow> windowWithShortTimings(const QString& configPath,
                                                   QHash<QString, QVariant> configuration)
{
    // The window's journal stays in the test's folder, away from the user's own.
    const QString journalKey = QStringLiteral("journal");
    // A journal entry the caller passed is kept as it is; journal.sqlite beside the configuration
    // file is used only when none is given.
    if (!configuration.contains(journalKey))
        configuration.insert(
            journalKey, QFileInfo(configPath).dir().filePath(QStringLiteral("journal.sqlite")));
    SettingsSaver saver(configPath);
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it)
        saver.setValue(it.key(), it.value());
    saver.save();
    // This is set before the window is made, so the value is already in place when the constructor
    // below runs.
    windowTimings().firstPageClick = 1;
    return std::make_unique<MainWindow>(new DeviceExchanger, configPath);
}

} // namespace

// This depends on member order: workDir and recorded are declared before mainWindow, so the folder
// and the prompt recorder exist when the window is built, and windowDriver, declared after it,
// gets a live pointer.
WindowFixture::WindowFixture(const QHash<QString, QVariant>& configuration)
    : mainWindow(windowWithShortTimings(configPath(), configuration)),
      windowDriver(mainWindow.get())
{
    // The start-up click on the System page is animated: let it land before the test acts.
    QTest::qWait(20);
}

WindowFixture::~WindowFixture()
{
    // The window goes first so that verifyAllSeen runs after everything it did on closing.
    mainWindow.reset();
    recorded.verifyAllSeen();
}

void WindowFixture::click(const QString& button)
{
    auto* widget = find<QAbstractButton>(button);
    // On failure QVERIFY2 returns from this function with the button name as the message, so a
    // missing button is never dereferenced.
    QVERIFY2(widget, qPrintable(button));
    widget->click();
}

int WindowFixture::currentPage() const
{
    return find<QTabWidget>(QStringLiteral("tabWidget"))->currentIndex();
}

uint8_t WindowFixture::selectedModel() const
{
    return uint8_t(find<QComboBox>(QStringLiteral("DeviceModel"))->currentData().toInt());
}

void WindowFixture::answerReviews(bool accept)
{
    // This replaces any handler set before, so only the latest `accept` applies.
    recorded.dialogHandler = [this, accept](QDialog* dialog) {
        auto* review = qobject_cast<SettingsReviewDialog*>(dialog);
        if (!review) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") +
                                    dialog->metaObject()->className()),
                         __FILE__, __LINE__);
            // The dialog is still closed after the failure is recorded, so the window is not left
            // waiting in exec().
            return int(QDialog::Rejected);
        }
        reviews.append(review->summaryText());
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
}

QStringList WindowFixture::logged(ActivityLog::Outcome outcome) const
{
    QStringList texts;
    for (const ActivityLog::Entry& entry : mainWindow->activityLog()->entries()) {
        if (entry.outcome == outcome)
            texts << entry.text;
    }
    return texts;
}
