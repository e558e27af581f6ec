#include "flowlayout.h"

#include <QBoxLayout>
#include <QWidget>

FlowLayout::FlowLayout(bool fillRows, QWidget* parent) : QLayout(parent), fillRows(fillRows) {}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

FlowLayout* FlowLayout::replace(QBoxLayout* row, bool fillRows)
{
    auto* outer = qobject_cast<QBoxLayout*>(row->parent());
    Q_ASSERT(outer);
    const int index = outer->indexOf(row);
    auto* flow = new FlowLayout(fillRows);
    flow->setObjectName(row->objectName());
    flow->setSpacing(row->spacing());
    flow->setContentsMargins(row->contentsMargins());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget())
            flow->addWidget(widget);
        delete item;
    }
    outer->removeItem(row);
    delete row;
    outer->insertLayout(index, flow);
    return flow;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest widget: every other one can go to a row of its own.
    QSize size;
    for (QLayoutItem* item : items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything in one row.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? gap() : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap() const
{
    // A flow made in code without a spacing of its own takes the usual one of the style.
    constexpr int kDefaultSpacing = 6;
    return spacing() >= 0 ? spacing() : kDefaultSpacing;
}

int FlowLayout::itemHeight(QLayoutItem* item, int width)
{
    // Asked of the widget itself: the item's own cache can keep a height from before a text
    // changed (a language switch rewraps labels).
    if (QWidget* widget = item->widget()) {
        const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                                       : widget->sizeHint().height();
        return qMax(wanted, widget->minimumSizeHint().height());
    }
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = this->gap();
    int top = area.top();
    QList<QLayoutItem*> row;
    int rowWidth = 0;

    // Places one row: each widget its preferred width (plus a share of the spare width when rows
    // are filled, up to its maximum), never wider than the area.
    const auto placeRow = [&](const QList<QLayoutItem*>& widgets, int used) {
        const int spare = fillRows ? qMax(0, area.width() - used) : 0;
        int x = area.left();
        int height = 0;
        for (int i = 0; i < widgets.size(); ++i) {
            QLayoutItem* item = widgets[i];
            const int share = spare / widgets.size() + (i < spare % widgets.size() ? 1 : 0);
            const int width = qMin(
                qMin(item->sizeHint().width() + share, item->maximumSize().width()), area.width());
            const int itemH = itemHeight(item, width);
            if (apply)
                item->setGeometry(QRect(x, top, width, itemH));
            x += width + gap;
            height = qMax(height, itemH);
        }
        return height;
    };

    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const int width = qMin(item->sizeHint().width(), area.width());
        const int needed = row.isEmpty() ? width : rowWidth + gap + width;
        if (!row.isEmpty() && needed > area.width()) {
            top += placeRow(row, rowWidth) + gap;
            row.clear();
            rowWidth = 0;
        }
        rowWidth = row.isEmpty() ? width : rowWidth + gap + width;
        row.append(item);
    }
    if (!row.isEmpty())
        top += placeRow(row, rowWidth);
    else if (top > area.top())
        top -= gap;
    return top - rect.top() + contentsMargins().bottom();
}
