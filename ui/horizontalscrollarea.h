#pragma once

#include <QScrollArea>

// Holds a wide editor (the inputs table, the extended Modbus table) so that a narrow window
// scrolls that editor sideways instead of the whole page. Its height follows the editor's.
class HorizontalScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit HorizontalScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentHeight() const;
};
