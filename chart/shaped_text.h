#pragma once
// A text laid out in a face, as the face keeps it and as numbers are
// composed without shaping (number_glyphs.h).
#include <QGlyphRun>
#include <QList>

namespace vesk {

// A value: copies share their runs (Qt's implicit sharing), so handing one
// out costs a reference count, not a shaping.
struct ShapedText {
    int width = 0;           // along the baseline, pixels
    QList<QGlyphRun> runs;   // positions relative to the top-left of the Qt cell
};

} // namespace vesk
