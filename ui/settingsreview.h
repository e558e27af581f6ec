#pragma once

#include "settingdisplay.h"
#include "settingsdiff.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;

// One changed setting as the review shows it: where it is edited, its label, and the two values
// reduced to their differing parts.
struct ReviewRow
{
    QString page;
    QString label;
    QString before;
    QString after;
};

// Rows for the differences of a comparison (a: before, b: after); `pageOf` names the page a
// setting is edited on. Secrets are masked.
QList<ReviewRow> reviewRows(const QList<SettingDifference>& differences,
                            const std::function<QString(uint16_t)>& pageOf);

// The review before settings reach the device or the editor: a table of page, setting, value
// before and value after, with a sentence above it, and the buttons to go on or to stop. With no
// row it says so, and going on stays possible.
class SettingsReviewDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Write, // before Apply: on the device -> to write
        Load,  // before a settings file is loaded: in the editor -> from the file
        Show,  // the unapplied changes, to look at
    };

    SettingsReviewDialog(Purpose purpose, const QList<ReviewRow>& rows, QWidget* parent = nullptr);

    // A sentence shown before the table's own summary (another model, nothing read yet).
    void setNote(const QString& note);
    // Offers the switch that turns the review before writing off (or on again); `on` is its
    // current state.
    void offerReviewSwitch(bool on);
    bool reviewWanted() const;

    QTableWidget* table() const { return rowsTable; }
    QString summaryText() const;

private:
    QString summary(Purpose purpose, int rows) const;

    QLabel* note;
    QLabel* summaryLabel;
    QTableWidget* rowsTable;
    QCheckBox* reviewSwitch;
};
