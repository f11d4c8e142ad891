/*
 * Draws lines, boxes, ellipses, pixels, region fills and text into a QImage, writing 32-bit pixels
 * directly where the format allows and using QPainter for the rest. The select hooks cache the pen
 * and brush colours, and the font's face is looked up on first use, so the drawing hooks work from
 * that shared state. Coordinates are widened to long long and clipped to the image before an
 * address is formed from them. The surface also remembers the last box filled with one colour, so
 * that the same fill inside it can be skipped. Code that changes pixels must therefore call
 * Forget, or Remember a box that still holds.
 */
#include "chart/image_dc.h"

#include "chart/font_face.h"
#include "chart/glyph_stamps.h"
#include "chart/line_step.h"

#include <algorithm>
#include <cwchar>

namespace vesk {

namespace {

// COLORREF keeps red in its low byte, QRgb keeps blue there, so the channels are taken apart and
// repacked: 0x000000FF (red) becomes 0xFFFF0000. qRgb sets alpha to 255, which is why one value
// fits both ARGB32 and its premultiplied form.
QRgb ToRgb(COLORREF cr)
{
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Formats that store one QRgb per pixel. FillInside, WalkOnImage and DrawBoxDirect write through
// QRgb pointers and rely on this test having passed.
bool IsDirectFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// A run of 32-bit pixels of one colour. Where wchar_t is 32 bits the C
// library's wide fill does it with vector stores, several times faster than
// a loop over the pixels on the wide spans of fills and frames.
void Fill32(QRgb* p, std::size_t n, QRgb c)
{
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        if (n >= 16) {
            std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), n);
            return;
        }
    }
    std::fill_n(p, n, c);
}

} // namespace

// The select hooks only report later selections, so the colours of the pen and brush already
// current are read here. With a null image the size stays 0 and m_bDirect false, so the clipping
// in PutPixel and FillSpan turns every coordinate away.
CImageDC::CImageDC(QImage* pImage) : m_pImage(pImage)
{
    m_rgbPen = ToRgb(GetCurrentPen()->GetColor());
    m_rgbBrush = ToRgb(GetCurrentBrush()->GetColor());
    if (m_pImage == nullptr || m_pImage->isNull())
        return;
    m_nWidth = m_pImage->width();
    m_nHeight = m_pImage->height();
    m_bDirect = IsDirectFormat(m_pImage->format());
    if (m_bDirect) {
        // Detaches once here, so that QPainter and our own writes share one buffer.
        m_pBits = m_pImage->bits();
        m_nStride = m_pImage->bytesPerLine();
    }
}

// The painter is begun on demand and may never have started; QPainter warns when end is called on
// an inactive one.
CImageDC::~CImageDC()
{
    if (m_painter.isActive())
        m_painter.end();
}

void CImageDC::SetPainterPen(QPainter& p, QRgb c)
{
    if (m_bPainterPenSet && m_rgbPainterPen == c)
        return;
    p.setPen(QColor(c));
    m_bPainterPenSet = true;
    m_rgbPainterPen = c;
}

// Begins painting on first use. The painter comes back inactive when there is no image or begin
// fails, so the ellipse and text methods test isActive before using it.
QPainter& CImageDC::Painter()
{
    if (!m_painter.isActive() && m_pImage != nullptr && !m_pImage->isNull())
        m_painter.begin(m_pImage);
    return m_painter;
}

// Looked up once per selected font; OnSelectFont clears the pointer. Measuring and drawing both go
// through here, so a text is drawn with the face it was measured with.
const FontFace& CImageDC::Face()
{
    if (m_pFace == nullptr)
        m_pFace = &FontFace::For(GetCurrentFont()->GetLogFont());
    return *m_pFace;
}

void CImageDC::OnSelectFont(const CFont&)
{
    m_pFace = nullptr;
}

void CImageDC::OnSelectPen(const CPen& pen)
{
    m_rgbPen = ToRgb(pen.GetColor());
}

void CImageDC::OnSelectBrush(const CBrush& brush)
{
    m_rgbBrush = ToRgb(brush.GetColor());
}

void CImageDC::PutPixelPainted(int x, int y, QRgb c)
{
    QPainter& p = Painter();
    SetPainterPen(p, c);
    p.drawPoint(x, y);
}

