/*
 * Builds the Help button and its menu, which holds a report action and an About action, and opens
 * that menu on F1 anywhere in the window. The texts are set at construction and again whenever the
 * button receives a language change. Saving a report asks for a path, starting in the last folder
 * used. It builds the report from whatever the inputs provider returns at that moment. The report
 * is written through a save file, so a failed write reports its reason instead of leaving a
 * partial file at the path.
 */
#include "helpmenu.h"

#include "appconfig.h"
#include "userprompts.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QToolButton>
#include <QWidget>

HelpMenu::HelpMenu(QWidget* window, InputsProvider inputs, QObject* parent)
    : QObject(parent), window(window), inputs(std::move(inputs)), helpButton(new QToolButton),
      menu(new QMenu(window)), reportAction(new QAction(this)), aboutAction(new QAction(this)),
      lastFolder(QDir::homePath())
{
    helpButton->setObjectName(QStringLiteral("helpButton"));
    menu->setObjectName(QStringLiteral("helpMenu"));
    reportAction->setObjectName(QStringLiteral("saveDiagnosticReportAction"));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
    menu->addAction(reportAction);
    menu->addAction(aboutAction);
    helpButton->setMenu(menu);
    // With an instant popup, a click anywhere on the button opens the menu at once, with no
    // separate arrow part.
    helpButton->setPopupMode(QToolButton::InstantPopup);
    helpButton->setAutoRaise(true);
    connect(reportAction, &QAction::triggered, this, &HelpMenu::saveReportAs);
    connect(aboutAction, &QAction::triggered, this, &HelpMenu::showAbout);

    // F1 anywhere in the window opens the menu.
    auto* open = new QAction(this);
    open->setObjectName(QStringLiteral("helpMenuShortcut"));
    open->setShortcut(QKeySequence::HelpContents);
    // Window context: the shortcut fires while any widget of this window has focus, not only the
    // button.
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, helpButton, &QToolButton::showMenu);
    window->addAction(open);

    // The button receives a language change event when the application's translators change, so
    // watching it is enough to follow a language switch.
    helpButton->installEventFilter(this);
    retranslate();
}

bool HelpMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == helpButton && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void HelpMenu::retranslate()
{
    helpButton->setText(tr("Help"));
    helpButton->setAccessibleName(tr("Help"));
    helpButton->setToolTip(tr("Diagnostic report and program version (F1)"));
    reportAction->setText(tr("Save diagnostic report..."));
    reportAction->setToolTip(
        tr("Save versions, logs and the configuration (without passwords) for a support request"));
    aboutAction->setText(tr("About Tarn configurator"));
}

void HelpMenu::saveReportAs()
{
    // The suggested name carries the current time to the second, so successive reports do not
    // suggest the same file.
    const QString suggested =
        QDir(lastFolder)
            .filePath(
                QStringLiteral("tarn-diagnostic-report-%1.txt")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    const QString path = userPrompts().saveFileName(window, tr("Save diagnostic report"), suggested,
                                                    tr("Text files (*.txt)"));
    if (path.isEmpty())
        return;
    // Remembered even when the write then fails, so the next dialog starts in the folder the user
    // picked.
    lastFolder = QFileInfo(path).absolutePath();
    QString error;
    if (!saveReport(path, &error)) {
        userPrompts().showMessage(window, QMessageBox::Critical, tr("Error"), error);
        return;
    }
    emit reportSaved(path);
}

bool HelpMenu::saveReport(const QString& path, QString* error) const
{
    const QByteArray bytes = DiagnosticReport::build(inputs()).toUtf8();
    QSaveFile file(path);
    // A short write or a failed commit counts as failure too; the reason then comes from the save
    // file's error string.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = tr("The diagnostic report cannot be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void HelpMenu::showAbout()
{
    userPrompts().showMessage(
        window, QMessageBox::Information, tr("About Tarn configurator"),
        tr("Tarn configurator %1\nQt %2\n\nSets up Tarn telemetry devices over their USB or "
           "serial link.")
            .arg(QLatin1String(appVersion), QLatin1String(qVersion())));
}
