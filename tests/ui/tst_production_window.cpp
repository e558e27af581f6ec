// The production page in the window: off by default, shown by the setting or on request, kept on
// by its own check box, translated with the window; it records into the window's journal, under
// the station and operator the window's journal names.
#include "deviceemulator.h"
#include "devicetypes.h"
#include "journallocation.h"
#include "journalstore.h"
#include "linktestsupport.h"
#include "productionpage.h"
#include "settingssaver.h"
#include "windowfixture.h"
#include "windowjournal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Each slot builds its own WindowFixture, so the production page and tab count start again from
// the configuration each test passes in.
class TestProductionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QStandardPaths test mode points the standard locations at test folders, so the journal
        // removed next is the test one.
        QStandardPaths::setTestModeEnabled(true);
        // With no default journal left from earlier runs, the last test's check that this file
        // does not exist means something.
        QFile::remove(JournalLocation::defaultLocation().path);
        useTestTimings();
    }

    void offByDefault()
    {
        WindowFixture fixture;
        // With no setting there is no page, no page button and five tabs.
        QVERIFY(!fixture.window()->productionPage());
        QVERIFY(!fixture.find("ProductionButton"));
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->count(), 5);
    }

    void shownOnRequestAndKept()
    {
        WindowFixture fixture;
        MainWindow* window = fixture.window();
        window->showProductionPage();
        // The second call adds nothing: still one button and six tabs.
        window->showProductionPage(); // once only
        auto* button = fixture.find<QPushButton>("ProductionButton");
        QVERIFY(button && window->productionPage());
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->count(), 6);
        fixture.selectLanguage("English");
        QCOMPARE(button->text(), QStringLiteral("Production"));
        fixture.click("ProductionButton");
        QCOMPARE(fixture.find<QTabWidget>("tabWidget")->currentWidget(), window->productionPage());
        // The button and the page's start button are translated when the window's language
        // changes.
        fixture.selectLanguage("Russian");
        QCOMPARE(button->text(), QString::fromUtf8("Производство"));
        QCOMPARE(window->productionPage()->findChild<QPushButton*>("productionStart")->text(),
                 QString::fromUtf8("Пуск"));

        // Kept on for the next start by the page's check box.
        window->productionPage()->findChild<QCheckBox*>("productionShowAtStart")->setChecked(true);
        // The configuration is read back from its file right after the check box changes.
        SettingsSaver saved(fixture.configPath());
        QVERIFY(saved.load());
        QVariant shown;
        // The value must be there and be true.
        QVERIFY(saved.getValue("productionPage", shown) && shown.toBool());
    }

    void shownByTheSetting()
    {
        // The page comes up from the configuration and takes its station from it.
        WindowFixture fixture({{"productionPage", true}, {"productionStation", "Линия 2"}});
        QVERIFY(fixture.window()->productionPage());
        QCOMPARE(fixture.window()->productionPage()->settings().station,
                 QString::fromUtf8("Линия 2"));
    }

    // A station set up for its own journal records its test runs there, not in the default file.
    void recordsIntoTheWindowsJournal()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString journalPath = dir.filePath("line.sqlite");
        const QString ports = dir.filePath("ports");
        QVERIFY(QDir().mkpath(ports));
        const QString profile = dir.filePath("line.ini");
        QFile file(profile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A test profile for model 63 with one IMEI check.
        file.write("model = 63\n[imei]\ncheck = imei\n");
        file.close();

        WindowFixture fixture({{"productionPage", true},
                               {"journal", journalPath},
                               {"productionStation", "Линия 3"},
                               {"productionTestProfile", profile}});
        ProductionPage* page = fixture.window()->productionPage();
        QVERIFY(page);
        // The page looks for devices in this folder; the emulator's link below is created there as
        // socket-1.
        page->setPortDir(ports);
        fixture.selectLanguage("English");

        // The station and operator are the window journal's: edited on the page, they are the
        // window's; edited for the window, they are the page's.
        auto* operatorEdit = page->findChild<QLineEdit*>("productionOperator");
        operatorEdit->setText(QStringLiteral("Ирина"));
        // setText does not emit editingFinished, so it is emitted here to stand for the user
        // finishing the edit.
        emit operatorEdit->editingFinished();
        QCOMPARE(fixture.window()->windowJournal()->settings().operatorName,
                 QString::fromUtf8("Ирина"));
        QCOMPARE(fixture.window()->windowJournal()->settings().station,
                 QString::fromUtf8("Линия 3"));

        fixture.click("productionStart");
        QVERIFY(page->isRunning());
        DeviceEmulator device(RXC_R2);
        QVERIFY(device.start());
        QVERIFY(device.createLink(QDir(ports).filePath("socket-1")));
        auto* table = page->findChild<QTableView*>("productionDevices");
        // The linked device shows as one row; column 4 holds the result and column 2 the IMEI read
        // from the device.
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->index(0, 4).data().toString(),
                                  QStringLiteral("succeeded"), 20000);
        const QString imei = table->model()->index(0, 2).data().toString();
        // A second click on the same button stops the run.
        fixture.click("productionStart");
        QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), 10000);

        QString error;
        const auto store =
            JournalStore::open(JournalLocation::parse(journalPath, &error), QString(), &error);
        QVERIFY2(store, qPrintable(error));
        const QList<JournalRecord> records = store->records({}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The journal named in the configuration holds exactly the one run, under the page's
        // station and operator.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().imei, imei);
        QCOMPARE(records.first().station, QString::fromUtf8("Линия 3"));
        QCOMPARE(records.first().operatorName, QString::fromUtf8("Ирина"));
        // Nothing was written to the default journal.
        QVERIFY(!QFile::exists(JournalLocation::defaultLocation().path));
    }
};

QTEST_MAIN(TestProductionWindow)
#include "tst_production_window.moc"
