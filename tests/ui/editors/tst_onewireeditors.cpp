/*
 * Checks the 1-Wire sensor editors against the global settingsImage: the order model behind the
 * ordering dialog, that dialog itself, the per-sensor thresholds table, and the combined settings
 * dialog. oneWireOrder holds ten sensor indexes by position, oneWireTemperatures holds
 * little-endian raw temperatures per sensor, and oneWireThresholds holds a four-byte record per
 * sensor (max, min, diff, mode). Model tests call loadOrder and updateTemperatures and then edit,
 * drag or move rows, and read newIndexes. Table and dialog tests seed records, read the editors,
 * store, and compare the raw records. init gives sensor n the raw temperature 200+n so that
 * displayed values can be matched to sensors.
 */
#include "onewiresensorsdialog.h"
#include "onewiresensorsmodel.h"
#include "onewiresensorssettings.h"
#include "onewiresettingstable.h"
#include "settingsimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <memory>

using Indexes = QVector<int>;
Q_DECLARE_METATYPE(Indexes)

namespace {

// The order with each position holding its own sensor index, which is what applySettingDefaults is
// expected to leave.
Indexes defaultOrder()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void setOrder(const Indexes& order)
{
    for (int i = 0; i < 10; ++i)
        settingsImage.oneWireOrder[i] = uint8_t(order.at(i));
}

void setTemperature(int sensor, qint16 raw)
{
    // Raw values are in tenths of a degree, as the tests show (235 is "23.5"), stored as
    // little-endian 16-bit numbers at two bytes per sensor.
    qToLittleEndian<qint16>(raw, reinterpret_cast<uchar*>(&settingsImage.oneWireTemperatures) +
                                     2 * sensor);
}

void setRecord(int sensor, int max, int min, int diff, int mode)
{
    // Signed degrees are cast through int8_t so that -55 is stored as its two's-complement byte
    // 0xC9.
    uint8_t* record = settingsImage.oneWireThresholds + 4 * sensor;
    record[0] = uint8_t(int8_t(max));
    record[1] = uint8_t(int8_t(min));
    record[2] = uint8_t(int8_t(diff));
    record[3] = uint8_t(mode);
}

QByteArray record(int sensor)
{
    return QByteArray(reinterpret_cast<const char*>(settingsImage.oneWireThresholds + 4 * sensor),
                      4);
}

QStringList column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// What a view does for an internal move: drop the row's data, then remove the dragged row.
void dragRow(OneWireSensorsModel& model, int from, int dropRow)
{
    // The mime data covers both columns of the dragged row, as a view would take for a whole-row
    // drag.
    std::unique_ptr<QMimeData> mime(model.mimeData({model.index(from, 0), model.index(from, 1)}));
    QVERIFY(model.canDropMimeData(mime.get(), Qt::MoveAction, dropRow, -1, QModelIndex()));
    QVERIFY(model.dropMimeData(mime.get(), Qt::MoveAction, dropRow, -1, QModelIndex()));
    // A drop row of -1 appends, so the new copy is the last row. If the copy lands at or above the
    // source, the source has moved down by one. For example, dragging row 2 to row 0 removes row
    // 3.
    const int inserted = dropRow < 0 ? model.rowCount() - 1 : dropRow;
    QVERIFY(model.removeRows(inserted <= from ? from + 1 : from, 1));
}

} // namespace

