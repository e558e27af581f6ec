/*
 * Shows a OneWireSensorsModel in a single-selection table whose rows can be dragged or moved with
 * up and down buttons, and writes the resulting order back into the settings image. The
 * constructor loads the order from the oneWireOrder setting and fills the temperatures once; later
 * calls to updateTemperatures() refresh them while the dialog is open. Every button move goes
 * through the model's moveRows, and drag and drop goes through the model's drop handling, so the
 * model alone holds the order. storeOrder() copies the sensor numbers, in row order, into the
 * setting.
 */
#include "onewiresensorsdialog.h"

#include "onewiresensorsmodel.h"
#include "settingregistry.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The arrow icons come with the application's resources; without them an arrow sign stands in.
void setArrow(QPushButton* button, const QString& icon, QChar sign)
{
    if (QFile::exists(icon))
        button->setIcon(QIcon(icon));
    else
        button->setText(sign);
}

} // namespace

OneWireSensorsDialog::OneWireSensorsDialog(QWidget* parent, int sensorCount)
    : QDialog(parent), m_model(new OneWireSensorsModel(this, sensorCount)),
      m_view(new QTableView(this)), m_up(new QPushButton(this)), m_down(new QPushButton(this))
{
    setWindowTitle(tr("1-Wire sensors settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumHeight(600);
    setMinimumWidth(280);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Place the sensors in the right order:"), this), 0, 0);

    m_view->setObjectName("oneWireOrderView");
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* vertical = m_view->verticalHeader();
    // Rows are made as short as the header allows, so the whole list of up to ten sensors fits
    // without scrolling.
    vertical->setDefaultSectionSize(vertical->minimumSectionSize());
    vertical->setFixedWidth(50);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Internal moves without overwrite mean a dragged row is reinserted between rows rather than
    // copied onto one; the model accepts drops only between and below rows.
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->viewport()->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::InternalMove);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setDragDropOverwriteMode(false);
    // The first button child of a QTableView is its top-left corner button; a label placed inside
    // it titles the row-number column, and without such a button the corner stays blank.
    if (auto* corner = m_view->findChild<QAbstractButton*>()) {
        auto* cornerLayout = new QVBoxLayout(corner);
        cornerLayout->setContentsMargins(2, 2, 2, 2);
        auto* label = new QLabel(tr("Index"), corner);
        label->setAlignment(Qt::AlignCenter);
        cornerLayout->addWidget(label);
    }
    grid->addWidget(m_view, 1, 0);

    m_up->setObjectName("oneWireUpButton");
    setArrow(m_up, "://icons/up-arrow.png", QChar(0x2191));
    m_down->setObjectName("oneWireDownButton");
    setArrow(m_down, "://icons/down-arrow.png", QChar(0x2193));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 1);
    // Nothing is selected when the dialog opens, so the arrows start disabled and the lambda below
    // enables them only while a row is selected.
    m_up->setEnabled(false);
    m_down->setEnabled(false);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const bool selected = m_view->selectionModel()->hasSelection();
        m_up->setEnabled(selected);
        m_down->setEnabled(selected);
    });
    connect(m_up, &QPushButton::clicked, this, &OneWireSensorsDialog::moveSelectedUp);
    connect(m_down, &QPushButton::clicked, this, &OneWireSensorsDialog::moveSelectedDown);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->setObjectName("buttonBox");
    box->setCenterButtons(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(box, 2, 0, 1, 2);

    // Rows must exist before temperatures are filled, because updateTemperatures only walks the
    // rows already in the model.
    m_model->loadOrder();
    m_model->updateTemperatures();
}

QVector<int> OneWireSensorsDialog::newIndexes() const
{
    return m_model->newIndexes();
}

void OneWireSensorsDialog::storeOrder() const
{
    // The loop stops at the shorter of the row count and the setting width: with rows [2, 0, 1]
    // only bytes 0 to 2 are written and any later bytes keep their old values.
    const QVector<int> order = newIndexes();
    uint8_t* field = settingField(SettingId::oneWireOrder);
    for (int i = 0; i < order.size() && i < settingWidth(SettingId::oneWireOrder); ++i)
        field[i] = uint8_t(order.at(i));
}

int OneWireSensorsDialog::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // With single selection the first selected row is the only one; -1 means nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void OneWireSensorsDialog::moveSelected(int destinationOffset)
{
    // moveRows refuses destinations outside 0..rowCount, so up on the first row (destination -1)
    // or down on the last (rowCount + 1) does nothing.
    const int row = selectedRow();
    if (row < 0)
        return;
    // Destinations count in the list before the move: one up is row - 1, one down is row + 2.
    m_model->moveRows(QModelIndex(), row, 1, QModelIndex(), row + destinationOffset);
}

void OneWireSensorsDialog::moveSelectedUp()
{
    moveSelected(-1);
}

void OneWireSensorsDialog::moveSelectedDown()
{
    // Moving row 1 of four down asks for destination 3, that is before the old row 3, which leaves
    // the row at position 2.
    moveSelected(2);
}

void OneWireSensorsDialog::updateTemperatures()
{
    m_model->updateTemperatures();
}
