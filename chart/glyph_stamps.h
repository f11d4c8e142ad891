#pragma once
// Glyph runs drawn into RGB32 images as QPainter draws them, without going
// through QPainter each time. A glyph's coverage at a given 1/64-pixel offset
// is learnt once, by letting QPainter draw it onto a transparent image, whose
// alpha then holds the coverage exactly; from then on it is blended straight
// into the image with the raster engine's arithmetic. Most of the cost of a
// text through QPainter is per glyph (cache look-ups, sub-pixel sets, span
// set-up) and per pixel a blend that a look-up table does for the common
// background. Each font is checked once, on its first text, against
// QPainter drawing that text, and left to QPainter if it differs; the tests
// compare with QPainter's drawText pixel for pixel.
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRgb>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk {

// Where the glyphs go: a 32-bit image's pixels, with no clip other than its edges.
struct RgbCanvas {
    uchar* bits;
    qsizetype stride;
    int width;
    int height;
};

class GlyphStamps {
public:
    // The table of the calling thread, as fonts are per thread.
    static GlyphStamps& ForThisThread();

    // Draws the run with its positions taken from origin, in the opaque
    // colour c; false, with nothing drawn, for a run this does not draw
    // (decorations, a glyph too large for a stamp): QPainter draws it then.
    bool Draw(const RgbCanvas& canvas, QPointF origin, const QGlyphRun& run, QRgb c);

    // Stamps kept; the table is emptied when it would pass kMaxStamps.
    std::size_t Size() const;
    // Runs drawn from stamps so far.
    std::size_t RunsDrawn() const { return m_nRuns; }
    static constexpr std::size_t kMaxStamps = 4096;

private:
    // A glyph's coverage, trimmed to the pixels it covers, placed relative
    // to the whole pixel its position falls in.
    struct Stamp {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<uchar> coverage; // rows of width bytes
    };
    using Stamps = std::unordered_map<std::uint64_t, Stamp>;
    struct FontStamps {
        QRawFont font;
        bool usable; // its stamps gave QPainter's pixels when first checked
        Stamps stamps;
    };

    struct Placed {
        const Stamp* stamp;
        int x; // the whole pixel the glyph's position falls in
        int y;
    };

    static Stamp Learn(const QRawFont& font, quint32 glyph, int phaseX, int phaseY);
    const Stamp* StampFor(const QRawFont& font, Stamps& stamps, quint32 glyph, int phaseX, int phaseY);
    Stamps* StampsOf(const QRawFont& font, const QGlyphRun& probe);
    bool GivesQPaintersPixels(const QRawFont& font, Stamps& stamps, const QGlyphRun& run);
    bool Place(Stamps& stamps, const QRawFont& font, QPointF origin, const QGlyphRun& run);
    void Paint(const RgbCanvas& canvas, QRgb c);
    void Blit(const RgbCanvas& canvas, const Stamp& s, int x, int y, QRgb c);
    // The blend of c at each coverage over the background bg.
    const std::array<QRgb, 256>& TableFor(QRgb c, QRgb bg);

    std::vector<FontStamps> m_fonts;
    std::size_t m_nStamps = 0;
    std::size_t m_nRuns = 0;
    std::vector<Placed> m_placed; // the run being drawn
    std::array<QRgb, 256> m_table{};
    QRgb m_tableColor = 0;
    QRgb m_tableBackground = 0;
    bool m_tableSet = false;
};

} // namespace vesk