// Both ends are inclusive, so x0 == x1 fills one pixel and x0 > x1, before or after clipping,
// fills nothing. Clipping comes before the casts to int, which are then in range.
void CImageDC::FillSpan(long long x0, long long x1, long long y, QRgb c)
{
    if (y < 0 || y >= m_nHeight)
        return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(m_nWidth) - 1);
    if (x0 > x1)
        return;
    if (m_bDirect) {
        Fill32(reinterpret_cast<QRgb*>(m_pBits + y * m_nStride) + x0, static_cast<std::size_t>(x1 - x0 + 1), c);
        return;
    }
    Painter().fillRect(static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1 - x0 + 1), 1,
                       QColor(c));
}

void CImageDC::FillBox(long long left, long long top, long long right, long long bottom, QRgb c)
{
    top = std::max(top, 0LL);
    bottom = std::min(bottom, static_cast<long long>(m_nHeight));
    if (!m_bDirect) {
        for (long long y = top; y < bottom; ++y)
            FillSpan(left, right - 1, y, c);
        return;
    }
    left = std::max(left, 0LL);
    right = std::min(right, static_cast<long long>(m_nWidth));
    if (left >= right || top >= bottom)
        return;
    // A hit skips the writes, yet the record below still shrinks to this smaller box. That stays
    // true, though a later fill of the larger box is then written again.
    if (!KnownFilled(left, top, right, bottom, c))
        FillInside(left, top, right, bottom, c);
    Remember(true, left, top, right, bottom, c);
}

void CImageDC::Remember(bool known, long long left, long long top, long long right, long long bottom, QRgb c)
{
    m_bKnown = known;
    m_knownLeft = left;
    m_knownTop = top;
    m_knownRight = right;
    m_knownBottom = bottom;
    m_rgbKnown = c;
}

// Does no clipping: the caller must pass a box that is not empty and lies on a 32-bit image.
void CImageDC::FillInside(long long left, long long top, long long right, long long bottom, QRgb c)
{
    const auto n = static_cast<std::size_t>(right - left);
    uchar* row = m_pBits + top * m_nStride + left * static_cast<long long>(sizeof(QRgb));
    // Whole rows with no padding between them are one run.
    if (n == static_cast<std::size_t>(m_nWidth) && m_nStride == static_cast<qsizetype>(n * sizeof(QRgb))) {
        Fill32(reinterpret_cast<QRgb*>(row), n * static_cast<std::size_t>(bottom - top), c);
        return;
    }
    for (long long y = top; y < bottom; ++y, row += m_nStride)
        Fill32(reinterpret_cast<QRgb*>(row), n, c);
}

bool CImageDC::KnownFilled(long long left, long long top, long long right, long long bottom, QRgb c) const
{
    return m_bKnown && c == m_rgbKnown && left >= m_knownLeft && top >= m_knownTop && right <= m_knownRight &&
           bottom <= m_knownBottom;
}

void CImageDC::OnLineTo(POINT from, POINT to)
{
    Forget();
    const LineWalk walk = WalkFrom(from.x, from.y, to.x, to.y);
    if (walk.major == 0)
        return;
    // Steps along the longer axis are cut to the image first, so a line with far-off ends costs
    // only the steps that can be visible.
    const std::optional<StepRange> steps = StepsWithin(walk, walk.xMajor ? m_nWidth : m_nHeight);
    if (!steps)
        return;
    // A line that starts on the image needs no divisions: step 0 is q 0, r major.
    const LineStep start =
        steps->first > 0 ? LineStepAt(steps->first, walk.minor, walk.major) : LineStep{0, walk.major};
    const long long minorSize = walk.xMajor ? m_nHeight : m_nWidth;
    // The shorter axis moves one way only, so if its first and last positions are on the image, so
    // is every position between. That is what lets WalkOnImage write without a test per pixel.
    const long long nLast = walk.n0 + walk.sn * walk.minor;
    if (m_bDirect && walk.n0 >= 0 && walk.n0 < minorSize && nLast >= 0 && nLast < minorSize)
        WalkOnImage(walk, *steps, start);
    else
        WalkClipped(walk, *steps, start, minorSize);
}

