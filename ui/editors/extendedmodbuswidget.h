#pragma once

#include "settingcontrol.h"

#include <QVector>
#include <QWidget>

#include <array>

class HexDecEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

// The ModBus page's poll table: ten entries of setting `modbusPolls` with their read count and the
// decode format of setting `modbusPollFormats`, the bytes the device read (state `extModbusValues`)
// and their decoded value.
class ExtendedModbusWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 10;
    static constexpr int kByteFieldCount = 8;

    explicit ExtendedModbusWidget(QWidget* parent = nullptr);

    // Settings 93 and 150 -> rows, then the read data.
    void loadSettings();
    // Rows -> settings 93 and 150 (every control of settingControls()), then the read data.
    void storeSettings();
    // The controls with the parts of the settings they edit; a poll's read count is stored with
    // its function, whose range it follows.
    QList<SettingControl> settingControls() const;
    // State 1103 -> read-data bytes and decoded values.
    void refreshValues();

    QComboBox* addressFormatSelector() const { return m_addressFormat; }
    QComboBox* functionSelector(int row) const { return m_rows.at(row).function; }
    HexDecEdit* addressEdit(int row) const { return m_rows.at(row).address; }
    QSpinBox* countSpin(int row) const { return m_rows.at(row).count; }
    QLineEdit* readDataField(int row, int field) const { return m_rows.at(row).bytes.at(field); }
    QComboBox* formatSelector(int row) const { return m_rows.at(row).format; }
    QLineEdit* valueField(int row) const { return m_rows.at(row).value; }

public slots:
    // Shows every address in the base chosen by the address-format selector.
    void changeAddressFormat();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct PollRow
    {
        QComboBox* function;
        HexDecEdit* address;
        QSpinBox* count;
        std::array<QLineEdit*, kByteFieldCount> bytes;
        QComboBox* format;
        QLineEdit* value;
    };

    void buildHeader();
    void buildRow(int row);
    QLabel* addHeader(const char* text, const char* suffix, int row, int column, int rowSpan,
                      int columnSpan);
    void retranslate();
    void nameCells();
    // Register numbers of the usual protocol notation mapped to function and address.
    static QString addressTableTip();
    void applyFunctionRange(int row);
    void updateByteFields(int row);
    void refreshRow(int row);

    QGridLayout* m_grid;
    QComboBox* m_addressFormat;
    QLabel* m_addressHeader = nullptr;
    QLabel* m_countHeader = nullptr;
    // Header labels with their untranslated text and an untranslated suffix.
    struct Header
    {
        QLabel* label;
        const char* text;
        const char* suffix;
    };
    QVector<Header> m_headers;
    QVector<PollRow> m_rows;
};
