#pragma once

#include <QObject>

class QWidget;

// Keeps the row of page buttons (and the language selector at its end) whole on a narrow window:
// when the buttons' full texts do not fit, the long ones show a short text instead, with the full
// one as their tool tip and accessible name.
class PageButtonRow : public QObject
{
    Q_OBJECT

public:
    // `row` holds the page buttons in a layout; the row is watched for size changes.
    explicit PageButtonRow(QWidget* row, QObject* parent = nullptr);

    // Chooses full or short texts for the current width, language and visible buttons.
    void refresh();
    bool isCompact() const { return compact; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTexts(bool shortTexts);

    QWidget* row;
    bool compact = false;
    bool refreshing = false;
};
