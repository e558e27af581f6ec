#pragma once

#include <QString>

// Text that comes from a server (error messages, file names, the login banner) made safe to show:
// control characters, and the invisible marks that reorder or break the text around them, are
// replaced by U+FFFD, and an overlong text is cut. The result is still plain text: whoever shows
// it must not let a widget take it for markup.
namespace ServerText {

inline constexpr int maxLength = 1000;

enum class LineBreaks
{
    Replace, // one-line texts: names, errors
    Keep,    // "\n" stays (a banner of several lines)
};

QString plain(const QString& text, LineBreaks lineBreaks = LineBreaks::Replace);
QString plain(const char* utf8, LineBreaks lineBreaks = LineBreaks::Replace);

// Whether `c` is replaced by plain().
bool isUnsafe(QChar c);

} // namespace ServerText
