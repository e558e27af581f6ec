#pragma once

#include <QLineEdit>

#include <limits>

class QRegularExpressionValidator;

// Line edit for a bounded unsigned number typed in decimal or hexadecimal. A typed number outside
// the range is replaced by the nearest bound.
class HexDecEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum Format
    {
        Decimal = 0,
        Hexadecimal = 1
    };

    explicit HexDecEdit(QWidget* parent = nullptr);

    // Refused (logged) when min > max; otherwise the value is clamped into the new range.
    void setRange(quint64 min, quint64 max);
    quint64 minimum() const { return m_min; }
    quint64 maximum() const { return m_max; }

    // 0 decimal, 1 hexadecimal; the shown value is re-read and shown in the new base.
    void setFormat(int format);
    int format() const { return m_format; }

    void setValue(quint64 value);
    quint64 value() const { return m_value; }

signals:
    // After every accepted edit.
    void changed();

private:
    int base() const { return m_format == Hexadecimal ? 16 : 10; }
    QString textOf(quint64 value) const;
    void showValue();
    void updateValidator();
    bool readText(const QString& text);
    void onTextChanged(const QString& text);

    int m_format = Decimal;
    quint64 m_value = 0;
    quint64 m_min = 0;
    quint64 m_max = std::numeric_limits<quint64>::max();
    QRegularExpressionValidator* m_validator;
};
