// The window on small screens: it opens no larger than the screen, its pages scroll only
// vertically, groups flow into rows with nothing overlapping or cut, and the page-button row with
// the language selector at its end stays whole, in either language and after switching between
// them.
#include "windowfixture.h"

#include "appstyle.h"
#include "devicetypes.h"
#include "flowlayout.h"
#include "pagebuttonrow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

struct Page
{
    const char* button;
    const char* scrollArea;
};

const Page kPages[] = {
    {"DeviceInfoBtn", "tabSystemScroll"},        {"SettingsButton", "tabSettingsScroll"},
    {"ModBusSettingsButton", "tabModBusScroll"}, {"OneWireSettingsButton", "tabOneWireScroll"},
    {"DeviceButton", "tabDeviceScroll"},
};

constexpr int kSettleMs = 2000;
// A 1024 x 768 screen less a title bar and a desktop panel.
constexpr QSize kSmallScreenRoom(1024, 700);

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
}

// What is wrong with the widgets of one flow as they stand: overlaps, widgets shorter than they
// need to be, widgets beyond the flow's width.
QStringList faultsOf(const FlowLayout* flow)
{
    QList<QWidget*> shown;
    for (int i = 0; i < flow->count(); ++i) {
        QWidget* widget = flow->itemAt(i)->widget();
        if (widget && widget->isVisible())
            shown << widget;
    }
    QStringList faults;
    const QRect area = flow->geometry();
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* widget = shown[i];
        const QRect box = widget->geometry();
        const int needed = qMax(widget->minimumSizeHint().height(),
                                widget->hasHeightForWidth() ? widget->heightForWidth(box.width())
                                                            : widget->sizeHint().height());
        if (box.height() < needed)
            faults << QStringLiteral("%1 cut: %2 of %3 px high")
                          .arg(describe(widget))
                          .arg(box.height())
                          .arg(needed);
        if (box.right() > area.right())
            faults << QStringLiteral("%1 beyond the right edge").arg(describe(widget));
        for (int j = i + 1; j < shown.size(); ++j) {
            if (box.intersects(shown[j]->geometry()))
                faults
                    << QStringLiteral("%1 overlaps %2").arg(describe(widget), describe(shown[j]));
        }
    }
    return faults;
}

// The page buttons and the language selector: each whole, side by side, inside the window.
QStringList pageRowFaults(MainWindow* window)
{
    QStringList faults;
    auto* row = window->findChild<QWidget*>(QStringLiteral("pageButtons"));
    const int windowRight = row->mapTo(window, row->rect().topRight()).x();
    if (windowRight >= window->width())
        faults << QStringLiteral("page-button row beyond the window's right edge");
    QList<QWidget*> shown;
    for (int i = 0; i < row->layout()->count(); ++i) {
        QWidget* widget = row->layout()->itemAt(i)->widget();
        if (widget && widget->isVisible())
            shown << widget;
    }
    if (shown.isEmpty() || shown.last()->objectName() != QLatin1String("languageRow"))
        faults << QStringLiteral("the language selector does not end the page-button row");
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i]->width() < shown[i]->sizeHint().width())
            faults << QStringLiteral("%1 cut: %2 of %3 px wide")
                          .arg(describe(shown[i]))
                          .arg(shown[i]->width())
                          .arg(shown[i]->sizeHint().width());
        if (!row->rect().contains(shown[i]->geometry()))
            faults << QStringLiteral("%1 outside the row").arg(describe(shown[i]));
        if (i > 0 && shown[i - 1]->geometry().right() >= shown[i]->geometry().left())
            faults
                << QStringLiteral("%1 overlaps %2").arg(describe(shown[i - 1]), describe(shown[i]));
    }
    return faults;
}

// What is cut or needs a horizontal scroll on the page now shown.
QStringList pageFaults(MainWindow* window, const Page& page)
{
    QStringList faults;
    auto* scroll = window->findChild<QScrollArea*>(QLatin1String(page.scrollArea));
    if (scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
        scroll->widget()->width() > scroll->viewport()->width())
        faults << QStringLiteral("%1 wider than the window: %2 px, %3 px shown")
                      .arg(QLatin1String(page.scrollArea))
                      .arg(scroll->widget()->width())
                      .arg(scroll->viewport()->width());
    // The flow has no meta-object of its own: qobject_cast would take every layout.
    for (QLayout* layout : scroll->findChildren<QLayout*>()) {
        auto* flow = dynamic_cast<FlowLayout*>(layout);
        if (flow && flow->parentWidget()->isVisible())
            faults << faultsOf(flow);
    }
    return faults;
}

