#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

// Connects the change signal of every editor below `root` (combo boxes, line edits, check boxes,
// spin boxes) to `slot`. Unique connections: an editor that is also connected by name elsewhere
// still reports each change once.
template <typename Receiver>
void connectEditorChanges(QWidget* root, Receiver* receiver, void (Receiver::*slot)())
{
    const auto unique = Qt::UniqueConnection;
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), receiver, slot,
                         unique);
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textChanged, receiver, slot, unique);
    for (QCheckBox* box : root->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::stateChanged, receiver, slot, unique);
    for (QSpinBox* spin : root->findChildren<QSpinBox*>())
        QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), receiver, slot, unique);
    for (QDoubleSpinBox* spin : root->findChildren<QDoubleSpinBox*>())
        QObject::connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), receiver, slot,
                         unique);
}
