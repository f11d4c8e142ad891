#pragma once
// The real drawing surface: draws into a QImage. Lines, rectangles, pixels and
// region fills are written straight into 32-bit images (RGB32, ARGB32 and
// ARGB32_Premultiplied), with our own rules for which pixels a line covers;
// other formats go through QPainter pixel by pixel. Ellipses go through
// QPainter; text from pre-shaped glyph runs, stamped into RGB32 images with
// QPainter's own pixels (glyph_stamps.h) and through QPainter otherwise.
#include "chart/dc.h"
#include "chart/line_step.h"
#include "chart/shaped_text.h"

#include <QImage>
#include <QPainter>
#include <QRgb>

namespace vesk {

class FontFace;

class CImageDC : public CDC {
public:
    // The image must outlive the surface and must not be copied, resized or
    // drawn on other than through it while the surface exists (the surface
    // remembers what it last filled); painting ends when the surface is
    // destroyed.
    explicit CImageDC(QImage* pImage);
    ~CImageDC() override;

    QImage* GetImage() const { return m_pImage; }

protected:
    void OnSelectFont(const CFont& font) override;
    void OnSelectPen(const CPen& pen) override;
    void OnSelectBrush(const CBrush& brush) override;

    void OnLineTo(POINT from, POINT to) override;
    void OnRectangle(const RECT& rc) override;
    void OnEllipse(const RECT& rc) override;
    void OnSetPixel(int x, int y, COLORREF cr) override;
    void OnPaintRgn(const RECT& rc) override;
    void OnTextOut(int x, int y, std::string_view text) override;
    SIZE OnGetTextExtent(std::string_view text) override;

private:
    QPainter& Painter();
    // A solid one-pixel pen of that colour, set only when it changes.
    void SetPainterPen(QPainter& p, QRgb c);
    void PutPixel(long long x, long long y, QRgb c)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return;
        if (m_bDirect)
            reinterpret_cast<QRgb*>(m_pBits + y * m_nStride)[x] = c;
        else
            PutPixelPainted(static_cast<int>(x), static_cast<int>(y), c);
    }
    void PutPixelPainted(int x, int y, QRgb c);
    // A line's steps on a 32-bit image where every one of them lies on it:
    // a pointer walk with no test per pixel.
    void WalkOnImage(const LineWalk& walk, StepRange steps, LineStep start);
    // The same, pixel by pixel, leaving out those across the image's edge
    // (minorSize: the image's extent across the line's longer axis).
    void WalkClipped(const LineWalk& walk, StepRange steps, LineStep start, long long minorSize);
    // Fills columns x0..x1 (inclusive) of row y, clipped to the image.
    void FillSpan(long long x0, long long x1, long long y, QRgb c);
    void FillBox(long long left, long long top, long long right, long long bottom, QRgb c);
    // Rows top..bottom-1 of columns left..right-1, all on the image.
    void FillInside(long long left, long long top, long long right, long long bottom, QRgb c);
    // Rectangle's outline and inside on a 32-bit image; right and bottom exclusive.
    void DrawBoxDirect(long long l, long long t, long long r, long long b);
    // The box (right and bottom exclusive, clipped to the image) is known to
    // hold colour c only: it lies within what was filled last with c and
    // nothing has been drawn since.
    bool KnownFilled(long long left, long long top, long long right, long long bottom, QRgb c) const;
    // From now on the box holds colour c only (known), or nothing is known.
    void Remember(bool known, long long left, long long top, long long right, long long bottom, QRgb c);
    void Forget() { m_bKnown = false; }
    const FontFace& Face();
    // Draws the text from glyph stamps, and its cell first when the
    // background is opaque; false when it is left to QPainter whole.
    bool StampText(int x, int y, const FontFace& face, const ShapedText& shaped);

    QImage* m_pImage;
    uchar* m_pBits = nullptr;
    qsizetype m_nStride = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bDirect = false;
    QPainter m_painter;
    const FontFace* m_pFace = nullptr;
    QRgb m_rgbPen;
    QRgb m_rgbBrush;
    // The box last filled with one colour, while nothing has been drawn over
    // it: a frame filled with the brush just painted there fills nothing again.
    bool m_bKnown = false;
    long long m_knownLeft = 0, m_knownTop = 0, m_knownRight = 0, m_knownBottom = 0;
    QRgb m_rgbKnown = 0;
    // The painter's pen colour as last set here, so that texts in one colour
    // set it once.
    bool m_bPainterPenSet = false;
    QRgb m_rgbPainterPen = 0;
};

} // namespace vesk
