#pragma once

#include "windowjournal.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// Who the window's journal records name and where it keeps them: the station, the operator and
// the journal's address (a file, or a PostgreSQL database shared by several stations). An address
// that cannot be used is told under its field and keeps the dialog open.
class JournalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit JournalDialog(QWidget* parent = nullptr);

    void setSettings(const WindowJournalSettings& settings);
    WindowJournalSettings settings() const;

    void accept() override;

private:
    QLineEdit* stationEdit;
    QLineEdit* operatorEdit;
    QLineEdit* addressEdit;
    QLabel* addressProblem;
};
