// Charts drawn into real images: marker pixels, the background fill, and
// data that is not finite or is degenerate.
#include "chart/graph.h"
#include "tests/support/row_name.h"
#include "chart/image_dc.h"
#include "tests/chart/recording_dc.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

// The alpha byte is set because QImage::pixel reports RGB32 pixels as opaque; without it the
// comparisons would fail.
constexpr QRgb kBlue = 0xFF0000FF;

// The canvas starts in a colour the charts here do not use, so a pixel that is still blue was not
// painted.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBlue);
    return image;
}

// Looks at the middle point of three, a marker 3 pixels wide: its centre has the background
// colour, the 8 pixels around it the foreground colour.
TEST(ChartPixels, SquareMarkerOutlinedInForegroundFilledWithBackground)
{
    QImage image = Canvas(640, 415);
    // Declared outside the block so that the marker's place outlives the graph and the surface,
    // which are both gone before the image is read.
    int px = 0, py = 0;
    {
        CImageDC dc(&image);
        CGraph g(&dc, RECT{0, 0, 640, 415});
        g.m_crFore = RGB(255, 0, 0);
        g.m_crBack = RGB(0, 255, 0);
        const double x[3] = {0, 1, 2}, y[3] = {0, 1, 0};
        g.AddSeries(3, x, y, GM_SQUARE, GV_F64, GV_F64, 1, 1);
        ASSERT_EQ(g.Draw(), 1);
        // Asked after Draw, so that the conversion uses the ranges and the scale this drawing was
        // laid out with.
        px = g.XToPixel(1);
        py = g.YToPixel(1);
    }
    EXPECT_EQ(image.pixel(px, py), qRgb(0, 255, 0));
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                EXPECT_EQ(image.pixel(px + dx, py + dy), qRgb(255, 0, 0)) << dx << "," << dy;
            }
        }
    }
    // Two pixels from the centre the background shows again, so the marker is no larger and, with
    // no line style given, no line runs through it.
    EXPECT_EQ(image.pixel(px + 2, py), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(px, py - 2), qRgb(0, 255, 0));
}

// The fill reaches a little beyond the placement. For left 10, top 20, right 110 and bottom 220 it
// covers columns 7 to 113 and rows 17 to 224: 3 pixels out on the left, top and right, and 4 at
// the bottom, counting the last painted pixel.
TEST(ChartPixels, BackgroundFillAroundThePlacement)
{
    QImage image = Canvas(130, 240);
    {
        CImageDC dc(&image);
        CGraph g(&dc, RECT{10, 20, 110, 220});
        const double v[2] = {0, 1};
        g.AddSeries(2, v, v, 10, GV_F64, GV_F64, 1, 1);
        ASSERT_EQ(g.Draw(), 1);
    }
    const QRgb white = qRgb(255, 255, 255);
    // The columns and rows just outside the fill must be untouched over the full height and width
    // of the image.
    for (int y = 0; y < 240; ++y) {
        EXPECT_EQ(image.pixel(6, y), kBlue);
        EXPECT_EQ(image.pixel(114, y), kBlue);
    }
    for (int x = 0; x < 130; ++x) {
        EXPECT_EQ(image.pixel(x, 16), kBlue);
        EXPECT_EQ(image.pixel(x, 225), kBlue);
    }
    // Only the outermost columns and rows of the fill are compared, as the chart's own lines and
    // labels are drawn further in.
    for (int y = 17; y <= 224; ++y) {
        EXPECT_EQ(image.pixel(7, y), white) << y;
        EXPECT_EQ(image.pixel(113, y), white) << y;
    }
    for (int x = 7; x <= 113; ++x) {
        EXPECT_EQ(image.pixel(x, 17), white) << x;
        EXPECT_EQ(image.pixel(x, 224), white) << x;
    }
}

