#pragma once

#include <QList>
#include <QString>

class QPlainTextEdit;

// The consoles that show the device's debug text. Their cost stays bounded however long and
// however the device talks: text without line breaks is cut into lines of kMaxLineLength
// characters (one ever-growing line made every append lay all of it out again), each console
// keeps its last lines only (its maximumBlockCount) and no undo history.
class DeviceConsoles
{
public:
    static constexpr int kMaxLineLength = 4096;

    explicit DeviceConsoles(const QList<QPlainTextEdit*>& consoles);

    // Appends `text` at the end of every console.
    void append(const QString& text);

    // `text` with a line break inserted wherever a line would pass the limit; `lineLength` is the
    // length of the line the text continues and becomes the length of its last line.
    static QString cutLongLines(const QString& text, int& lineLength);

private:
    QList<QPlainTextEdit*> consoles;
    int lineLength = 0;
};
