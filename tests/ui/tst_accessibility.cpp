// Every input of every page (the production page too), for every model and in both languages,
// has a name that assistive technology reads; page buttons change the page through their
// accessibility actions too.
#include "windowfixture.h"

#include "devicetypes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Buttons count as inputs, so page buttons and check boxes are checked too. Labels and group boxes
// are not.
bool isInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// What a screen reader announces for the widget. A combo box announces its current entry as its
// name in Qt 5, so what names it is the label that labels it.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // With no accessible interface nothing is announced, so the caller treats the widget as
    // unnamed.
    if (!iface)
        return QString();
    // An explicit accessible name on a combo box wins. Only combo boxes without one are judged by
    // their Label relations, and the first label with visible text is used.
    if (qobject_cast<QComboBox*>(widget) && widget->accessibleName().isEmpty()) {
        for (const auto& relation : iface->relations(QAccessible::Label)) {
            const QString label = relation.first->text(QAccessible::Name);
            if (!label.trimmed().isEmpty())
                return label;
        }
        return QString();
    }
    return iface->text(QAccessible::Name);
}

// Parts of composite widgets that are not inputs of their own (a spin box's line edit, the
// scroll bars and viewport of a view, a combo's list).
bool isPartOfAnother(const QWidget* widget)
{
    // Every ancestor is checked, so a widget nested at any depth inside a spin box or combo box is
    // skipped, not only a direct child.
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
            return true;
    }
    // Qt gives its internal helper widgets object names starting with qt_, so these are skipped
    // even outside spin boxes and combo boxes.
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

QString describe(const QWidget* widget)
{
    // Class, object name and parent name identify the widget in a failure message.
    return widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() +
           QStringLiteral(" in ") +
           (widget->parentWidget() ? widget->parentWidget()->objectName() : QString());
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Each test function and each data row gets a new fixture, so one test's model and language do
    // not carry into the next.
    void init() { fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void everyInputIsNamed_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("language");
        for (EDeviceType model : allDeviceTypes()) {
            // Each model gets one row per language. The row name is the model's number followed by
            // the language.
            for (const char* language : {"Russian", "English"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(int(model)).arg(language)))
                    << int(model) << QString::fromLatin1(language);
        }
    }

    void everyInputIsNamed()
    {
        QFETCH(int, model);
        QFETCH(QString, language);
        MainWindow* w = fixture->window();
        // The production page, off by default, is walked too.
        w->showProductionPage();
        fixture->selectLanguage(language);
        fixture->selectModel(uint8_t(model));
        QStringList unnamed;
        for (QWidget* widget : shownInputs()) {
            const QString name = spokenName(widget).trimmed();
            // Named only by its group: every input of the group would sound the same.
            auto* group = qobject_cast<QGroupBox*>(widget->parentWidget());
            // Buttons are exempt because their own text names them. An explicit accessible name
            // that equals the group title is also accepted.
            const bool groupOnly = group && !qobject_cast<QAbstractButton*>(widget) &&
                                   widget->accessibleName().isEmpty() &&
                                   name == group->title().trimmed();
            if (name.isEmpty() || groupOnly)
                unnamed << describe(widget);
        }
        // Failures are collected first, so one run lists every unnamed input instead of stopping
        // at the first.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    }

    void namesFollowTheLanguage()
    {
        auto* apn = fixture->find(QStringLiteral("ApnTextBox"));
        fixture->selectLanguage(QStringLiteral("English"));
        // The expected names are the label texts exactly, including the trailing colon and the
        // spaces around Language.
        QCOMPARE(spokenName(apn), QStringLiteral("APN:"));
        auto* server = fixture->find(QStringLiteral("MQTTBrockerIp"));
        QCOMPARE(spokenName(server), QStringLiteral("Server address:"));
        QCOMPARE(spokenName(fixture->find(QStringLiteral("AppLanguage"))),
                 QStringLiteral(" Language: "));
        fixture->selectLanguage(QStringLiteral("Russian"));
        QCOMPARE(spokenName(server), QString::fromUtf8("Адрес сервера:"));
    }

    void pageButtonsWorkThroughTheirActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }

    void pageButtonsWorkThroughTheirActions()
    {
        QFETCH(QString, action);
        fixture->window()->showProductionPage();
        // The button list is indexed by page number, so buttons[page] must switch the tab widget
        // to that page.
        fixture->selectModel(33);
        const char* const buttons[] = {"DeviceInfoBtn",        "SettingsButton",
                                       "ModBusSettingsButton", "OneWireSettingsButton",
                                       "DeviceButton",         "ProductionButton"};
        // Each page differs from the one before it, so every comparison waits for a real page
        // change.
        for (int page : {4, 5, 1, 2, 3, 0}) {
            QWidget* button = fixture->find(QLatin1String(buttons[page]));
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY(iface && iface->actionInterface());
            QVERIFY(!iface->text(QAccessible::Name).isEmpty());
            iface->actionInterface()->doAction(action);
            // A press is an animated click: it lands a moment later.
            QTRY_COMPARE_WITH_TIMEOUT(fixture->currentPage(), page, 2000);
        }
    }

    void pageButtonsWorkFromTheKeyboard()
    {
        fixture->selectModel(33);
        const char* const buttons[] = {"DeviceInfoBtn", "SettingsButton", "ModBusSettingsButton",
                                       "OneWireSettingsButton", "DeviceButton"};
        // ProductionButton is left out because this test does not show the production page.
        for (int page : {4, 1, 2, 3, 0}) {
            auto* button = fixture->find<QAbstractButton>(QLatin1String(buttons[page]));
            // A button that Tab cannot reach could never receive this Space key from a keyboard
            // user.
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QTest::keyClick(button, Qt::Key_Space);
            QTRY_COMPARE_WITH_TIMEOUT(fixture->currentPage(), page, 2000);
        }
    }

    // This test reuses the model and language rows of everyInputIsNamed.
    void everyInputIsReachableByTab_data() { everyInputIsNamed_data(); }

    void everyInputIsReachableByTab()
    {
        QFETCH(int, model);
        QFETCH(QString, language);
        // Unlike everyInputIsNamed, this test does not call showProductionPage first.
        fixture->selectLanguage(language);
        fixture->selectModel(uint8_t(model));
        QStringList unreachable;
        for (QWidget* widget : shownInputs()) {
            if (!(widget->focusPolicy() & Qt::TabFocus))
                unreachable << describe(widget);
        }
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("\n"))));
    }

private:
    // The inputs shown for the selected model: on its pages, or outside the pages.
    QList<QWidget*> shownInputs() const
    {
        MainWindow* w = fixture->window();
        auto* pages = fixture->find<QTabWidget>(QStringLiteral("tabWidget"));
        QList<QWidget*> inputs;
        for (QWidget* widget : w->findChildren<QWidget*>()) {
            if (!isInput(widget) || isPartOfAnother(widget))
                continue;
            QWidget* page = nullptr;
            // An input's page is found by ancestry. If several pages match, the last one is kept.
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->widget(i)->isAncestorOf(widget))
                    page = pages->widget(i);
            }
            // Visibility is judged against the input's page, not the window, so inputs on tabs
            // that are not current still count. Inputs outside every page are judged against the
            // window.
            if (widget->isVisibleTo(page ? page : static_cast<QWidget*>(w)))
                inputs << widget;
        }
        return inputs;
    }

    std::unique_ptr<WindowFixture> fixture;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