// The foreground is set to red so that a marker drawn with it would be noticed. The last point is
// used, and its left neighbour must be white, so the mark is one pixel wide there and no line
// leads up to it.
TEST(ChartPixels, PixelStyleIsBlackWhateverTheForeground)
{
    QImage image = Canvas(300, 200);
    int px = 0, py = 0;
    {
        CImageDC dc(&image);
        CGraph g(&dc, RECT{0, 0, 300, 200});
        g.m_crFore = RGB(255, 0, 0);
        const double x[3] = {0, 1, 2}, y[3] = {0, 1, 0.5};
        g.AddSeries(3, x, y, GM_PIXEL, GV_F64, GV_F64, 1, 1);
        ASSERT_EQ(g.Draw(), 1);
        px = g.XToPixel(2);
        py = g.YToPixel(0.5);
    }
    EXPECT_EQ(image.pixel(px, py), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(px - 1, py), qRgb(255, 255, 255));
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One set of data with the value Draw must return: 1 when the chart is laid out, even if points
// are skipped, and 0 when it cannot be. x and y must have the same length, because the count is
// taken from x alone.
struct HardCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int fixed;              // 1: use the ranges below with clipping
    // Lowest x, highest x, lowest y, highest y; read only when fixed is 1.
    double range[4];
    RECT area;
    int result;
};

class HardData : public ::testing::TestWithParam<HardCase> {};

// The coordinates of one drawing call of the recorder's log ("MoveTo(3,-7)",
// "TextOut(64,455,0)", "Rectangle(1,2,3,4)"); none for the other calls.
std::vector<long long> Coordinates(const std::string& call)
{
    // Each name includes its bracket, and a call counts only if sscanf reads all its numbers. For
    // TextOut just the position is read, so digits in the text itself do no harm.
    long long v[4] = {};
    for (const char* name : {"MoveTo(", "LineTo(", "TextOut(", "SetPixel("})
        if (call.rfind(name, 0) == 0 &&
            std::sscanf(call.c_str() + std::strlen(name), "%lld,%lld", &v[0], &v[1]) == 2)
            return {v[0], v[1]};
    for (const char* name : {"Rectangle(", "Ellipse("})
        if (call.rfind(name, 0) == 0 &&
            std::sscanf(call.c_str() + std::strlen(name), "%lld,%lld,%lld,%lld", &v[0], &v[1], &v[2], &v[3]) == 4)
            return {v[0], v[1], v[2], v[3]};
    return {};
}

// Data no chart can lay out, or only in part: Draw returns promptly, draws
// what it can, and gives every object back, on a recorder and on an image.
TEST_P(HardData, DrawsWhatItCanAndReturns)
{
    const HardCase& c = GetParam();
    // Used for both surfaces, so they get the same chart. The graph is local to the lambda and is
    // destroyed on return, before the caller looks at the selected objects.
    auto run = [&](CDC& dc) {
        CGraph g(&dc, c.area);
        g.AddSeries(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), GS_LINES + GM_SQUARE, GV_F64, GV_F64,
                    1, 1);
        g.SetTitles("Time [s]", "Amplitude");
        if (c.fixed)
            SetFixedRanges(g, c.range[0], c.range[1], c.range[2], c.range[3]);
        return g.Draw();
    };
    CRecordingDC rec;
    // Remembered as pointers, since the very same objects must be selected again afterwards, also
    // in the cases where Draw gives up and returns 0.
    CFont* pFont = rec.GetCurrentFont();
    CPen* pPen = rec.GetCurrentPen();
    CBrush* pBrush = rec.GetCurrentBrush();
    EXPECT_EQ(run(rec), c.result);
    EXPECT_EQ(rec.GetCurrentFont(), pFont);
    EXPECT_EQ(rec.GetCurrentPen(), pPen);
    EXPECT_EQ(rec.GetCurrentBrush(), pBrush);
    // Whatever was drawn lies within the pixel limit of value-to-pixel (plus
    // a marker), around the placement: no coordinate ran off to the int limits.
    for (const auto& call : rec.log) {
        for (const long long v : Coordinates(call)) {
            // For the usual area the bounds are the limit + 16 + 640 upwards and the limit + 16 +
            // 65 downwards. The LL and llabs keep the sum in 64 bits; with a placement at INT_MIN
            // or INT_MAX it would overflow an int.
            EXPECT_LE(v, CGraph::kPixelLimit + 16LL + std::max(std::llabs(c.area.right), std::llabs(c.area.bottom)))
                << call;
            EXPECT_GE(v, -CGraph::kPixelLimit - 16LL - std::max(std::llabs(c.area.left), std::llabs(c.area.top)))
                << call;
        }
    }

    // The second run goes through real painting. Only the result is compared here, so what matters
    // is that it returns, also for placements far larger than the image.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    CImageDC dc(&image);
    EXPECT_EQ(run(dc), c.result);
}

