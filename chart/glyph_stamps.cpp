#include "chart/glyph_stamps.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// A stamp's scratch image may be at most this wide or high; larger glyphs
// are left to QPainter, which draws them as paths beyond some size anyway.
constexpr int kMaxScratch = 192;
// Positions beyond this are left to QPainter: their 1/64-pixel value would
// not fit the int it is kept in.
constexpr double kMaxPosition = 1 << 24;

// x * a / 255 in each channel, rounded as the raster engine rounds it.
QRgb ByteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The opaque colour c over dst at coverage a, as the raster engine blends
// a text's coverage into 32-bit pixels.
QRgb Blend(QRgb c, QRgb dst, uint a)
{
    return ByteMul(c, a) + ByteMul(dst, 255 - a);
}

// The position in QPainter's 1/64-pixel units, cut toward zero as it cuts it.
int Fixed(double v)
{
    return static_cast<int>(v * 64.0);
}

} // namespace

GlyphStamps& GlyphStamps::ForThisThread()
{
    // Never destroyed, like the faces: its raw fonts must not outlive the application.
    thread_local auto* stamps = new GlyphStamps;
    return *stamps;
}

std::size_t GlyphStamps::Size() const
{
    return m_nStamps;
}

// A font's stamps, made on first use; none when the font fails the check.
GlyphStamps::Stamps* GlyphStamps::StampsOf(const QRawFont& font, const QGlyphRun& probe)
{
    for (FontStamps& known : m_fonts)
        if (known.font == font)
            return known.usable ? &known.stamps : nullptr;
    m_fonts.push_back(FontStamps{font, true, Stamps()});
    FontStamps& added = m_fonts.back();
    added.usable = GivesQPaintersPixels(font, added.stamps, probe);
    if (!added.usable) {
        m_nStamps -= added.stamps.size();
        added.stamps.clear();
    }
    return added.usable ? &added.stamps : nullptr;
}

// Whether stamps draw the run as QPainter draws it, in colour over a grey
// that every coverage changes, at odd fractions of a pixel. Not so where the
// raster engine treats the font's glyphs otherwise (colour sub-pixel
// antialiasing, gamma-corrected blending): its texts are then QPainter's.
bool GlyphStamps::GivesQPaintersPixels(const QRawFont& font, Stamps& stamps, const QGlyphRun& run)
{
    const QRectF box = run.boundingRect();
    const int margin = 8 + qCeil(font.pixelSize() / 2);
    const int w = qCeil(box.right()) + 2 * margin;
    const int h = qCeil(box.bottom()) + 2 * margin;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return false;
    QImage theirs(w, h, QImage::Format_RGB32);
    theirs.fill(qRgb(128, 128, 128));
    QImage ours = theirs.copy();
    const QPointF origin(margin + 0.37, margin + 0.59);
    const QRgb c = qRgb(201, 33, 90);
    {
        QPainter p(&theirs);
        p.setPen(QColor(c));
        p.drawGlyphRun(origin, run);
    }
    if (!Place(stamps, font, origin, run))
        return false;
    Paint(RgbCanvas{ours.bits(), ours.bytesPerLine(), w, h}, c);
    return ours == theirs;
}

bool GlyphStamps::Draw(const RgbCanvas& canvas, QPointF origin, const QGlyphRun& run, QRgb c)
{
    if (run.overline() || run.underline() || run.strikeOut())
        return false;
    const QRawFont font = run.rawFont();
    if (!font.isValid() || run.glyphIndexes().isEmpty())
        return false;
    if (m_nStamps + static_cast<std::size_t>(run.glyphIndexes().size()) > kMaxStamps) {
        m_fonts.clear(); // before the run's look-ups: what they find stays until it is drawn
        m_nStamps = 0;
    }
    Stamps* stamps = StampsOf(font, run);
    if (stamps == nullptr || !Place(*stamps, font, origin, run))
        return false;
    ++m_nRuns;
    Paint(canvas, c);
    return true;
}

// Every stamp of the run and where it goes, before anything is drawn: a run
// is drawn whole or left to QPainter whole.
bool GlyphStamps::Place(Stamps& stamps, const QRawFont& font, QPointF origin, const QGlyphRun& run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.size() != positions.size())
        return false;
    m_placed.clear();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = origin + positions[i]; // QPainter's sum, to the bit
        if (!(std::fabs(at.x()) <= kMaxPosition && std::fabs(at.y()) <= kMaxPosition))
            return false;
        const int fx = Fixed(at.x());
        const int fy = Fixed(at.y());
        const Stamp* stamp = StampFor(font, stamps, glyphs[i], fx & 63, fy & 63);
        if (stamp == nullptr)
            return false;
        m_placed.push_back(Placed{stamp, fx >> 6, fy >> 6});
    }
    return true;
}

