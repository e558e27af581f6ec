#include "servertext.h"

namespace ServerText {

bool isUnsafe(QChar c)
{
    const ushort u = c.unicode();
    switch (c.category()) {
    case QChar::Other_Control:       // C0, DEL, C1
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return true;
    default:
        break;
    }
    // Direction marks, embeddings, overrides and isolates.
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString plain(const QString& text, LineBreaks lineBreaks)
{
    QString result = text;
    if (result.size() > maxLength) {
        // Never half of a surrogate pair at the cut.
        const int keep = result.at(maxLength - 1).isHighSurrogate() ? maxLength - 1 : maxLength;
        result = result.left(keep) + QChar(0x2026);
    }
    for (QChar& c : result) {
        if (isUnsafe(c) && !(lineBreaks == LineBreaks::Keep && c == QLatin1Char('\n')))
            c = QChar::ReplacementCharacter;
    }
    return result;
}

QString plain(const char* utf8, LineBreaks lineBreaks)
{
    return plain(QString::fromUtf8(utf8 ? utf8 : ""), lineBreaks);
}

} // namespace ServerText
