#pragma once
// Numbers and clock lines laid out without shaping. Their characters (digits,
// '.', ':', '+', '-', 'e' and the space) are shaped once per face, alone and
// in every ordered pair; a text made only of them is then laid out by adding
// each glyph's advance and the pair's kerning, which is what shaping it would
// give when the face does nothing to these glyphs beyond pair kerning
// (Liberation Serif kerns "11", for one). That is checked when the face is
// first asked: where it does not hold, every text is shaped in full.
#include "chart/shaped_text.h"

#include <QFont>
#include <QGlyphRun>

#include <array>
#include <string_view>

namespace vesk {

class NumberGlyphs {
public:
    explicit NumberGlyphs(const QFont& font);

    // The characters a composed text may hold.
    static constexpr std::string_view kChars = "0123456789.:+-e ";
    // A text of one or more of kChars and nothing else.
    static bool Covers(std::string_view text);

    // The text laid out as QTextLayout lays it out in this font, glyph for
    // glyph and position for position; false, leaving `out` alone, when the
    // text is not covered or the face cannot be composed.
    bool Compose(std::string_view text, ShapedText& out) const;
    // Whether the face's glyphs for kChars passed the check.
    bool Usable() const { return m_usable; }

private:
    static constexpr std::size_t kCount = kChars.size();
    bool LearnSingles();
    bool LearnPairs();

    QFont m_font;
    bool m_usable = false;
    std::array<quint32, kCount> m_glyph{};
    std::array<double, kCount> m_advance{};             // pixels, alone
    std::array<std::array<double, kCount>, kCount> m_kern{}; // pixels added between a pair
    double m_baseline = 0;   // below the top of the Qt cell
    double m_lineHeight = 0; // of the run's bounding box
    QGlyphRun m_template;    // the face's raw font and decoration flags
};

} // namespace vesk
