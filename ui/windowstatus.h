#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;

// The window's status bar: the connection on the left, short-lived messages beside it, and on the
// right the progress of a long device operation and the switch of the activity-log panel.
class WindowStatus : public QObject
{
    Q_OBJECT

public:
    // Fills `bar`; `logToggle` shows and hides the activity-log panel.
    WindowStatus(QStatusBar* bar, QAction* logToggle, QObject* parent = nullptr);

    void showConnection(const QString& text);
    QString connectionText() const;
    // A message that goes away by itself after a while.
    void showMessage(const QString& text);
    QString messageText() const;
    void clearMessage();

    // A long operation: `text` names the step; `maximum` 0 shows a busy bar without steps.
    void beginOperation(const QString& text, int maximum);
    void updateOperation(int value, const QString& text);
    void endOperation();
    bool isOperationShown() const;

private:
    QLabel* connection;
    QLabel* message;
    QTimer* messageTimer;
    QLabel* operation;
    QProgressBar* progress;
    QToolButton* logButton;
};
