#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// One simple Modbus poll row of the Settings page: function, register address and the value the
// device read (state `param1054`). Ten of them edit the ten entries of setting `modbusPolls`.
class RXMModbusDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RXMModbusDeviceWidget(QWidget* parent = nullptr);

    QComboBox* functionSelector() const { return m_function; }
    QLineEdit* addressEdit() const { return m_address; }
    QLineEdit* readDataEdit() const { return m_readData; }

    // Entry `entry` (0..9) of setting `modbusPolls`: function (byte 0) and address (bytes 2-3); the
    // read count (byte 1) is not touched.
    void loadPollEntry(int entry);
    void storePollEntry(int entry) const;
    // The two parts of storePollEntry(), each on its own.
    void storeFunction(int entry) const;
    void storeAddress(int entry) const;

    // Shows a read value as "0x" and four upper-case hexadecimal digits.
    void showReadData(quint16 value);

signals:
    void settingsUpdated();

public slots:
    // Normalises the typed address: a leading zero gives "0", more than 65535 gives "65535".
    void CheckAddrInput();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_functionLabel;
    QComboBox* m_function;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_readDataLabel;
    QLineEdit* m_readData;
};