const RECT kArea{0, 65, 640, 480};

// Many cases come in pairs around a limit. From -1e308 to 1e308 the span is 2e308, more than the
// largest double (about 1.8e308), while -1e307 to 1e307 still fits. A few hundred pixels over a
// span of 1e-306 overflow as well, but over 1e-300 they do not. Values that are not finite are
// skipped as data, and even a series with none left returns 1, but as a fixed range they make Draw
// return 0, as does a reversed range.
INSTANTIATE_TEST_SUITE_P(Cases, HardData, ::testing::Values(
    HardCase{"infiniteReadingSkipped", {0, 1, 2}, {1, kInf, 3}, 0, {}, kArea, 1},
    HardCase{"allInfinite", {0, 1}, {kInf, -kInf}, 0, {}, kArea, 1},
    HardCase{"notANumberPoints", {0, kNaN, 2, 3}, {kNaN, 1, 2, kNaN}, 0, {}, kArea, 1},
    HardCase{"oppositeExtremes", {0, 1}, {1e308, -1e308}, 0, {}, kArea, 0},
    HardCase{"largestDoubleAlone", {1e308}, {1e308}, 0, {}, kArea, 0},
    HardCase{"wideButFinite", {-1e307, 1e307}, {-1e307, 1e307}, 0, {}, kArea, 1},
    HardCase{"oneUlpApart", {0, 1}, {2, std::nextafter(2.0, 3.0)}, 0, {}, kArea, 1},
    HardCase{"denormalSpan", {0, 1}, {0, 5e-324}, 0, {}, kArea, 0},
    HardCase{"noPoints", {}, {}, 0, {}, kArea, 1},
    HardCase{"fixedInfiniteRange", {0, 1}, {0, 1}, 1, {0, kInf, 0, 1}, kArea, 0},
    HardCase{"fixedReversedRange", {0, 1}, {0, 1}, 1, {5, 1, 0, 1}, kArea, 0},
    HardCase{"fixedNotANumberRange", {0, 1}, {0, 1}, 1, {kNaN, 1, 0, 1}, kArea, 0},
    HardCase{"fixedWithWildPoints", {0, kNaN, 5, kInf, -1e308, 3}, {0, 1, kInf, 2, 1e308, 3}, 1, {0, 10, 0, 10},
             kArea, 1},
    HardCase{"hugePlacement", {0, 1}, {0, 1}, 0, {}, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
    HardCase{"placementOffTheImage", {0, 1}, {0, 1}, 0, {}, RECT{-5000000, -5000000, 5000000, 5000000}, 1},
    HardCase{"reversedPlacement", {0, 1}, {0, 1}, 0, {}, RECT{640, 480, 0, 65}, 0},
    // Ranges so narrow that the pixel scale overflows to infinity, or so wide
    // that their ticks' span does and the scale is 0, cannot be laid out.
    HardCase{"denormalSpanY", {0, 1}, {0, 1e-310}, 0, {}, kArea, 0},
    HardCase{"denormalSpanX", {0, 1e-310}, {0, 1}, 0, {}, kArea, 0},
    HardCase{"denormalSpanBoth", {0, 1e-310}, {-3e-310, 1e-310}, 0, {}, kArea, 0},
    HardCase{"normalSpanTooNarrowForThePixels", {0, 1}, {0, 1e-306}, 0, {}, kArea, 0},
    HardCase{"narrowSpanStillDrawn", {0, 1}, {0, 1e-300}, 0, {}, kArea, 1},
    HardCase{"negativeDenormalSpanY", {0, 1}, {-1e-310, -2e-310}, 0, {}, kArea, 0},
    // From fuzz_calc_ticks: ticks are found for this range, its pixels are not.
    HardCase{"negativeZeroToDenormal", {0, 1}, {-0.0, 8.0434e-320}, 0, {}, kArea, 0},
    HardCase{"fixedDenormalYRange", {0, 1}, {0, 1e-310}, 1, {0, 1, 0, 1e-310}, kArea, 0},
    HardCase{"fixedDenormalXRange", {0, 1e-310}, {0, 1}, 1, {0, 1e-310, 0, 1}, kArea, 0},
    HardCase{"hugeSpanTicksOverflow", {0, 1}, {-8e307, 8e307}, 0, {}, kArea, 0},
    HardCase{"fixedHugeXRange", {0, 1}, {0, 1}, 1, {-8e307, 8e307, 0, 1}, kArea, 0},
    HardCase{"fixedReversedYRange", {0, 1}, {0, 1}, 1, {0, 1, 1, 0}, kArea, 0},
    HardCase{"fixedBothInfinite", {0, 1}, {0, 1}, 1, {-kInf, kInf, -kInf, kInf}, kArea, 0},
    HardCase{"noFiniteValueKeepsTheStoredRanges", {kNaN, kInf}, {-kInf, kNaN}, 0, {}, kArea, 1},
    HardCase{"fixedInfiniteDataCrossing", {5, kInf, 5, -kInf, 5}, {5, 5, kInf, kInf, -kInf}, 1, {0, 10, 0, 10},
             kArea, 1}),
    vesk::test::RowName());

// A divisor of 0 must not end in a division by zero: the axes' origin then lies exactly on the
// left and bottom edges of the plot.
TEST(HardData, ZeroGapDivisorsMeanNoGap)
{
    CRecordingDC dc;
    CGraph g(&dc, kArea);
    const double v[2] = {0, 1};
    g.AddSeries(2, v, v, 10, GV_F64, GV_F64, 1, 1);
    // Set before Draw, which lays out the plot and the origin compared below.
    g.m_nXGapDiv = 0;
    g.m_nYGapDiv = 0;
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_nXOrg, g.m_rcPlot.left);
    EXPECT_EQ(g.m_nYOrg, g.m_rcPlot.bottom);
}