void GlyphStamps::Paint(const RgbCanvas& canvas, QRgb c)
{
    if (m_placed.empty() || canvas.width <= 0 || canvas.height <= 0)
        return;
    const Placed& first = m_placed.front();
    const int bx = std::clamp(first.x + first.stamp->left, 0, canvas.width - 1);
    const int by = std::clamp(first.y + first.stamp->top, 0, canvas.height - 1);
    TableFor(c, reinterpret_cast<const QRgb*>(canvas.bits + by * canvas.stride)[bx]);
    for (const Placed& p : m_placed)
        Blit(canvas, *p.stamp, p.x, p.y, c);
}

const GlyphStamps::Stamp* GlyphStamps::StampFor(const QRawFont& font, Stamps& stamps, quint32 glyph, int phaseX,
                                                int phaseY)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph) << 12) | (phaseX << 6) | phaseY;
    auto it = stamps.find(key);
    if (it == stamps.end()) {
        it = stamps.emplace(key, Learn(font, glyph, phaseX, phaseY)).first;
        ++m_nStamps;
    }
    return it->second.width < 0 ? nullptr : &it->second;
}

// QPainter draws the glyph alone on a transparent image at the same
// 1/64-pixel offset; in premultiplied pixels an opaque colour at coverage a
// leaves alpha a, exactly. A glyph that reaches the image's edge may have
// been cut, and is not stamped (width -1).
GlyphStamps::Stamp GlyphStamps::Learn(const QRawFont& font, quint32 glyph, int phaseX, int phaseY)
{
    Stamp stamp;
    stamp.width = -1;
    const QRectF box = font.boundingRect(glyph);
    const int margin = 4 + qCeil(font.pixelSize() / 4);
    const int x0 = margin + std::max(0, qCeil(-box.left()));
    const int y0 = margin + std::max(0, qCeil(-box.top()));
    const int w = x0 + std::max(0, qCeil(box.right())) + margin;
    const int h = y0 + std::max(0, qCeil(box.bottom())) + margin;
    if (w > kMaxScratch || h > kMaxScratch)
        return stamp;
    QImage scratch(w, h, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setPen(QColor(Qt::black));
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({glyph});
        one.setPositions({QPointF(0, 0)});
        p.drawGlyphRun(QPointF(x0 + phaseX / 64.0, y0 + phaseY / 64.0), one);
    }
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) { // a blank glyph: nothing to stamp
        stamp.width = 0;
        return stamp;
    }
    if (left == 0 || top == 0 || right == w - 1 || bottom == h - 1)
        return stamp;
    stamp.left = left - x0;
    stamp.top = top - y0;
    stamp.width = right - left + 1;
    stamp.height = bottom - top + 1;
    stamp.coverage.resize(static_cast<std::size_t>(stamp.width) * stamp.height);
    for (int y = 0; y < stamp.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(top + y)) + left;
        for (int x = 0; x < stamp.width; ++x)
            stamp.coverage[static_cast<std::size_t>(y) * stamp.width + x] = static_cast<uchar>(qAlpha(row[x]));
    }
    return stamp;
}

const std::array<QRgb, 256>& GlyphStamps::TableFor(QRgb c, QRgb bg)
{
    if (!m_tableSet || c != m_tableColor || bg != m_tableBackground) {
        for (uint a = 0; a < 256; ++a)
            m_table[a] = Blend(c, bg, a);
        m_tableColor = c;
        m_tableBackground = bg;
        m_tableSet = true;
    }
    return m_table;
}

// Pixels over the background take the table's blend; others, where glyphs
// overlap or over lines, are blended one by one.
void GlyphStamps::Blit(const RgbCanvas& canvas, const Stamp& s, int x, int y, QRgb c)
{
    const long long left = static_cast<long long>(x) + s.left;
    const long long top = static_cast<long long>(y) + s.top;
    const long long c0 = std::max(0LL, -left), c1 = std::min<long long>(s.width, canvas.width - left);
    const long long r0 = std::max(0LL, -top), r1 = std::min<long long>(s.height, canvas.height - top);
    const QRgb bg = m_tableBackground;
    for (long long r = r0; r < r1; ++r) {
        const uchar* cov = s.coverage.data() + r * s.width;
        QRgb* d = reinterpret_cast<QRgb*>(canvas.bits + (top + r) * canvas.stride) + left;
        for (long long i = c0; i < c1; ++i) {
            const uint a = cov[i];
            if (a == 0)
                continue;
            const QRgb v = d[i];
            d[i] = v == bg ? m_table[a] : Blend(c, v, a);
        }
    }
}

} // namespace vesk
