#pragma once

#include <QString>

class QWidget;

// How an editor of the settings pages is marked: as changed since the settings were read from the
// device, or as keeping a device value it cannot show. A marked editor is tinted and its tooltip
// says why; the editor's own tooltip comes back when the mark goes.
namespace EditorMarks {

enum class Mark
{
    None,
    Changed, // the value differs from what the device holds
    Kept,    // the editor cannot show the stored value, which stays as it is
};

void setMark(QWidget* widget, Mark mark, const QString& reason = QString());
Mark markOf(const QWidget* widget);

} // namespace EditorMarks
