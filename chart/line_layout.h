#pragma once
// One line of 8-bit text laid out by Qt in a font: its glyph runs and where
// the caret stands after a number of its characters.
#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <string_view>

namespace vesk {

struct LaidOutLine {
    QList<QGlyphRun> runs; // positions relative to the top-left of the Qt cell
    double caret = 0;      // x after the characters asked for, unrounded
};

// The text is ANSI, read as Latin-1; caretAfter counts its characters.
LaidOutLine LayOutLine(const QFont& font, std::string_view text, int caretAfter);

} // namespace vesk
