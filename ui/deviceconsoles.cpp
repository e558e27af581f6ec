#include "deviceconsoles.h"

#include <QPlainTextEdit>

namespace {

// What starts a new block in a plain text document.
bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

} // namespace

DeviceConsoles::DeviceConsoles(const QList<QPlainTextEdit*>& consoles) : consoles(consoles)
{
    // The undo history of a read-only console would keep every byte ever shown.
    for (QPlainTextEdit* console : consoles)
        console->setUndoRedoEnabled(false);
}

QString DeviceConsoles::cutLongLines(const QString& text, int& lineLength)
{
    QString cut;
    cut.reserve(text.size() + text.size() / kMaxLineLength + 1);
    for (const QChar c : text) {
        if (endsLine(c)) {
            lineLength = 0;
        } else if (lineLength == kMaxLineLength) {
            cut.append(QLatin1Char('\n'));
            lineLength = 1;
        } else {
            ++lineLength;
        }
        cut.append(c);
    }
    return cut;
}

void DeviceConsoles::append(const QString& text)
{
    const QString cut = cutLongLines(text, lineLength);
    for (QPlainTextEdit* console : consoles) {
        console->moveCursor(QTextCursor::End);
        console->insertPlainText(cut);
        console->moveCursor(QTextCursor::End);
    }
}
