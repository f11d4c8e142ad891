#include "chart/line_layout.h"

#include <QString>
#include <QTextLayout>

namespace vesk {

LaidOutLine LayOutLine(const QFont& font, std::string_view text, int caretAfter)
{
    const QString qs = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    QTextLayout layout(qs, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1.0e6); // never wrapped
    layout.endLayout();
    LaidOutLine out;
    // The caret first: taking the runs lays out a soft hyphen at the line's
    // end as shown, and moves the caret past it.
    out.caret = line.isValid() ? line.cursorToX(caretAfter) : 0;
    out.runs = layout.glyphRuns();
    return out;
}

} // namespace vesk
