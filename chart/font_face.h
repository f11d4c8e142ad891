#pragma once
// Realised fonts for CImageDC: a LOGFONT request resolved once into a Qt font
// of the right pixel size, with the texts it measures or draws again and again
// kept as ready-shaped glyph runs. Charts draw the same few labels on every
// paint, so from the second paint on measuring is a table look-up and drawing
// skips shaping; a text drawn once, such as each second's clock line, is
// shaped once and takes no room from them.
#include "chart/gdi.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vesk {

// A value: copies share their runs (Qt's implicit sharing), so handing one
// out costs a reference count, not a shaping.
struct ShapedText {
    int width = 0;           // along the baseline, pixels
    QList<QGlyphRun> runs;   // positions relative to the top-left of the Qt cell
};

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

    // The text shaped in this face: shaped once on first use and kept from
    // its second use on, so that a repeated label is a look-up that hands out
    // the kept runs. The result is the caller's own and stays valid whatever
    // is shaped after it, also when the face forgets its texts to make room.
    ShapedText Shape(std::string_view text) const;

    // Texts this face has laid out since it was made; a look-up adds nothing.
    std::size_t Shapings() const { return m_nShapings; }

    // A face forgets its kept texts when it holds this many, so a long run
    // with ever-new labels cannot grow without bound.
    static constexpr std::size_t kMaxTexts = 2048;
    // Texts asked for once lately, held shaped until a second use keeps them.
    // More than a chart draws new in one face in one paint.
    static constexpr std::size_t kSeenOnce = 64;

    explicit FontFace(const LOGFONT& lf);

private:
    std::size_t FindSeen(std::string_view text) const;
    const ShapedText& RememberSeen(std::string key, ShapedText shaped) const;
    const ShapedText& Keep(std::string key, const ShapedText& shaped) const;

    QFont m_font;
    int m_nCell = 0;
    int m_nTopOffset = 0;
    int m_nEscapement = 0;
    mutable std::unordered_map<std::string, ShapedText> m_texts;
    // A ring: m_nNextSeen is the slot the next new text takes.
    mutable std::array<std::pair<std::string, ShapedText>, kSeenOnce> m_seen;
    mutable std::size_t m_nNextSeen = 0;
    mutable std::size_t m_nShapings = 0;
};

} // namespace vesk