// r holds the rounding remainder in units of 1 / (2 * major) and starts at major, which is one
// half. With major 4 and minor 1 it runs 4, 6, then 8, which wraps to 0: the line moves across at
// step 2, exactly halfway, so ties round towards the move.
void CImageDC::WalkOnImage(const LineWalk& walk, StepRange steps, LineStep start)
{
    const qsizetype px = static_cast<qsizetype>(sizeof(QRgb));
    const qsizetype stepMajor = walk.xMajor ? walk.sm * px : walk.sm * m_nStride;
    const qsizetype stepMinor = walk.xMajor ? walk.sn * m_nStride : walk.sn * px;
    const long long m = walk.m0 + walk.sm * steps.first;
    const long long n = walk.n0 + walk.sn * start.q;
    uchar* p = walk.xMajor ? m_pBits + n * m_nStride + m * px : m_pBits + m * m_nStride + n * px;
    long long r = start.r;
    for (long long i = steps.first; i <= steps.last; ++i, p += stepMajor) {
        *reinterpret_cast<QRgb*>(p) = m_rgbPen;
        r += 2 * walk.minor;
        if (r >= 2 * walk.major) {
            r -= 2 * walk.major;
            p += stepMinor;
        }
    }
}

// q counts the moves made across the line so far. It and r must advance even for steps that are
// left out, or the line would come back onto the image in the wrong place.
void CImageDC::WalkClipped(const LineWalk& walk, StepRange steps, LineStep start, long long minorSize)
{
    long long q = start.q;
    long long r = start.r;
    for (long long i = steps.first; i <= steps.last; ++i) {
        const long long n = walk.n0 + walk.sn * q;
        if (n >= 0 && n < minorSize) {
            const long long m = walk.m0 + walk.sm * i;
            if (walk.xMajor)
                PutPixel(m, n, m_rgbPen);
            else
                PutPixel(n, m, m_rgbPen);
        }
        r += 2 * walk.minor;
        if (r >= 2 * walk.major) {
            r -= 2 * walk.major;
            ++q;
        }
    }
}

// Right and bottom are exclusive, and the outline lies inside the box: 9, 9, 12, 12 gives a 3 by 3
// square with one brush pixel at 10, 10. The tests on b - 1 and r - 1 keep a box one pixel high or
// wide from drawing the same edge twice.
void CImageDC::OnRectangle(const RECT& rc)
{
    const long long l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (r <= l || b <= t)
        return;
    if (m_bDirect) {
        DrawBoxDirect(l, t, r, b);
        return;
    }
    Forget();
    FillSpan(l, r - 1, t, m_rgbPen);
    if (b - 1 > t)
        FillSpan(l, r - 1, b - 1, m_rgbPen);
    const long long yTop = std::max(t + 1, 0LL);
    const long long yEnd = std::min(b - 1, static_cast<long long>(m_nHeight));
    for (long long y = yTop; y < yEnd; ++y) {
        PutPixel(l, y, m_rgbPen);
        if (r - 1 > l) {
            FillSpan(l + 1, r - 2, y, m_rgbBrush);
            PutPixel(r - 1, y, m_rgbPen);
        }
    }
}

// Rows written straight, each clipped once, and an inside that already holds
// the brush (a frame over the background just filled) left as it is.
void CImageDC::DrawBoxDirect(long long l, long long t, long long r, long long b)
{
    const long long w = m_nWidth, h = m_nHeight;
    const long long cl = std::max(l, 0LL), cr = std::min(r, w);
    // il, ir, it and ib bound the inside after clipping, without the outline. They are kept apart
    // from cl and cr because an outline edge may be off the image while part of the inside is on
    // it.
    const long long il = std::max(l + 1, 0LL), ir = std::min(r - 1, w);
    const long long it = std::max(t + 1, 0LL), ib = std::min(b - 1, h);
    const bool hasInside = il < ir && it < ib;
    const bool insideDone = hasInside && KnownFilled(il, it, ir, ib, m_rgbBrush);
    if (cl < cr) {
        if (t >= 0 && t < h)
            FillInside(cl, t, cr, t + 1, m_rgbPen);
        if (b - 1 > t && b - 1 >= 0 && b - 1 < h)
            FillInside(cl, b - 1, cr, b, m_rgbPen);
        const bool leftOn = l >= 0 && l < w;
        const bool rightOn = r - 1 > l && r - 1 >= 0 && r - 1 < w;
        uchar* row = m_pBits + it * m_nStride;
        for (long long y = it; y < ib; ++y, row += m_nStride) {
            QRgb* p = reinterpret_cast<QRgb*>(row);
            if (leftOn)
                p[l] = m_rgbPen;
            if (il < ir && !insideDone)
                Fill32(p + il, static_cast<std::size_t>(ir - il), m_rgbBrush);
            if (rightOn)
                p[r - 1] = m_rgbPen;
        }
    }
    // Only the inside is recorded, as the outline has the pen's colour. With no inside this
    // forgets the old box, which the outline may have crossed.
    Remember(hasInside, il, it, ir, ib, m_rgbBrush);
}

