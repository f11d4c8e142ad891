#pragma once
// Realised fonts for CImageDC: a LOGFONT request resolved once into a Qt font
// of the right pixel size, with the texts it measures or draws kept as
// ready-shaped glyph runs while they are in use. Charts draw the same few
// labels on every paint, so from the second paint on measuring is a table
// look-up and drawing skips shaping; texts not drawn for a while (last
// minute's time labels, each second's clock line) are forgotten.
#include "chart/gdi.h"
#include "chart/shaped_text.h"

#include <QFont>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vesk {

class NumberGlyphs;

class FontFace {
public:
    // The face for a request, made on first use. Faces live as long as the
    // thread that made them and are shared by every surface of that thread.
    static const FontFace& For(const LOGFONT& lf);

    const QFont& Font() const { return m_font; }
    int CellHeight() const { return m_nCell; }
    // Rows between the top of the requested cell and the top of Qt's cell.
    int TopOffset() const { return m_nTopOffset; }
    int Escapement() const { return m_nEscapement; }

    // The text shaped in this face: laid out on first use and kept while it
    // is used, so that a repeated label is a look-up that hands out the kept
    // runs. The result is the caller's own and stays valid whatever is shaped
    // after it, also when the face forgets the text.
    ShapedText Shape(std::string_view text) const;

    // Texts this face has laid out since it was made; a look-up adds nothing.
    std::size_t Shapings() const { return m_nShapings; }

    // A face keeps at most this many texts and forgets the least recently
    // used first. Room for every label of two full axes (2 x 65) with some to
    // spare; at about 400 bytes a text, one-off texts (a clock line a second,
    // the labels of each zoom) hold at most some 100 KB per face.
    static constexpr std::size_t kMaxTexts = 256;

    explicit FontFace(const LOGFONT& lf);
    ~FontFace();

private:
    // Numbers and clock lines are composed from glyphs shaped once; other
    // texts are shaped in full.
    ShapedText LayOut(std::string_view text) const;

    using Kept = std::pair<std::string, ShapedText>;

    QFont m_font;
    int m_nCell = 0;
    int m_nTopOffset = 0;
    int m_nEscapement = 0;
    // Most recently used first; the index's keys view the list's strings,
    // which stay in place while their node lives.
    mutable std::list<Kept> m_recent;
    mutable std::unordered_map<std::string_view, std::list<Kept>::iterator> m_index;
    mutable std::size_t m_nShapings = 0;
    mutable std::unique_ptr<NumberGlyphs> m_numbers; // made when first needed
};

} // namespace vesk
