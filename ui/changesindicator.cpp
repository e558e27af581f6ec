/*
 * A small panel with a tinted count of unapplied changes and Review and Revert buttons, which it
 * passes on as its own signals. setCount stores the count, redraws the texts and shows the panel
 * only for a positive count. retranslate reads the stored count again, so a language switch keeps
 * the number.
 */
#include "changesindicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChangesIndicator::ChangesIndicator(QWidget* parent)
    : QWidget(parent), text(new QLabel(this)), review(new QPushButton(this)),
      revert(new QPushButton(this))
{
    setObjectName(QStringLiteral("unappliedChanges"));
    text->setObjectName(QStringLiteral("unappliedChangesText"));
    review->setObjectName(QStringLiteral("reviewChangesButton"));
    revert->setObjectName(QStringLiteral("revertChangesButton"));
    // The same tint as the changed editors, so the count points at them.
    text->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(255, 236, 170); padding: 4px 6px; border-radius: 3px; }"));
    text->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(review);
    buttons->addWidget(revert);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(review, &QPushButton::clicked, this, &ChangesIndicator::reviewClicked);
    connect(revert, &QPushButton::clicked, this, &ChangesIndicator::revertClicked);
    retranslate();
    // The panel stays hidden until setCount gets a count above zero.
    hide();
}

void ChangesIndicator::setCount(int count)
{
    // The count is stored before retranslate runs, because retranslate builds the text from it.
    shown = count;
    retranslate();
    setVisible(count > 0);
}

void ChangesIndicator::retranslate()
{
    // A count of one gets its own text. Other counts go through %n with the count, so the
    // translation can choose its plural form; a count of zero never shows because the panel is
    // hidden.
    text->setText(shown == 1 ? tr("1 unapplied change")
                             : tr("%n unapplied changes", nullptr, shown));
    review->setText(tr("Review"));
    review->setAccessibleName(tr("Review the unapplied changes"));
    revert->setText(tr("Revert"));
    revert->setAccessibleName(tr("Revert to the device's values"));
}
