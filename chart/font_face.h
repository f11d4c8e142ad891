#pragma once
// Realised fonts for CImageDC: a LOGFONT request resolved once into a Qt font
// of the right pixel size, with every text it has measured or drawn kept as
// ready-shaped glyph runs. Charts draw the same few labels on every paint, so
// after the first paint measuring is a table look-up and drawing skips shaping.
#include "chart/gdi.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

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

    // The text shaped in this face: shaped on first use and kept, so that a
    // repeat is a look-up that hands out the kept runs. The result is the
    // caller's own and stays valid whatever is shaped after it, also when the
    // face forgets its texts to make room.
    ShapedText Shape(std::string_view text) const;

    // A face forgets its shaped texts when it holds this many, so a long run
    // with ever-new labels cannot grow without bound.
    static constexpr std::size_t kMaxTexts = 2048;

    explicit FontFace(const LOGFONT& lf);

private:
    QFont m_font;
    int m_nCell = 0;
    int m_nTopOffset = 0;
    int m_nEscapement = 0;
    mutable std::unordered_map<std::string, ShapedText> m_texts;
};
