#pragma once

#include <QDockWidget>
#include <QString>

class ActivityLog;
class QPlainTextEdit;
class QPushButton;

// The activity log as a dockable panel at the foot of the window: the lines as selectable text,
// a button that copies them and one that saves them as a text file for a service report.
class ActivityLogDock : public QDockWidget
{
    Q_OBJECT

public:
    ActivityLogDock(ActivityLog* log, QWidget* parent = nullptr);

    // Writes every line to `path` as UTF-8 text; false (with the reason in `error`) on failure.
    bool saveTo(const QString& path, QString* error = nullptr) const;

public slots:
    // Copies the selected lines, or all of them when nothing is selected.
    void copy();
    // Asks for a file name and saves the log there.
    void save();

protected:
    void changeEvent(QEvent* event) override;

private:
    void appendEntry(const QString& line);
    void retranslate();

    ActivityLog* log;
    QPlainTextEdit* view;
    QPushButton* copyButton;
    QPushButton* saveButton;
    QString lastFolder;
    bool followNewest = true;
};