// The second of four points is infinite. It must neither widen the y range, which comes from 1, 3
// and 2 alone, nor be bridged by a line from the first point to the third.
TEST(HardData, InfiniteReadingLeavesAGapInTheLine)
{
    CRecordingDC dc;
    CGraph g(&dc, kArea);
    const double x[4] = {0, 1, 2, 3}, y[4] = {1, kInf, 3, 2};
    g.AddSeries(4, x, y, GS_LINES + GM_SQUARE, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_dYMin, 1);
    EXPECT_EQ(g.m_dYMax, 3);
    int squares = 0;
    // Each match adds 1. The chart's frame is logged as a Rectangle too, which is why one more
    // than the markers is expected.
    for (const auto& call : dc.log)
        squares += call.rfind("Rectangle(", 0) == 0;
    // The frame and three markers; the line stops before the gap and starts afresh after it.
    EXPECT_EQ(squares, 1 + 3);
    // The line from (2, 3) to (3, 2) has finite ends and must be there. A LineTo ending at (2, 3)
    // would mean the gap had been crossed, as that point may only be reached by a move. The
    // strings are built after Draw in the recorder's own format, so they match whole entries.
    const std::string to3 = "LineTo(" + std::to_string(g.XToPixel(3)) + "," + std::to_string(g.YToPixel(2)) + ")";
    const std::string to2 = "LineTo(" + std::to_string(g.XToPixel(2)) + "," + std::to_string(g.YToPixel(3)) + ")";
    EXPECT_NE(std::find(dc.log.begin(), dc.log.end(), to3), dc.log.end());
    EXPECT_EQ(std::find(dc.log.begin(), dc.log.end(), to2), dc.log.end());
}

} // namespace
