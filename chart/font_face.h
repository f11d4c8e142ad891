#pragma once
// Realised fonts for CImageDC: a LOGFONT request resolved once into a Qt font
// of the right pixel size, with every text it has measured or drawn kept as
// ready-shaped glyph runs. Charts draw the same few labels on every paint, so
// after the first paint measuring is a table look-up and drawing skips shaping.
#include "gdi.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <string>
#include <string_view>
#include <unordered_map>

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

    const ShapedText& Shape(std::string_view text) const;

    explicit FontFace(const LOGFONT& lf);

private:
    QFont m_font;
    int m_nCell = 0;
    int m_nTopOffset = 0;
    int m_nEscapement = 0;
    mutable std::unordered_map<std::string, ShapedText> m_texts;
};
