/*
 * Lays out the status bar: the connection text and a message on the left, and on the right an
 * operation label with its progress bar and the activity log button. Messages clear themselves
 * after a few seconds; the operation pair is shown only between beginOperation() and
 * endOperation().
 */
#include "windowstatus.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {
// A message stays 8 seconds after it was last set.
constexpr int kMessageMs = 8000;
constexpr int kProgressWidth = 160;
constexpr int kGap = 16;
} // namespace

WindowStatus::WindowStatus(QStatusBar* bar, QAction* logToggle, QObject* parent)
    : QObject(parent), connection(new QLabel), message(new QLabel), messageTimer(new QTimer(this)),
      operation(new QLabel), progress(new QProgressBar), logButton(new QToolButton)
{
    bar->setObjectName(QStringLiteral("statusBar"));
    connection->setObjectName(QStringLiteral("connectionStatus"));
    connection->setTextInteractionFlags(Qt::TextSelectableByMouse);
    operation->setObjectName(QStringLiteral("operationStatus"));
    progress->setObjectName(QStringLiteral("operationProgress"));
    progress->setMaximumWidth(kProgressWidth);
    progress->setTextVisible(false);
    logButton->setObjectName(QStringLiteral("activityLogToggle"));
    logButton->setDefaultAction(logToggle);
    logButton->setAutoRaise(true);

    message->setObjectName(QStringLiteral("statusMessage"));
    // The right margin keeps the message from touching the connection text.
    connection->setContentsMargins(0, 0, kGap, 0);
    // On a narrow window the message gives way; the connection stays whole.
    message->setMinimumWidth(1);
    // Ignored width lets the label shrink below its text instead of widening the bar.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    messageTimer->setSingleShot(true);
    messageTimer->setInterval(kMessageMs);
    connect(messageTimer, &QTimer::timeout, message, &QLabel::clear);

    // Not QStatusBar::showMessage(): that hides the connection while a message is shown.
    bar->addWidget(connection);
    // Stretch 1 gives the message the space the other widgets leave.
    bar->addWidget(message, 1);
    bar->addPermanentWidget(operation);
    bar->addPermanentWidget(progress);
    bar->addPermanentWidget(logButton);
    // Hidden until an operation begins.
    operation->hide();
    progress->hide();
}

void WindowStatus::showConnection(const QString& text)
{
    connection->setText(text);
    connection->setAccessibleName(text);
}

QString WindowStatus::connectionText() const
{
    return connection->text();
}

void WindowStatus::clearMessage()
{
    message->clear();
    // Stopped, so the timer does not later clear a message that is no longer there.
    messageTimer->stop();
}

void WindowStatus::showMessage(const QString& text)
{
    message->setText(text);
    // Restarted each time, so every new message gets its full 8 seconds.
    messageTimer->start();
}

QString WindowStatus::messageText() const
{
    return message->text();
}

void WindowStatus::beginOperation(const QString& text, int maximum)
{
    // A maximum of 0 makes the bar a busy indicator with no percentage.
    progress->setRange(0, maximum);
    progress->setValue(0);
    operation->setText(text);
    progress->setAccessibleName(text);
    operation->show();
    progress->show();
}

void WindowStatus::updateOperation(int value, const QString& text)
{
    progress->setValue(value);
    operation->setText(text);
    progress->setAccessibleName(text);
}

void WindowStatus::endOperation()
{
    operation->hide();
    progress->hide();
}

bool WindowStatus::isOperationShown() const
{
    // isHidden() reflects hide() and show() even while the window itself is not visible, unlike
    // isVisible().
    return !progress->isHidden();
}
