#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

// Lays its widgets out in rows from left to right and starts a new row when the next one does not
// fit, so groups that stand side by side on a wide window stack on a narrow one instead of asking
// for horizontal scrolling. Widgets keep their preferred height and sit at the top of their row;
// with `fillRows` the spare width of a row is shared out among its widgets.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(bool fillRows, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // Puts a flow in the place of `row` (a box layout inside another box layout), with the same
    // widgets in the same order and the same object name; spacers are dropped. Returns the flow.
    static FlowLayout* replace(QBoxLayout* row, bool fillRows);

    void addItem(QLayoutItem* item) override;
    int count() const override { return items.size(); }
    QLayoutItem* itemAt(int index) const override { return items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    int gap() const;
    static int itemHeight(QLayoutItem* item, int width);

    QList<QLayoutItem*> items;
    bool fillRows;
};
