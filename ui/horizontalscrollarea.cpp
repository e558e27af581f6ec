#include "horizontalscrollarea.h"

#include <QEvent>
#include <QScrollBar>

HorizontalScrollArea::HorizontalScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
    // Rows shown or hidden by the model layout change the editor's height.
    content->installEventFilter(this);
}

int HorizontalScrollArea::contentHeight() const
{
    // Room for the scroll bar is kept, so the height does not jump when it appears.
    return widget()->sizeHint().height() + horizontalScrollBar()->sizeHint().height();
}

QSize HorizontalScrollArea::sizeHint() const
{
    return {widget()->sizeHint().width(), contentHeight()};
}

QSize HorizontalScrollArea::minimumSizeHint() const
{
    return {0, contentHeight()};
}

bool HorizontalScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
