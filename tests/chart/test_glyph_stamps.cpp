// Text stamped into RGB32 images without QPainter gives QPainter's own
// pixels: drawText with the same font on the cell's baseline, over plain and
// striped backgrounds, in black and in colour, cut at the image's edges.
#include "chart/font_face.h"
#include "chart/glyph_stamps.h"
#include "chart/image_dc.h"
#include "tests/chart/font_request.h"
#include "tests/support/row_name.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::FontRequest;

namespace {

struct StampCase {
    const char* name;
    const char* face;
    int height;
    const char* text;
    int x;
    int y;
    COLORREF color;
    bool striped; // a background of many colours, so that glyphs blend over
                  // more than one, and over each other where they touch
};

QImage Background(const StampCase& c)
{
    QImage image(220, 70, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    if (c.striped)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((x + 2 * y) % 7 < 3)
                    image.setPixel(x, y, qRgb(37 * x % 256, 90 + y, 200 - x % 150));
    return image;
}

QImage Stamped(const StampCase& c)
{
    QImage image = Background(c);
    CImageDC dc(&image);
    CFont font;
    const LOGFONT lf = FontRequest(c.face, c.height);
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c.color);
    dc.TextOut(c.x, c.y, c.text, -1);
    dc.SelectObject(pOld);
    return image;
}

QImage DrawnByQt(const StampCase& c)
{
    QImage image = Background(c);
    const FontFace& face = FontFace::For(FontRequest(c.face, c.height));
    QPainter p(&image);
    p.setFont(face.Font());
    p.setPen(QColor(GetRValue(c.color), GetGValue(c.color), GetBValue(c.color)));
    p.drawText(QPoint(c.x, c.y + face.TopOffset() + QFontMetrics(face.Font()).ascent()), c.text);
    return image;
}

class Stamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(Stamps, SameAsQPainterDrawText)
{
    const StampCase& c = GetParam();
    const std::size_t before = GlyphStamps::ForThisThread().RunsDrawn();
    const QImage ours = Stamped(c);
    const QImage qt = DrawnByQt(c);
    EXPECT_EQ(ours, qt);
    EXPECT_NE(ours, Background(c)); // some text shows
    EXPECT_GT(GlyphStamps::ForThisThread().RunsDrawn(), before); // not left to QPainter
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRose = RGB(201, 33, 90);

INSTANTIATE_TEST_SUITE_P(Texts, Stamps, ::testing::Values(
    StampCase{"clockLine", "Roman", 30, "12:34:56  1499.87654", 3, 10, kBlack, false},
    StampCase{"clockEveryChar", "Roman", 30, "0123456789.:+-e 11", 1, 20, kBlack, false},
    StampCase{"clockStriped", "Roman", 30, "07:08:09  -1.5e+03", 2, 15, kRose, true},
    StampCase{"title", "Swiss", 15, "Keithley Sourcemeter 2400", 4, 3, kBlack, false},
    StampCase{"axisLabels", "Swiss", 12, "Time [s] Amplitude 1500.25", 5, 40, kBlack, true},
    StampCase{"axisInColour", "Swiss", 12, "-0.0125 AVWa fij", 7, 30, kRose, false},
    StampCase{"cutAtEdges", "Roman", 30, "88:88:88  8888.888", -9, -12, kBlack, true},
    StampCase{"cutAtFarEdges", "Swiss", 48, "Wg 2400", 120, 40, kRose, true}),
    vesk::test::RowName());

} // namespace
