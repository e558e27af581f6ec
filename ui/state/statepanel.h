#pragma once

#include "stateformatter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class DeviceExchanger;
class QLabel;
class QLineEdit;
class QWidget;

// Paints the device state of the settings image onto the System and Device pages. The labels are
// found once, by object name, under the root widget given at construction, so the panel works on
// any form that carries those names. Once the device is gone the values stay, greyed, with a
// notice of when they were read, until a new state read.
class StatePanel : public QObject
{
    Q_OBJECT

public:
    StatePanel(QWidget* root, DeviceExchanger* exchanger, QObject* parent = nullptr);

    // The read-data fields of the ten simple Modbus rows, in row order.
    void setModbusReadDataFields(const QList<QLineEdit*>& fields);
    // Source of the computer's Unix time for the clock check; tests pin it.
    void setClock(std::function<qint64()> now);
    // Labels that tell, on a page, that its values are not live.
    void setStaleNotices(const QList<QLabel*>& notices);
    // True while the values shown are from a device no longer connected.
    bool isStale() const { return stale; }

public slots:
    void UpdateStateWidgets();
    // The notice's text in the current language.
    void retranslate();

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
    void stateRead();
    void deviceGone();
    void setStale(bool values);

    QWidget* root;
    DeviceExchanger* exchanger;
    QHash<QString, QWidget*> widgets;
    QList<QLineEdit*> modbusReadData;
    std::function<qint64()> now;
    QList<QLabel*> staleNotices;
    qint64 lastRead = -1; // Unix time of the last state read; -1 before the first
    bool stale = false;
};
