/*
 * A dock panel that mirrors an ActivityLog. It first shows the entries that already exist, then
 * follows the log's recorded and cleared signals. Copy takes the selection or the whole log. Save
 * asks for a path and writes the log's own text, not the view's, through QSaveFile. The view
 * scrolls to the newest line only while followNewest is set, and scrolling to the bottom sets it
 * again.
 */
#include "activitylogdock.h"

#include "activitylog.h"
#include "userprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Lines kept on screen; the log itself keeps its own bound.
constexpr int kViewLines = ActivityLog::kMaxEntries;
// The least height of the text view, in pixels, so the dock never shrinks to nothing.
constexpr int kViewHeight = 60;
} // namespace

ActivityLogDock::ActivityLogDock(ActivityLog* log, QWidget* parent)
    : QDockWidget(parent), log(log), view(new QPlainTextEdit), copyButton(new QPushButton),
      saveButton(new QPushButton), lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("activityLogDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    view->setObjectName(QStringLiteral("activityLogView"));
    view->setReadOnly(true);
    view->setUndoRedoEnabled(false);
    // The view keeps as many lines as the log does, so older lines leave both at the same count.
    view->setMaximumBlockCount(kViewLines);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setMinimumHeight(kViewHeight);
    copyButton->setObjectName(QStringLiteral("activityLogCopy"));
    saveButton->setObjectName(QStringLiteral("activityLogSave"));
    connect(copyButton, &QPushButton::clicked, this, &ActivityLogDock::copy);
    connect(saveButton, &QPushButton::clicked, this, &ActivityLogDock::save);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
    setWidget(content);

    // Follow the newest line unless the user scrolled back to read an older one. Kept as a state
    // rather than read off the scroll bar when a line comes: a view made smaller keeps its top line
    // and would otherwise stop following.
    QScrollBar* bar = view->verticalScrollBar();
    // Scrolling to the bottom turns following back on, and scrolling anywhere else turns it off.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followNewest = value == bar->maximum(); });
    // A new line grows the range; while following, the bar moves to the new end.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followNewest)
            bar->setValue(maximum);
    });

    // The existing entries are shown before the connection is made, so each entry appears once.
    for (const ActivityLog::Entry& entry : log->entries())
        appendEntry(ActivityLog::format(entry));
    connect(log, &ActivityLog::recorded, this,
            [this](const ActivityLog::Entry& entry) { appendEntry(ActivityLog::format(entry)); });
    // The view is cleared along with the log, so the two stay the same.
    connect(log, &ActivityLog::cleared, view, &QPlainTextEdit::clear);
    retranslate();
}

void ActivityLogDock::appendEntry(const QString& line)
{
    view->appendPlainText(line);
}

void ActivityLogDock::copy()
{
    // A copy of the selection is taken so that replace does not touch the view's text.
    QString selected = view->textCursor().selectedText();
    // A selection across lines uses the paragraph separator; the clipboard gets plain line ends.
    QApplication::clipboard()->setText(
        selected.isEmpty() ? log->text() : selected.replace(QChar::ParagraphSeparator, '\n'));
}

void ActivityLogDock::save()
{
    // The suggested name carries the current time as yyyyMMdd-hhmmss, in the last folder used or
    // at first the home folder.
    const QString suggested =
        QDir(lastFolder)
            .filePath(
                QStringLiteral("tarn-activity-%1.txt")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    const QString path = userPrompts().saveFileName(this, tr("Save activity log"), suggested,
                                                    tr("Text files (*.txt)"));
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty())
        return;
    // The next save starts in the folder chosen this time, even if this write fails.
    lastFolder = QFileInfo(path).absolutePath();
    QString error;
    if (!saveTo(path, &error))
        userPrompts().showMessage(this, QMessageBox::Critical, tr("Error"), error);
}

bool ActivityLogDock::saveTo(const QString& path, QString* error) const
{
    QSaveFile file(path);
    const QByteArray bytes = log->text().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed open leaves an existing file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = tr("The activity log cannot be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void ActivityLogDock::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The event is still passed to the base class after the texts are updated.
    QDockWidget::changeEvent(event);
}

void ActivityLogDock::retranslate()
{
    setWindowTitle(tr("Activity log"));
    view->setAccessibleName(tr("Activity log"));
    copyButton->setText(tr("Copy"));
    copyButton->setToolTip(tr("Copy the selected lines, or the whole log"));
    saveButton->setText(tr("Save..."));
    saveButton->setToolTip(tr("Save the log as a text file"));
}
