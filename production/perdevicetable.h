#pragma once

#include "deviceidentity.h"
#include "plannedvalue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The per-device values of a provisioning run: a CSV table keyed by an "imei" or "deviceId"
// column, the other columns naming device settings by their field names. A cell holds the value
// in the form the setting's kind takes (templates allowed in texts); an empty cell leaves the
// setting as the profile has it.
//
// The file is UTF-8 (a byte-order mark is skipped), cells separated by commas, semicolons or
// tabs (whichever the header line uses most), quoted as spreadsheets write them. Everything is
// checked when the table is read, so a bad table is refused before any device is touched.
class PerDeviceTable
{
public:
    enum class Key
    {
        Imei,
        DeviceId
    };

    // Something wrong with the table, where it is: `column` 0 means the whole line.
    struct Problem
    {
        int line = 0;
        int column = 0;
        QString columnName;
        QString message;

        // "line 4, column 3 (apn): the text takes 45 bytes, at most 39 fit"
        QString text() const;
    };

    struct Row
    {
        int line = 0;
        QString key;
        QList<PlannedValue> values;
    };

    // Reads a table for devices of `model`; `problems` receives every problem found (reading
    // stops after kMaxProblems). The table is usable only when there are none.
    static PerDeviceTable parse(const QByteArray& bytes, uint8_t model, QList<Problem>* problems);
    static constexpr int kMaxProblems = 50;

    bool isEmpty() const { return m_rows.isEmpty(); }
    Key key() const { return m_key; }
    QString keyColumn() const;
    int rowCount() const { return m_rows.size(); }
    // The row of a device; nullptr when the table has none for it.
    const Row* rowFor(const DeviceIdentity& identity) const;
    // The key of a device as the table spells it.
    QString keyOf(const DeviceIdentity& identity) const;

private:
    Key m_key = Key::Imei;
    QHash<QString, Row> m_rows;
};
