/*
 * Tints a settings editor and puts a reason in front of its tooltip, keeping all state in dynamic
 * properties of the widget itself, so no list of marked editors is needed. setMark saves the
 * editor's own tooltip before marking and restores it on unmarking; markOf reads the mark back
 * from the same property.
 */
#include "editormarks.h"

#include <QCheckBox>
#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace EditorMarks {

namespace {

const char kMarkProperty[] = "settingMark";
const char kOwnToolTipProperty[] = "ownToolTip";
const char kMarkToolTipProperty[] = "markToolTip";

// Kept and Changed get different background tints; any other mark gets the Changed tint.
QColor tint(Mark mark)
{
    return mark == Mark::Kept ? QColor(255, 214, 214) : QColor(255, 236, 170);
}

} // namespace

void setMark(QWidget* widget, Mark mark, const QString& reason)
{
    const Mark previous = markOf(widget);
    if (previous == Mark::None && mark == Mark::None)
        return;
    // The editor's owner may have set a new tooltip (a language switch) while it was marked.
    const QString shown = widget->toolTip();
    // The owner's tooltip is saved again when none was saved yet, or when the shown text no longer
    // matches the one the mark set.
    if (previous == Mark::None || shown != widget->property(kMarkToolTipProperty).toString())
        widget->setProperty(kOwnToolTipProperty, shown);
    const QString own = widget->property(kOwnToolTipProperty).toString();

    if (mark == Mark::None) {
        widget->setProperty(kMarkProperty, QVariant());
        widget->setPalette(QPalette());
        widget->setAutoFillBackground(false);
        widget->setToolTip(own);
        return;
    }
    if (mark != previous) {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
            palette.setColor(role, tint(mark));
        widget->setPalette(palette);
        // A check box has no field of its own: its whole row is tinted.
        widget->setAutoFillBackground(qobject_cast<QCheckBox*>(widget) != nullptr);
        widget->setProperty(kMarkProperty, int(mark));
    }
    // E.g. reason "Changed" over an own tooltip "Port" gives "Changed", a blank line, then "Port".
    // The result is recorded so that a later call can tell whether the owner has replaced it.
    const QString toolTip = own.isEmpty() ? reason : reason + QStringLiteral("\n\n") + own;
    widget->setProperty(kMarkToolTipProperty, toolTip);
    widget->setToolTip(toolTip);
}

Mark markOf(const QWidget* widget)
{
    const QVariant mark = widget->property(kMarkProperty);
    return mark.isValid() ? Mark(mark.toInt()) : Mark::None;
}

} // namespace EditorMarks