// Shows the window at `size`, once it has fitted itself to the test's small screen.
bool showAt(QWidget* window, const QSize& size)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QTest::qWait(10);
    window->resize(size);
    QTest::qWait(10);
    return window->size() == size;
}

QStringList everyPageFaults(WindowFixture& fixture)
{
    QStringList faults;
    for (const Page& page : kPages) {
        if (!fixture.driver().isVisible(QLatin1String(page.button)))
            continue;
        fixture.click(QLatin1String(page.button));
        QTest::qWait(10);
        faults << pageRowFaults(fixture.window());
        for (const QString& fault : pageFaults(fixture.window(), page))
            faults << QStringLiteral("%1: %2").arg(QLatin1String(page.button), fault);
    }
    faults.removeDuplicates();
    return faults;
}

// The faults of every page once the layouts have settled: a language switch is laid out over a
// few turns of the event loop. What is still wrong after a while is a fault.
QStringList settledFaults(WindowFixture& fixture)
{
    QDeadlineTimer deadline(kSettleMs);
    QStringList faults = everyPageFaults(fixture);
    while (!faults.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(50);
        faults = everyPageFaults(fixture);
    }
    return faults;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    // Measured in the program's own style and font.
    void initTestCase() { applyAppStyle(*qApp); }
    void init() { fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void opensNoLargerThanTheScreen()
    {
        MainWindow* w = fixture->window();
        const QSize available = w->screen()->availableGeometry().size();
        QCOMPARE(w->size(), QSize(1280, 800).boundedTo(available).expandedTo(w->minimumSize()));
        QVERIFY(w->minimumSize().width() <= kSmallScreenRoom.width());
        QVERIFY(w->minimumSize().height() <= kSmallScreenRoom.height());
    }

    void languageSwitchLeavesNothingCutOrOverlapping_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (EDeviceType model : allDeviceTypes()) {
            for (const QSize& size : {QSize(1024, 768), QSize(1366, 768)}) {
                const QString row = QStringLiteral("%1 %2x%3 to ")
                                        .arg(int(model))
                                        .arg(size.width())
                                        .arg(size.height());
                QTest::newRow(qPrintable(row + QStringLiteral("Russian")))
                    << int(model) << size << QStringLiteral("English") << QStringLiteral("Russian");
                QTest::newRow(qPrintable(row + QStringLiteral("English")))
                    << int(model) << size << QStringLiteral("Russian") << QStringLiteral("English");
            }
        }
    }

    void languageSwitchLeavesNothingCutOrOverlapping()
    {
        QFETCH(int, model);
        QFETCH(QSize, size);
        QFETCH(QString, from);
        QFETCH(QString, to);
        MainWindow* w = fixture->window();
        fixture->selectModel(uint8_t(model));
        fixture->selectLanguage(from);
        QVERIFY(showAt(w, size));
        // Every page laid out once in the first language, then the language changes.
        const QStringList before = settledFaults(*fixture);
        QVERIFY2(before.isEmpty(), qPrintable(before.join(QLatin1Char('\n'))));
        fixture->selectLanguage(to);
        const QStringList after = settledFaults(*fixture);
        QVERIFY2(after.isEmpty(), qPrintable(after.join(QLatin1Char('\n'))));
    }

    void narrowRowShowsShortPageButtonTexts()
    {
        fixture->selectLanguage(QStringLiteral("English"));
        // A row of its own, so the test does not hang on the width of the fonts at hand.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        for (const char* name :
             {"DeviceInfoBtn", "ModBusSettingsButton", "OneWireSettingsButton"}) {
            auto* button = new QPushButton(QStringLiteral("Settings"), &row);
            button->setObjectName(QLatin1String(name));
            layout->addWidget(button);
        }
        PageButtonRow texts(&row);
        row.resize(100, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* modbus = row.findChild<QAbstractButton*>(QStringLiteral("ModBusSettingsButton"));
        QTRY_VERIFY(texts.isCompact());
        QCOMPARE(modbus->text(), QStringLiteral("ModBus"));
        // The full text stays with the button for the mouse and for assistive technology.
        QCOMPARE(modbus->toolTip(), QStringLiteral("ModBus settings"));
        QCOMPARE(modbus->accessibleName(), modbus->toolTip());

        row.resize(row.sizeHint().width() + 400, 40);
        QTRY_VERIFY(!texts.isCompact());
        QCOMPARE(modbus->text(), QStringLiteral("ModBus settings"));
        QVERIFY(modbus->toolTip().isEmpty());
        QCOMPARE(modbus->accessibleName(), modbus->text());
    }

private:
    std::unique_ptr<WindowFixture> fixture;
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
