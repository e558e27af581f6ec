/*
 * A line edit that keeps a clamped unsigned value and its text in step. A validator limits typing
 * to digits of the current base, accepted text updates the value, and values set by code rewrite
 * the text without reporting an edit.
 */
#include "hexdecedit.h"

#include "editorslog.h"

#include <QRegularExpressionValidator>
#include <QSignalBlocker>

HexDecEdit::HexDecEdit(QWidget* parent)
    : QLineEdit(parent), m_validator(new QRegularExpressionValidator(this))
{
    setValidator(m_validator);
    updateValidator();
    showValue();
    connect(this, &QLineEdit::textChanged, this, &HexDecEdit::onTextChanged);
}

QString HexDecEdit::textOf(quint64 value) const
{
    return QString::number(value, base()).toUpper();
}

void HexDecEdit::showValue()
{
    // Blocking signals stops onTextChanged from reading this text back and emitting changed for a
    // value set by code.
    const QSignalBlocker blocker(this);
    setText(textOf(m_value));
}

void HexDecEdit::updateValidator()
{
    // The digit limit is the width of the maximum in the current base: a maximum of 65535 allows 5
    // decimal or 4 hex digits.
    const int digits = textOf(m_max).size();
    const QString pattern = m_format == Hexadecimal ? QStringLiteral("^[0-9A-F]{0,%1}")
                                                    : QStringLiteral("^[0-9]{0,%1}");
    m_validator->setRegularExpression(
        QRegularExpression(pattern.arg(digits), QRegularExpression::CaseInsensitiveOption));
}

void HexDecEdit::setRange(quint64 min, quint64 max)
{
    if (min > max) {
        qCWarning(lcEditors) << "Error: HexDecEdit::setRange wrong range";
        return;
    }
    m_min = min;
    m_max = max;
    const quint64 clamped = qBound(m_min, m_value, m_max);
    updateValidator();
    if (clamped != m_value) {
        m_value = clamped;
        showValue();
    }
}

void HexDecEdit::setFormat(int format)
{
    readText(text());
    m_format = format == Hexadecimal ? Hexadecimal : Decimal;
    updateValidator();
    showValue();
}

void HexDecEdit::setValue(quint64 value)
{
    m_value = qBound(m_min, value, m_max);
    showValue();
}

bool HexDecEdit::readText(const QString& text)
{
    bool ok = false;
    const quint64 typed = text.toULongLong(&ok, base());
    // Empty or unparsable text leaves the value unchanged and emits nothing.
    if (!ok)
        return false;
    // Out-of-range text is replaced by the nearer bound, but it still counts as an accepted edit.
    if (typed > m_max || typed < m_min) {
        m_value = typed > m_max ? m_max : m_min;
        showValue();
    } else {
        m_value = typed;
    }
    return true;
}

void HexDecEdit::onTextChanged(const QString& text)
{
    if (readText(text))
        emit changed();
}
