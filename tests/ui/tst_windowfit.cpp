// The window on small screens: groups flow into rows with nothing overlapping or cut, in either
// language and after switching between them.
#include "windowfixture.h"

#include "devicetypes.h"
#include "flowlayout.h"

#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

const char* const kPageButtons[] = {"DeviceInfoBtn", "SettingsButton", "ModBusSettingsButton",
                                    "OneWireSettingsButton", "DeviceButton"};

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

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void languageSwitchLeavesNothingCutOrOverlapping_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (EDeviceType model : allDeviceTypes()) {
            QTest::newRow(qPrintable(QStringLiteral("%1 to Russian").arg(int(model))))
                << int(model) << QStringLiteral("English") << QStringLiteral("Russian");
            QTest::newRow(qPrintable(QStringLiteral("%1 to English").arg(int(model))))
                << int(model) << QStringLiteral("Russian") << QStringLiteral("English");
        }
    }

    void languageSwitchLeavesNothingCutOrOverlapping()
    {
        QFETCH(int, model);
        QFETCH(QString, from);
        QFETCH(QString, to);
        MainWindow* w = fixture->window();
        fixture->selectModel(uint8_t(model));
        fixture->selectLanguage(from);
        w->resize(1024, 768);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Every page laid out once in the first language, then the language changes.
        for (const char* button : kPageButtons) {
            fixture->click(QLatin1String(button));
            QTest::qWait(10);
        }
        fixture->selectLanguage(to);
        QStringList faults;
        for (const char* button : kPageButtons) {
            fixture->click(QLatin1String(button));
            QTest::qWait(10);
            // The flow has no meta-object of its own: qobject_cast would take every layout.
            for (QLayout* layout : w->findChildren<QLayout*>()) {
                auto* flow = dynamic_cast<FlowLayout*>(layout);
                if (flow && flow->parentWidget()->isVisible())
                    faults << faultsOf(flow);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    std::unique_ptr<WindowFixture> fixture;
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