// A one-pixel pen makes QPainter cover one column and one row more than the QRect's size, hence
// the 1 taken off. A circle marker from 8 to 13 gives w = 4 and covers columns 8 to 12, keeping
// the right end exclusive.
void CImageDC::OnEllipse(const RECT& rc)
{
    const long long w = static_cast<long long>(rc.right) - rc.left - 1;
    const long long h = static_cast<long long>(rc.bottom) - rc.top - 1;
    if (w < 0 || h < 0 || w > INT32_MAX || h > INT32_MAX)
        return;
    Forget();
    QPainter& p = Painter();
    if (!p.isActive())
        return;
    SetPainterPen(p, m_rgbPen);
    p.setBrush(QColor(m_rgbBrush));
    p.drawEllipse(QRect(rc.left, rc.top, static_cast<int>(w), static_cast<int>(h)));
}

void CImageDC::OnSetPixel(int x, int y, COLORREF cr)
{
    Forget();
    PutPixel(x, y, ToRgb(cr));
}

// No Forget is needed, since FillBox replaces the record itself.
void CImageDC::OnPaintRgn(const RECT& rc)
{
    FillBox(rc.left, rc.top, rc.right, rc.bottom, m_rgbBrush);
}

// The size is that of the unrotated cell, whatever the font's escapement.
SIZE CImageDC::OnGetTextExtent(std::string_view text)
{
    const FontFace& face = Face();
    return SIZE{face.Shape(text).width, face.CellHeight()};
}

void CImageDC::OnTextOut(int x, int y, std::string_view text)
{
    if (text.empty())
        return;
    Forget();
    const FontFace& face = Face();
    const ShapedText shaped = face.Shape(text);
    if (face.Escapement() == 0 && m_pImage != nullptr && m_pImage->format() == QImage::Format_RGB32 &&
        StampText(x, y, face, shaped))
        return;
    QPainter& p = Painter();
    if (!p.isActive())
        return;
    const bool rotated = face.Escapement() != 0;
    QPoint cell(x, y);
    if (rotated) {
        // The cell turns about its top-left corner, counter-clockwise.
        p.save();
        p.translate(x, y);
        // Escapement is in tenths of a degree and QPainter turns clockwise for positive angles, so
        // 900 becomes rotate(-90).
        p.rotate(-face.Escapement() / 10.0);
        cell = QPoint(0, 0);
    }
    if (GetBkMode() == OPAQUE)
        p.fillRect(QRect(cell.x(), cell.y(), shaped.width, face.CellHeight()), QColor(ToRgb(GetBkColor())));
    SetPainterPen(p, ToRgb(GetTextColor()));
    const QPointF origin(cell.x(), cell.y() + face.TopOffset());
    for (const QGlyphRun& run : shaped.runs)
        p.drawGlyphRun(origin, run);
    if (rotated) {
        p.restore();
        m_bPainterPenSet = false; // the pen set since save() is gone
    }
}

// Upright text on RGB32 images without QPainter: the same pixels from
// stamps of its glyphs (glyph_stamps.h). Runs it cannot stamp go to
// QPainter, in their turn.
bool CImageDC::StampText(int x, int y, const FontFace& face, const ShapedText& shaped)
{
    if (GetBkMode() == OPAQUE) {
        // FillBox records the cell as holding one colour, which stops being true once glyphs are
        // drawn over it, so the record is dropped at once.
        FillBox(x, y, static_cast<long long>(x) + shaped.width, static_cast<long long>(y) + face.CellHeight(),
                ToRgb(GetBkColor()));
        Forget();
    }
    const RgbCanvas canvas{m_pBits, m_nStride, m_nWidth, m_nHeight};
    const QPointF origin(x, y + face.TopOffset());
    const QRgb c = ToRgb(GetTextColor());
    GlyphStamps& stamps = GlyphStamps::ForThisThread();
    // Runs are drawn in order, whichever way each one goes, so where glyphs overlap the later run
    // stays on top.
    for (const QGlyphRun& run : shaped.runs) {
        if (stamps.Draw(canvas, origin, run, c))
            continue;
        QPainter& p = Painter();
        if (!p.isActive())
            return true;
        SetPainterPen(p, c);
        p.drawGlyphRun(origin, run);
    }
    return true;
}

} // namespace vesk
