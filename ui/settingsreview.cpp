/*
 * Builds the rows and the dialog that show setting differences before a write or a file load, or
 * only for viewing. reviewRows() turns each SettingDifference into a page, a label and the two
 * values in the form SettingDisplay::difference gives them. The constructor fills a read-only
 * four-column table and picks the window title, headers and buttons by Purpose. The note and the
 * review switch stay hidden until setNote() or offerReviewSwitch() is called, and summary() gives
 * the sentence above the table, with separate wording for zero rows and one row.
 */
#include "settingsreview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the table; ColumnCount sizes it in the constructor.
enum Column
{
    PageColumn,
    SettingColumn,
    BeforeColumn,
    AfterColumn,
    ColumnCount
};

constexpr int kMinimumWidth = 720;
constexpr int kMinimumHeight = 360;

// Cells are enabled and selectable but not editable; the tooltip repeats the full text where a
// narrow column wraps or cuts it.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

QList<ReviewRow> reviewRows(const QList<SettingDifference>& differences,
                            const std::function<QString(uint16_t)>& pageOf)
{
    QList<ReviewRow> rows;
    for (const SettingDifference& difference : differences) {
        // difference.setting is dereferenced without a check, so each difference must carry a
        // setting.
        const SettingDisplay::Difference shown =
            SettingDisplay::difference(*difference.setting, difference.a, difference.b);
        // The page comes from the caller's pageOf, so an unknown ID shows whatever text that
        // function returns for it.
        rows.append(
            {pageOf(difference.setting->id), difference.setting->displayLabel(), shown.a, shown.b});
    }
    return rows;
}

// The table is created with one row per ReviewRow and ColumnCount columns, so the loop below fills
// existing rows with setItem rather than appending.
SettingsReviewDialog::SettingsReviewDialog(Purpose purpose, const QList<ReviewRow>& rows,
                                           QWidget* parent)
    : QDialog(parent), note(new QLabel(this)), summaryLabel(new QLabel(this)),
      rowsTable(new QTableWidget(rows.size(), ColumnCount, this)), reviewSwitch(new QCheckBox(this))
{
    setObjectName(QStringLiteral("settingsReview"));
    setWindowTitle(purpose == Purpose::Load ? tr("Load settings") : tr("Review the changes"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    note->setObjectName(QStringLiteral("reviewNote"));
    note->setWordWrap(true);
    // Hidden by default; setNote() shows it only for a non-empty text.
    note->hide();
    summaryLabel->setObjectName(QStringLiteral("reviewSummary"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setText(summary(purpose, rows.size()));

    rowsTable->setObjectName(QStringLiteral("reviewTable"));
    rowsTable->setAccessibleName(tr("Changed settings"));
    // Load compares the editor with the file; Write and Show compare the device with what is to be
    // written.
    const bool fromFile = purpose == Purpose::Load;
    rowsTable->setHorizontalHeaderLabels({tr("Page"), tr("Setting"),
                                          fromFile ? tr("In the editor") : tr("On the device"),
                                          fromFile ? tr("From the file") : tr("To write")});
    for (int row = 0; row < rows.size(); ++row) {
        const ReviewRow& r = rows.at(row);
        rowsTable->setItem(row, PageColumn, cell(r.page));
        rowsTable->setItem(row, SettingColumn, cell(r.label));
        rowsTable->setItem(row, BeforeColumn, cell(r.before));
        rowsTable->setItem(row, AfterColumn, cell(r.after));
    }
    rowsTable->verticalHeader()->hide();
    rowsTable->setWordWrap(true);
    rowsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = rowsTable->horizontalHeader();
    // Page and setting columns fit their contents, and the two value columns share the remaining
    // width.
    header->setSectionResizeMode(PageColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SettingColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(BeforeColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(AfterColumn, QHeaderView::Stretch);
    // Called after the items are set, so wrapped values get their full row height.
    rowsTable->resizeRowsToContents();
    // With no row the table is hidden; the stretch added below then keeps the summary at the top
    // and the buttons at the bottom.
    rowsTable->setVisible(!rows.isEmpty());

    reviewSwitch->setObjectName(QStringLiteral("reviewBeforeWrite"));
    reviewSwitch->setText(tr("Show this review before writing settings"));
    reviewSwitch->hide();

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("reviewButtons"));
    // The buttons take the focus first: Enter goes on, and the table shows no focus frame.
    if (purpose == Purpose::Show) {
        // Show has only Close, whose rejected signal is connected to accept, so the Close button
        // ends the dialog as Accepted.
        buttons->addButton(QDialogButtonBox::Close)->setFocus();
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    } else {
        // Write and Load get a default accept button named after the action, plus Cancel, which
        // rejects.
        QPushButton* go =
            buttons->addButton(purpose == Purpose::Load ? tr("Load") : tr("Write to the device"),
                               QDialogButtonBox::AcceptRole);
        go->setObjectName(QStringLiteral("reviewAccept"));
        go->setDefault(true);
        go->setFocus();
        buttons->addButton(QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(summaryLabel);
    layout->addWidget(rowsTable, 1);
    if (rows.isEmpty())
        layout->addStretch(1);
    layout->addWidget(reviewSwitch);
    layout->addWidget(buttons);
}

QString SettingsReviewDialog::summary(Purpose purpose, int rows) const
{
    // Each purpose returns from its case; the final return is reached only for a value outside the
    // enum.
    switch (purpose) {
    case Purpose::Write:
        if (rows == 0)
            return tr("No setting differs from what was read from the device. The settings can "
                      "be written all the same.");
        // One row gets its own sentence instead of the plural form with %n.
        return rows == 1 ? tr("1 setting will change on the device:")
                         : tr("%n settings will change on the device:", nullptr, rows);
    case Purpose::Load:
        if (rows == 0)
            return tr("The file holds the settings the editor already has.");
        return rows == 1 ? tr("Loading the file changes 1 setting in the editor:")
                         : tr("Loading the file changes %n settings in the editor:", nullptr, rows);
    case Purpose::Show:
        if (rows == 0)
            return tr("No setting differs from what was read from the device.");
        return rows == 1
                   ? tr("1 setting differs from what was read from the device:")
                   : tr("%n settings differ from what was read from the device:", nullptr, rows);
    }
    return QString();
}

void SettingsReviewDialog::setNote(const QString& text)
{
    note->setText(text);
    // An empty text hides the note again.
    note->setVisible(!text.isEmpty());
}

void SettingsReviewDialog::offerReviewSwitch(bool on)
{
    // The state is set before the switch is shown; reviewWanted() reads the check state even when
    // it was never offered.
    reviewSwitch->setChecked(on);
    reviewSwitch->show();
}

bool SettingsReviewDialog::reviewWanted() const
{
    return reviewSwitch->isChecked();
}

QString SettingsReviewDialog::summaryText() const
{
    return summaryLabel->text();
}
