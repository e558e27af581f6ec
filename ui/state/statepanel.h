#pragma once

#include "stateformatter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class DeviceExchanger;
class QLineEdit;
class QWidget;

// Paints the device state of the settings image onto the System and Device pages. The labels are
// found once, by object name, under the root widget given at construction, so the panel works on
// any form that carries those names.
class StatePanel : public QObject
{
    Q_OBJECT

public:
    StatePanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent = nullptr);

    // The read-data fields of the ten simple Modbus rows, in row order.
    void setModbusReadDataFields(const QList<QLineEdit*>& fields);
    // Source of the computer's Unix time for the clock check; tests pin it.
    void setClock(std::function<qint64()> now);

public slots:
    void UpdateStateWidgets();

signals:
    // The 1-Wire values or order may have changed: the threshold table refreshes its labels.
    void oneWireValuesChanged();
    // New extended Modbus read data for the models with the ModBus page.
    void extendedModbusValuesChanged();

private:
    void findWidget(const QString& name);
    void setText(const QString& name, const QString& text) const;
    void setIcon(const QString& name, const QString& icon) const;
    void setBadgeColour(const QString& name, StateFormatter::BadgeColour colour) const;
    void correctClock();
    void paintConnectionState();
    void paintOneWire();
    void paintResistances();
    void paintMeter();
    void paintModbusReadData();

    QWidget* root;
    DeviceExchanger* exchanger;
    QHash<QString, QWidget*> widgets;
    QList<QLineEdit*> modbusReadData;
    std::function<qint64()> now;
};