class TestOneWireEditors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
        for (int sensor = 0; sensor < 10; ++sensor)
            setTemperature(sensor, qint16(200 + sensor));
    }

    void defaultOrderModel()
    {
        // The model is built for ten sensors; loadOrder fills its rows from oneWireOrder.
        OneWireSensorsModel model(nullptr, 10);
        model.loadOrder();
        QCOMPARE(model.rowCount(), 10);
        QCOMPARE(model.columnCount(), 2);
        QStringList names;
        for (int i = 1; i <= 10; ++i)
            names << QString("Sensor %1").arg(i);
        QCOMPARE(column(model, 0), names);
        QCOMPARE(model.newIndexes(), defaultOrder());
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Temperature, °С"));
        // The last character of the header is the Cyrillic letter Es (U+0421), not a Latin C, so
        // the translation text must keep that exact code point.
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString().at(14).unicode(), ushort(0x0421));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Sensor"));
        QCOMPARE(model.headerData(4, Qt::Vertical).toString(), QString("5"));
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
        // Only the root index accepts drops, so rows can be dropped between items but never onto
        // an item, and the items are not editable in a view.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    }

    void dragAndDrop_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<Indexes>("expected");
        // Each case gives the source row, the drop row and the order expected after the move, for
        // example sensor 0 dropped at row 4 ends between sensors 3 and 4.
        QTest::newRow("sensor 3 to the top") << 2 << 0 << Indexes{2, 0, 1, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("below the last row") << 1 << -1 << Indexes{0, 2, 3, 4, 5, 6, 7, 8, 9, 1};
        QTest::newRow("first between 4 and 5") << 0 << 4 << Indexes{1, 2, 3, 0, 4, 5, 6, 7, 8, 9};
        QTest::newRow("last to the top") << 9 << 0 << Indexes{9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    }

    void dragAndDrop()
    {
        QFETCH(int, from);
        QFETCH(int, dropRow);
        OneWireSensorsModel model(nullptr, 10);
        model.loadOrder();
        // Temperatures are loaded so the test can check that the moved row carries its temperature
        // along with its name.
        model.updateTemperatures();
        const QString temperature = model.index(from, 1).data().toString();
        dragRow(model, from, dropRow);
        QCOMPARE(model.rowCount(), 10);
        QTEST(model.newIndexes(), "expected");
        const int landed = model.newIndexes().indexOf(from);
        QCOMPARE(model.index(landed, 0).data().toString(), QString("Sensor %1").arg(from + 1));
        QCOMPARE(model.index(landed, 1).data().toString(), temperature);
    }

    void rowEditsAndBounds()
    {
        OneWireSensorsModel model(nullptr, 10);
        model.loadOrder();
        // A newly inserted row has index 255 until a name is set; setting "Датчик 7" on column 0
        // gives it index 6. Only that role and column edit the row, and the tooltip set is
        // refused.
        QVERIFY(model.insertRows(10, 1));
        QCOMPARE(model.newIndexes().last(), 255);
        QVERIFY(model.setData(model.index(10, 0), "Датчик 7"));
        QCOMPARE(model.newIndexes().last(), 6);
        QVERIFY(!model.setData(model.index(10, 1), "x", Qt::ToolTipRole));
        QVERIFY(model.removeRows(10, 1));
        // Rows may be inserted only up to the end of the list, and removals past the end fail.
        // Moves to -1, 11 and 10 are all refused and leave the order unchanged.
        QVERIFY(!model.insertRows(12, 1));
        QVERIFY(!model.removeRows(9, 2));
        QVERIFY(!model.moveRows(QModelIndex(), 0, 1, QModelIndex(), -1));
        QVERIFY(!model.moveRows(QModelIndex(), 9, 1, QModelIndex(), 11));
        QVERIFY(!model.moveRows(QModelIndex(), 9, 1, QModelIndex(), 10));
        QCOMPARE(model.newIndexes(), defaultOrder());
        // Moving row 3 to destination 1 puts sensor 3 before the old row 1.
        QVERIFY(model.moveRows(QModelIndex(), 3, 1, QModelIndex(), 1));
        QCOMPARE(model.newIndexes(), (Indexes{0, 3, 1, 2, 4, 5, 6, 7, 8, 9}));
    }

    void outOfRangeOrderByte()
    {
        Indexes order = defaultOrder();
        // An index that names no sensor still shows as "Sensor 201", with an empty temperature,
        // and is kept unchanged in newIndexes.
        order[4] = 200;
        setOrder(order);
        OneWireSensorsModel model(nullptr, 10);
        model.loadOrder();
        model.updateTemperatures();
        QCOMPARE(model.index(4, 0).data().toString(), QString("Sensor 201"));
        QCOMPARE(model.index(4, 1).data().toString(), QString());
        QCOMPARE(model.newIndexes().at(4), 200);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<Indexes>("expected");
        QTest::newRow("up on the first row") << 0 << true << defaultOrder();
        QTest::newRow("down on the last row") << 9 << false << defaultOrder();
        QTest::newRow("up on row 5") << 4 << true << Indexes{0, 1, 2, 4, 3, 5, 6, 7, 8, 9};
        QTest::newRow("down on row 1") << 0 << false << Indexes{1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    }

    void buttons()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        OneWireSensorsDialog dialog(nullptr, 10);
        // Both buttons are disabled without a selection and enabled with one, even at the first or
        // last row, where a click leaves the order unchanged.
        QVERIFY(!dialog.upButton()->isEnabled());
        QVERIFY(!dialog.downButton()->isEnabled());
        dialog.view()->selectRow(row);
        QVERIFY(dialog.upButton()->isEnabled());
        QVERIFY(dialog.downButton()->isEnabled());
        QTest::mouseClick(up ? dialog.upButton() : dialog.downButton(), Qt::LeftButton);
        QTEST(dialog.newIndexes(), "expected");
        dialog.view()->clearSelection();
        QVERIFY(!dialog.upButton()->isEnabled());
    }

    void selectionFollowsMovedRow()
    {
        OneWireSensorsDialog dialog(nullptr, 10);
        dialog.view()->selectRow(5);
        // The selection follows the moved row: two moves up take sensor 5 from row 5 to row 3, and
        // one move down takes it back to row 4.
        dialog.moveSelectedUp();
        dialog.moveSelectedUp();
        QCOMPARE(dialog.newIndexes(), (Indexes{0, 1, 2, 5, 3, 4, 6, 7, 8, 9}));
        dialog.moveSelectedDown();
        QCOMPARE(dialog.newIndexes(), (Indexes{0, 1, 2, 3, 5, 4, 6, 7, 8, 9}));
    }

    void dialogShape()
    {
        OneWireSensorsDialog dialog(nullptr, 10);
        QCOMPARE(dialog.windowTitle(), QString("1-Wire sensors settings"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.minimumHeight(), 600);
        QCOMPARE(dialog.minimumWidth(), 280);
        QCOMPARE(dialog.view()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(dialog.view()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(dialog.view()->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(dialog.view()->defaultDropAction(), Qt::MoveAction);
        QVERIFY(!dialog.view()->dragDropOverwriteMode());
        QCOMPARE(dialog.view()->verticalHeader()->width(), 50);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains("Place the sensors in the right order:"));
        QVERIFY(labels.contains("Index"));
        // Row 0 shows sensor 0, whose raw 200 from init is shown as "20" in the model.
        QCOMPARE(dialog.model()->index(0, 1).data().toString(), QString("20"));
    }

    void cancelLeavesOrder()
    {
        setOrder({3, 1, 2, 0, 4, 5, 6, 7, 8, 9});
        const QByteArray before(reinterpret_cast<const char*>(settingsImage.oneWireOrder), 10);
        OneWireSensorsDialog dialog(nullptr, 10);
        QCOMPARE(dialog.newIndexes(), (Indexes{3, 1, 2, 0, 4, 5, 6, 7, 8, 9}));
        dialog.view()->selectRow(3);
        dialog.moveSelectedUp();
        // The dialog works on its own copy of the order: after a move and Cancel, the result is
        // Rejected and oneWireOrder keeps its original bytes.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(settingsImage.oneWireOrder), 10), before);
    }

    void temperatures_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("inModel");
        QTest::addColumn<QString>("inTable");
        // -2000 and -1500 are shown as text in the model, while the table shows "— " for -2000 and
        // -1500 as a plain number. Other values appear in both, the table always with one decimal
        // ("21" against "21.0").
        QTest::newRow("not added") << -2000 << "not added"
                                   << "— ";
        QTest::newRow("disconnected") << -1500 << "disconnected"
                                      << "-150.0";
        QTest::newRow("23.5") << 235 << "23.5"
                              << "23.5";
        QTest::newRow("21") << 210 << "21"
                            << "21.0";
        QTest::newRow("below zero") << -55 << "-5.5"
                                    << "-5.5";
    }

    void temperatures()
    {
        QFETCH(int, raw);
        // With sensor 2 at position 0, model row 0 shows sensor 2's temperature, while the table's
        // row(2) is addressed by sensor number.
        setOrder({2, 0, 1, 3, 4, 5, 6, 7, 8, 9});
        setTemperature(2, qint16(raw));
        OneWireSensorsModel model(nullptr, 10);
        model.loadOrder();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.updateTemperatures();
        // One dataChanged signal is expected per row, ten in all.
        QCOMPARE(changed.count(), 10);
        QTEST(model.index(0, 1).data().toString(), "inModel");

        OneWireSettingsTable table;
        table.updateTemperatures();
        QTEST(table.row(2).temperatureLabel->text(), "inTable");
    }

    void orderLabels()
    {
        // A sensor's label is its position in the order plus one: sensor 0 sits at position 1 and
        // shows "2", sensor 2 sits at position 0 and shows "1".
        setOrder({2, 0, 1, 3, 4, 5, 6, 7, 8, 9});
        OneWireSettingsTable table;
        QStringList labels;
        for (int sensor = 0; sensor < 10; ++sensor)
            labels << table.row(sensor).orderLabel->text();
        QCOMPARE(labels, QStringList({"2", "3", "1", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(table.row(0).orderPosition, 1);

        setOrder({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        // updateTemperatures also rereads the order, so the reversed order shows up in the labels
        // of the same table.
        table.updateTemperatures();
        QCOMPARE(table.row(0).orderLabel->text(), QString("10"));
        QCOMPARE(table.row(9).orderLabel->text(), QString("1"));
    }

    void tableModeEnabling_data()
    {
        // Mode 0 disables all three value boxes, mode 1 enables min and max only, and mode 2
        // enables diff only; the mode box stays enabled in each case.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("minMax");
        QTest::addColumn<bool>("diff");
        QTest::newRow("Threshold off") << 0 << false << false;
        QTest::newRow("Threshold") << 1 << true << false;
        QTest::newRow("Differential") << 2 << false << true;
    }

    void tableModeEnabling()
    {
        QFETCH(int, mode);
        OneWireSettingsTable table;
        const OneWireThresholdControls& row = table.row(4).thresholds;
        row.mode->setCurrentIndex(row.mode->findData(mode));
        QVERIFY(row.mode->isEnabled());
        QTEST(row.min->isEnabled(), "minMax");
        QTEST(row.max->isEnabled(), "minMax");
        QTEST(row.diff->isEnabled(), "diff");
    }

    void tableThresholds()
    {
        setOrder({2, 0, 1, 3, 4, 5, 6, 7, 8, 9});
        setRecord(0, 125, -55, 3, 1);
        setRecord(2, 30, -10, 7, 2);
        // Mode 7 has no item, so row 5 shows "Threshold off" and stores the mode as 0, while its
        // other bytes (max 1 below min 2) are written back unchanged.
        setRecord(5, 1, 2, 3, 7);
        OneWireSettingsTable table;
        const OneWireThresholdControls& first = table.row(0).thresholds;
        QCOMPARE(first.max->value(), 125);
        QCOMPARE(first.min->value(), -55);
        QCOMPARE(first.diff->value(), 3);
        QCOMPARE(first.mode->currentText(), QString("Threshold"));
        QCOMPARE(table.row(2).thresholds.min->value(), -10);
        QVERIFY(table.row(2).thresholds.diff->isEnabled());
        QCOMPARE(table.row(5).thresholds.mode->currentText(), QString("Threshold off"));

        table.row(2).thresholds.max->setValue(-20);
        table.storeThresholds();
        // The expected records are signed bytes: 0x7D is 125, 0xC9 is -55, 0xEC is the edited max
        // of -20 and 0xF6 is -10.
        QCOMPARE(record(0), QByteArray("\x7d\xc9\x03\x01", 4));
        QCOMPARE(record(2), QByteArray("\xec\xf6\x07\x02", 4));
        QCOMPARE(record(5), QByteArray("\x01\x02\x03\x00", 4));

        // Ten rows with three spin boxes each (min, max, diff) give 30, and the threshold boxes
        // use the range -55 to 125.
        QCOMPARE(table.findChildren<QSpinBox*>().size(), 30);
        QCOMPARE(table.row(3).sensorLabel->text(), QString("Sensor 4:"));
        QCOMPARE(first.min->minimum(), -55);
        QCOMPARE(first.min->maximum(), 125);
    }

    void tableTexts()
    {
        OneWireSettingsTable table;
        QStringList labels;
        for (const QLabel* label : table.findChildren<QLabel*>())
            labels << label->text();
        // The degree-sign captions are built from UTF-8 so they compare equal to the label texts.
        for (const char* text : {"Sensor", "Index", "t°C", "Min,°C", "Max,°C", "Diff,°C", "Mode"})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        table.row(0).sensorLabel->setText("x");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&table, &change);
        QCOMPARE(table.row(0).sensorLabel->text(), QString("Sensor 1:"));
    }

    void settingsDialogForm()
    {
        OneWireSensorsSettings dialog;
        QCOMPARE(dialog.objectName(), QString("OneWireSensorsSettings"));
        QCOMPARE(dialog.windowTitle(), QString(" 1-Wire sensors settings"));
        QCOMPARE(dialog.size(), QSize(400, 300));
        auto* lineOff = dialog.findChild<QCheckBox*>("oneWireLineOff");
        QVERIFY(lineOff);
        QCOMPARE(lineOff->text(), QString("1-Wire off"));
        // The line-off checkbox exists but is hidden by default; checking it still disables the
        // mode and value editors of all ten rows, and unchecking enables them again.
        QVERIFY(lineOff->isHidden());
        QVERIFY(dialog.findChild<QWidget*>("container"));
        QVERIFY(dialog.findChild<QDialogButtonBox*>("buttonBox"));
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains("Temperature 10:"));
        QVERIFY(labels.contains(QString::fromUtf8("Diff,°C")));

        lineOff->setChecked(true);
        for (int row = 0; row < 10; ++row) {
            const OneWireThresholdControls& controls = dialog.rowControls(row);
            QVERIFY(!controls.mode->isEnabled());
            QVERIFY(!controls.min->isEnabled());
        }
        lineOff->setChecked(false);
        QVERIFY(dialog.rowControls(0).mode->isEnabled());
    }

    void settingsDialogRowsFollowOrder()
    {
        setOrder({2, 0, 1, 3, 4, 5, 6, 7, 8, 9});
        setRecord(2, 40, 5, 0, 1);
        setRecord(0, 0, 0, 9, 2);
        OneWireSensorsSettings dialog;
        // Dialog rows follow the order: row 0 edits sensor 2's record and row 1 edits sensor 0's,
        // as the stored order says.
        QCOMPARE(dialog.rowIndex(0), 2);
        QCOMPARE(dialog.rowControls(0).max->value(), 40);
        QCOMPARE(dialog.rowControls(1).diff->value(), 9);

        dialog.rowControls(0).min->setValue(-7);
        // Reject writes nothing, so record 2 keeps min 5. A second dialog accepted with OK stores
        // min -7 as 0xF9.
        dialog.reject();
        QCOMPARE(record(2), QByteArray("\x28\x05\x00\x01", 4));

        OneWireSensorsSettings accepted;
        accepted.rowControls(0).min->setValue(-7);
        accepted.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(accepted.result(), int(QDialog::Accepted));
        QCOMPARE(record(2), QByteArray("\x28\xf9\x00\x01", 4));
    }

    void settingsDialogBadOrderByte()
    {
        setOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 250});
        const QByteArray before(reinterpret_cast<const char*>(&settingsImage),
                                sizeof settingsImage);
        OneWireSensorsSettings dialog;
        // Row 9's order byte 250 names no sensor, so its editors are disabled while row 8 stays
        // usable.
        QVERIFY(!dialog.rowControls(9).mode->isEnabled());
        QVERIFY(!dialog.rowControls(9).min->isEnabled());
        QVERIFY(dialog.rowControls(8).mode->isEnabled());
        dialog.storeThresholds();
        // Position 9 names no sensor, so no record is written for it.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&settingsImage), sizeof settingsImage),
                 before);
    }

    void rxeUnchecksLineOff()
    {
        // With device type 29, loadThresholds clears the line-off checkbox; with 32 it leaves the
        // checkbox as it was.
        currentDeviceType = 29;
        OneWireSensorsSettings dialog;
        auto* lineOff = dialog.findChild<QCheckBox*>("oneWireLineOff");
        lineOff->setChecked(true);
        dialog.loadThresholds();
        QVERIFY(!lineOff->isChecked());
        currentDeviceType = 32;
        lineOff->setChecked(true);
        dialog.loadThresholds();
        QVERIFY(lineOff->isChecked());
    }
};

QTEST_MAIN(TestOneWireEditors)
#include "tst_onewireeditors.moc"
