// Numbers typed, pasted or set into a HexDecEdit: the first bytes choose range and base, the rest
// is text entered in pieces. Whatever arrives, the value stays inside the range.
#include "fuzzsupport.h"
#include "hexdecedit.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FuzzSupport::application<QApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader input(data, size);
    HexDecEdit edit;
    const quint64 a = input.u64();
    const quint64 b = input.u64();
    edit.setRange(qMin(a, b), qMax(a, b));
    edit.setFormat(input.byte() & 1);
    edit.setRange(a, b); // refused when a > b, and must then change nothing

    while (!input.atEnd()) {
        const uint8_t op = input.byte();
        const QString text = QString::fromUtf8(input.take(op >> 3));
        switch (op & 7) {
        case 0: // typed over the selection, through the validator
            edit.selectAll();
            edit.insert(text);
            break;
        case 1: // typed at the cursor
            edit.insert(text);
            break;
        case 2: // set by the program
            edit.setText(text);
            break;
        case 3:
            edit.setFormat(edit.format() == HexDecEdit::Decimal ? HexDecEdit::Hexadecimal
                                                                : HexDecEdit::Decimal);
            break;
        case 4:
            edit.setValue(input.u64());
            break;
        case 5:
            edit.backspace();
            break;
        default:
            edit.setCursorPosition(int(input.byte()) % (edit.text().size() + 1));
            break;
        }
        if (edit.value() < edit.minimum() || edit.value() > edit.maximum())
            std::abort();
    }
    return 0;
}
