#include "wheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

void WheelGuard::guard(QWidget* root)
{
    QList<QWidget*> editors;
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        editors.append(combo);
    for (QAbstractSpinBox* spin : root->findChildren<QAbstractSpinBox*>())
        editors.append(spin);
    for (QWidget* editor : editors) {
        // A wheel turn must not give the focus either, or the next turn would edit.
        if (editor->focusPolicy() == Qt::WheelFocus)
            editor->setFocusPolicy(Qt::StrongFocus);
        editor->removeEventFilter(this);
        editor->installEventFilter(this);
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
        // Ignored, the event travels on to the parents: the page's scroll area scrolls.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
