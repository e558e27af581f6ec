// The production page in the window: off by default, shown by the setting or on request, kept on
// by its own check box, translated with the window.
#include "productionpage.h"
#include "settingssaver.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestProductionWindow : public QObject
{
    Q_OBJECT

private slots:
    void offByDefault()
    {
        WindowFixture fixture;
        QVERIFY(!fixture.window()->productionPage());
        QVERIFY(!fixture.find("ProductionButton"));
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->count(), 5);
    }

    void shownOnRequestAndKept()
    {
        WindowFixture fixture;
        MainWindow* window = fixture.window();
        window->showProductionPage();
        window->showProductionPage(); // once only
        auto* button = fixture.find<QPushButton>("ProductionButton");
        QVERIFY(button && window->productionPage());
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->count(), 6);
        fixture.selectLanguage("English");
        QCOMPARE(button->text(), QStringLiteral("Production"));
        fixture.click("ProductionButton");
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->currentWidget(), window->productionPage());
        fixture.selectLanguage("Russian");
        QCOMPARE(button->text(), QString::fromUtf8("Производство"));
        QCOMPARE(window->productionPage()->findChild<QPushButton*>("productionStart")->text(),
                 QString::fromUtf8("Пуск"));

        // Kept on for the next start by the page's check box.
        window->productionPage()->findChild<QCheckBox*>("productionShowAtStart")->setChecked(true);
        SettingsSaver saved(fixture.configPath());
        QVERIFY(saved.load());
        QVariant shown;
        QVERIFY(saved.getValue("productionPage", shown) && shown.toBool());
    }

    void shownByTheSetting()
    {
        WindowFixture fixture({{"productionPage", true}, {"productionStation", "Линия 2"}});
        QVERIFY(fixture.window()->productionPage());
        QCOMPARE(fixture.window()->productionPage()->settings().station,
                 QString::fromUtf8("Линия 2"));
    }
};

QTEST_MAIN(TestProductionWindow)
#include "tst_production_window.moc"
