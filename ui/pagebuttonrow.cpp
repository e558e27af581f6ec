#include "pagebuttonrow.h"

#include "mainwindowtr.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

struct PageButtonText
{
    const char* button;
    const char* fullText;  // the form's text
    const char* shortText; // shown when the row is narrow
};

const PageButtonText kTexts[] = {
    {"ModBusSettingsButton", QT_TRANSLATE_NOOP("MainWindow", "ModBus settings"),
     QT_TRANSLATE_NOOP("MainWindow", "ModBus")},
    {"OneWireSettingsButton", QT_TRANSLATE_NOOP("MainWindow", "1-Wire settings"),
     QT_TRANSLATE_NOOP("MainWindow", "1-Wire")},
};

} // namespace

PageButtonRow::PageButtonRow(QWidget* row, QObject* parent) : QObject(parent), row(row)
{
    row->installEventFilter(this);
}

bool PageButtonRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == row && event->type() == QEvent::Resize)
        refresh();
    return QObject::eventFilter(watched, event);
}

void PageButtonRow::refresh()
{
    if (refreshing)
        return;
    refreshing = true;
    // The layout answers for the texts set last without laying the window out again, so the full
    // texts are tried first and replaced before anything is drawn with them.
    applyTexts(false);
    compact = row->layout()->minimumSize().width() > row->width();
    if (compact)
        applyTexts(true);
    refreshing = false;
}

void PageButtonRow::applyTexts(bool shortTexts)
{
    for (const PageButtonText& text : kTexts) {
        auto* button = row->findChild<QAbstractButton*>(QLatin1String(text.button));
        if (!button)
            continue;
        const QString full = MainWindowTr::tr(text.fullText);
        button->setText(shortTexts ? MainWindowTr::tr(text.shortText) : full);
        button->setToolTip(shortTexts ? full : QString());
        button->setAccessibleName(full);
    }
}
