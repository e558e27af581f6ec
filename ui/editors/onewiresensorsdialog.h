#pragma once

#include <QDialog>
#include <QVector>

class OneWireSensorsModel;
class QPushButton;
class QTableView;

// Modal editor of the 1-Wire sensor order: rows move by drag and drop or by the up and down
// buttons; temperatures stay live while the window feeds updateTemperatures().
class OneWireSensorsDialog : public QDialog
{
    Q_OBJECT

public:
    OneWireSensorsDialog(QWidget* parent, int sensorCount);

    // Sensor numbers in the order shown.
    QVector<int> newIndexes() const;
    // Writes that order into the sensor order setting of the settings image.
    void storeOrder() const;

    OneWireSensorsModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }

public slots:
    void moveSelectedUp();
    void moveSelectedDown();
    void updateTemperatures();

private:
    int selectedRow() const;
    void moveSelected(int destinationOffset);

    OneWireSensorsModel* m_model;
    QTableView* m_view;
    QPushButton* m_up;
    QPushButton* m_down;
};
