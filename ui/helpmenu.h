#pragma once

#include "diagnosticreport.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The window's Help button (in the status bar, F1) and its menu: "Save diagnostic report..." for
// a support request, and the program's version.
class HelpMenu : public QObject
{
    Q_OBJECT

public:
    using InputsProvider = std::function<DiagnosticReport::Inputs()>;

    HelpMenu(QWidget* window, InputsProvider inputs, QObject* parent = nullptr);

    QToolButton* button() const { return helpButton; }

    // Writes the report to `path`; false with the reason in `error` when it could not.
    bool saveReport(const QString& path, QString* error = nullptr) const;

signals:
    // A report was written to `path`.
    void reportSaved(const QString& path);

public slots:
    // Asks where to put the report and writes it there.
    void saveReportAs();
    void showAbout();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslate();

    QWidget* window;
    InputsProvider inputs;
    QToolButton* helpButton;
    QMenu* menu;
    QAction* reportAction;
    QAction* aboutAction;
    QString lastFolder;
};
