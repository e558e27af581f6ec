#pragma once

#include <QObject>

class QWidget;

// Selectors and spin boxes take the mouse wheel only while they have the keyboard focus; without
// it the wheel scrolls the page they sit on, so scrolling a long page never changes a setting.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    explicit WheelGuard(QObject* parent = nullptr);

    // Guards every combo box and spin box below `root`.
    void guard(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
