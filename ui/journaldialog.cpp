/*
 * A modal dialog that edits the station, the operator and the journal address recorded with each
 * write. The placeholders show the default values. setSettings fills the three fields, and
 * settings() returns their texts trimmed. OK closes the dialog only when the trimmed address
 * parses without a problem. Otherwise the problem is shown in red below the address field, and the
 * next edit of the address hides it again.
 */
#include "journaldialog.h"

#include "journallocation.h"
#include "stationnames.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

JournalDialog::JournalDialog(QWidget* parent)
    : QDialog(parent), stationEdit(new QLineEdit(this)), operatorEdit(new QLineEdit(this)),
      addressEdit(new QLineEdit(this)), addressProblem(new QLabel(this))
{
    setObjectName(QStringLiteral("journalDialog"));
    setWindowTitle(tr("Journal"));
    setModal(true);
    setMinimumWidth(480);

    auto* intro = new QLabel(
        tr("Every settings write and firmware update done in this window is recorded in the "
           "journal with the station and the operator named here."),
        this);
    intro->setWordWrap(true);

    stationEdit->setObjectName(QStringLiteral("journalStationEdit"));
    stationEdit->setPlaceholderText(StationNames::defaultStation());
    operatorEdit->setObjectName(QStringLiteral("journalOperatorEdit"));
    operatorEdit->setPlaceholderText(StationNames::defaultOperator());
    addressEdit->setObjectName(QStringLiteral("journalAddressEdit"));
    addressEdit->setPlaceholderText(JournalLocation::defaultLocation().path);
    addressEdit->setToolTip(
        tr("A journal file, or postgresql://USER@HOST[:PORT]/DB for a journal shared by several "
           "stations. Its password is taken from the system keyring (tarnctl journal login)."));
    addressProblem->setObjectName(QStringLiteral("journalAddressProblem"));
    addressProblem->setWordWrap(true);
    addressProblem->setStyleSheet(QStringLiteral("color: #b00020;"));
    addressProblem->hide();
    // textEdited is emitted only for user edits, not for setText, so loading settings does not
    // hide a problem that is shown.
    connect(addressEdit, &QLineEdit::textEdited, addressProblem, &QLabel::hide);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    stationEdit->setAccessibleName(tr("Station"));
    operatorEdit->setAccessibleName(tr("Operator"));
    addressEdit->setAccessibleName(tr("Journal address"));

    auto* form = new QFormLayout;
    form->addRow(tr("Station:"), stationEdit);
    form->addRow(tr("Operator:"), operatorEdit);
    form->addRow(tr("Journal:"), addressEdit);
    // The empty label text keeps the problem message in the field column, right under the address.
    form->addRow(QString(), addressProblem);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void JournalDialog::setSettings(const WindowJournalSettings& settings)
{
    stationEdit->setText(settings.station);
    operatorEdit->setText(settings.operatorName);
    addressEdit->setText(settings.address);
}

WindowJournalSettings JournalDialog::settings() const
{
    WindowJournalSettings settings;
    // Trimmed, so a field holding only spaces comes back empty.
    settings.station = stationEdit->text().trimmed();
    settings.operatorName = operatorEdit->text().trimmed();
    settings.address = addressEdit->text().trimmed();
    return settings;
}

void JournalDialog::accept()
{
    QString problem;
    // The parse result itself is dropped; a non-empty problem text is the only test of the
    // address.
    JournalLocation::parse(addressEdit->text().trimmed(), &problem);
    if (!problem.isEmpty()) {
        addressProblem->setText(problem);
        addressProblem->show();
        // Focus goes back to the address so it can be corrected while the dialog stays open.
        addressEdit->setFocus();
        return;
    }
    QDialog::accept();
}
