// Plotting, recorded call by call: markers, the order of a whole Draw,
// automatic ranging, and clipping to fixed ranges.
#include "chart/graph.h"
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

using Log = std::vector<std::string>;

// One row of the marker table. The calls are the whole expected log in order, so a routine that
// adds, drops or reorders a single drawing call fails its row.
struct MarkerCase {
    const char* name;
    MarkerProc proc;
    Log calls;
};

class Markers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, AtFiftyFiftyWithUnitOne)
{
    // The unit is a global that Draw overwrites from the chart's width, so it is set here.
    // Otherwise the shapes would depend on which test ran before.
    g_nMarkerUnit = 1;
    CRecordingDC dc;
    // Gives the recorder a known position, then drops that call from the log so that only the
    // marker's own calls are compared.
    dc.MoveTo(7, 7);
    dc.log.clear();
    GetParam().proc(&dc, 50, 50);
    EXPECT_EQ(dc.log, GetParam().calls);
}

// Shapes for unit 1 around 50, with ends one past the last pixel where GDI leaves the end out. The
// circle reaches 2 pixels each way, so its box runs from 48 to 50 + 2 + 1 = 53; the square reaches
// 1, so 49 to 52. The strokes of the cross cover 48 to 52 and therefore aim at 53 and 47. The
// diamond closes its outline at (48,50) and then moves to the centre.
INSTANTIATE_TEST_SUITE_P(Kinds, Markers, ::testing::Values(
    MarkerCase{"pixel", MarkPixel, {"SetPixel(50,50,000000)"}},
    MarkerCase{"circle", MarkCircle, {"Ellipse(48,48,53,53)"}},
    MarkerCase{"square", MarkSquare, {"Rectangle(49,49,52,52)"}},
    MarkerCase{"diamond", MarkDiamond, {"MoveTo(48,50)", "LineTo(50,48)", "LineTo(52,50)", "LineTo(50,52)",
                                        "LineTo(48,50)", "MoveTo(50,50)"}},
    MarkerCase{"cross", MarkCross, {"MoveTo(48,48)", "LineTo(53,53)", "MoveTo(48,52)", "LineTo(53,47)"}}),
    vesk::test::RowName());

// The kinds disagree on the position they leave behind: three keep the old one, the diamond ends
// at its centre and the cross at the end of its second stroke. A line starts at the current
// position, so the plotting has to move back to the point after a marker, as the expected logs
// further down show.
TEST(Markers, CurrentPositionAfterwards)
{
    g_nMarkerUnit = 1;
    const struct {
        MarkerProc proc;
        POINT after;
    } cases[] = {{MarkPixel, {7, 7}}, {MarkCircle, {7, 7}}, {MarkSquare, {7, 7}},
                 {MarkDiamond, {50, 50}}, {MarkCross, {53, 47}}};
    for (const auto& c : cases) {
        CRecordingDC dc;
        dc.MoveTo(7, 7);
        c.proc(&dc, 50, 50);
        EXPECT_EQ(dc.GetCurrentPosition(), c.after);
    }
}

// The calls between the axes (their font released) and the restoring of
// the brush and pen: what the series plotting drew.
Log PlotCalls(const Log& log)
{
    // Searches from the back because the font changes several times in one Draw. base() of a
    // reverse iterator points one past the element found, so the range starts just after the last
    // font release.
    const auto fontBack = std::find(log.rbegin(), log.rend(), "SelectFont(stock)").base();
    // Here base() is stepped back by one to land on the last SelectBrush itself, which the
    // half-open range then leaves out. The log must hold such a call, or the step would go before
    // its beginning.
    const auto brushBack = std::find_if(log.rbegin(), log.rend(),
                                        [](const std::string& s) { return s.rfind("SelectBrush", 0) == 0; })
                               .base() - 1;
    return fontBack < brushBack ? Log(fontBack, brushBack) : Log{};
}

TEST(Draw, OrderOfAWholeChart)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{10, 20, 110, 220});
    g.m_crFore = RGB(255, 0, 0);
    g.m_crBack = RGB(0, 255, 0);
    const double x[2] = {0, 1};
    g.AddSeries(2, x, x, 10, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_bDrawn, 1);
    EXPECT_EQ(g.m_crBrush, RGB(0, 255, 0));
    // Colours are logged as COLORREF values with red in the low byte, so RGB(255, 0, 0) reads
    // 0000ff. The painted region is the placement grown by 3 on the left and top, 4 on the right
    // and 5 at the bottom: 10 - 3 = 7, 110 + 4 = 114, 220 + 5 = 225.
    const Log head(dc.log.begin(), dc.log.begin() + 7);
    EXPECT_EQ(head, (Log{"SetBkColor(00ff00)", "SetTextColor(0000ff)", "SelectPen(0000ff)", "SelectBrush(00ff00)",
                         "PaintRgn(7,17,114,225)", "SetBkMode(1)", "SelectFont(Swiss,12,0)"}));
    EXPECT_EQ(dc.log[7].rfind("Rectangle(", 0), 0u); // the frame comes first
    // Brush and pen go back in the reverse of the order in which they were selected. The font was
    // released earlier, after the axes.
    const Log tail(dc.log.end() - 2, dc.log.end());
    EXPECT_EQ(tail, (Log{"SelectBrush(ffffff)", "SelectPen(000000)"}));
    EXPECT_TRUE(dc.IsStockFont());
}

TEST(Draw, WithoutSeriesTouchesNothing)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 640, 480});
    // A value that a chart 640 wide would replace with 1, so finding it unchanged shows that Draw
    // returned before it touched the shared unit.
    g_nMarkerUnit = 3;
    EXPECT_EQ(g.Draw(), 0);
    EXPECT_TRUE(dc.log.empty());
    EXPECT_EQ(g_nMarkerUnit, 3);
    EXPECT_EQ(g.m_dScale, 1.0);
}

// Pins the threshold: a width of 999 gives unit 1 and a width of 1000 gives unit 4. The unit is
// also the square's reach, so the last square runs from px - u to px + u + 1.
TEST(Draw, ScaleFromThePlacementWidth)
{
    const double v[2] = {0, 1};
    for (const auto& [width, unit] : {std::pair{999, 1}, std::pair{1000, 4}}) {
        CRecordingDC dc;
        CGraph g(&dc, RECT{0, 0, width, 600});
        g.AddSeries(2, v, v, 2, GV_F64, GV_F64, 1, 1);
        ASSERT_EQ(g.Draw(), 1);
        EXPECT_EQ(g_nMarkerUnit, unit);
        EXPECT_EQ(g.m_dScale, unit);
        const int u = unit;
        const int px = g.XToPixel(1), py = g.YToPixel(1);
        char square[64];
        std::snprintf(square, sizeof square, "Rectangle(%d,%d,%d,%d)", px - u, py - u, px + u + 1, py + u + 1);
        // The move back to the point is the last plotting call, which puts the last square second
        // from the end.
        EXPECT_EQ(PlotCalls(dc.log).back(), "MoveTo(" + std::to_string(px) + "," + std::to_string(py) + ")");
        EXPECT_EQ(PlotCalls(dc.log).end()[-2], square);
    }
}

TEST(Draw, RangesFromAllSeries)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 640, 480});
    // The single point of the second series supplies both the lowest x and the highest y, so
    // ranging over the first series alone would give 1 for the x minimum and 3 for the y maximum.
    const double x0[2] = {1, 2}, y0[2] = {1, 3}, x1[1] = {-1}, y1[1] = {10};
    g.AddSeries(2, x0, y0, 0, GV_F64, GV_F64, 1, 1);
    g.AddSeries(1, x1, y1, 0, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    // Ticks of 1 on x and of 2 on y (first tick 2) leave these ends as they are.
    EXPECT_EQ(g.m_dXMin, -1);
    EXPECT_EQ(g.m_dXMax, 2);
    EXPECT_EQ(g.m_dYMin, 1);
    EXPECT_EQ(g.m_dYMax, 10);
    // Drawing again does not drift.
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_dXMin, -1);
    EXPECT_EQ(g.m_dYMax, 10);
}

// With one point both ranges are empty, and each end moves out by the magnitude of the value plus
// 1: 5 - 6 = -1 and 5 + 6 = 11 on x, 7 - 8 = -1 and 7 + 8 = 15 on y. Without this the scale would
// divide by a zero span.
TEST(Draw, SinglePointIsAnEmptyRangeWidened)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 640, 480});
    const double x = 5, y = 7;
    g.AddSeries(1, &x, &y, 10, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_dXMin, -1);
    EXPECT_EQ(g.m_dXMax, 11);
    EXPECT_EQ(g.m_dYMin, -1);
    EXPECT_EQ(g.m_dYMax, 15);
    const int px = g.XToPixel(5), py = g.YToPixel(7);
    char square[64];
    std::snprintf(square, sizeof square, "Rectangle(%d,%d,%d,%d)", px - 1, py - 1, px + 2, py + 2);
    const std::string at = "(" + std::to_string(px) + "," + std::to_string(py) + ")";
    // One point: a line of length zero, its square, and back to the point.
    EXPECT_EQ(PlotCalls(dc.log), (Log{"MoveTo" + at, "LineTo" + at, square, "MoveTo" + at}));
}

// One style word and the number of calls of each sort that three points must give.
struct StyleCase {
    const char* name;
    int style;
    int lines;
    int pixels;
    int squares;
    int moves;
};

class Styles : public ::testing::TestWithParam<StyleCase> {};

// Three points in automatic mode: every point gets its marker, the first included.
TEST_P(Styles, MarkersLinesAndMoves)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 640, 480});
    const double x[3] = {0, 1, 2}, y[3] = {0, 2, 1};
    g.AddSeries(3, x, y, GetParam().style, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    // Counting in the plotting part alone keeps out the frame's Rectangle and the moves and lines
    // of the ticks.
    const Log plot = PlotCalls(dc.log);
    auto count = [&](const char* prefix) {
        return static_cast<int>(std::count_if(plot.begin(), plot.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    };
    EXPECT_EQ(count("LineTo"), GetParam().lines);
    EXPECT_EQ(count("SetPixel"), GetParam().pixels);
    EXPECT_EQ(count("Rectangle"), GetParam().squares);
    EXPECT_EQ(count("MoveTo"), GetParam().moves);
}

// Lines go with the signed value: 18 draws them although its bit of value 8 is clear, and -8 does
// not although that bit is set. The marker kind survives higher bits, as 16 + 2 still gives
// squares, and kind 5 falls back to pixels. Four moves are the opening one plus one after each
// point; style 0 makes only the opening one.
INSTANTIATE_TEST_SUITE_P(StyleWords, Styles, ::testing::Values(
    StyleCase{"pixelsOnly", 0, 0, 3, 0, 1},
    StyleCase{"linesAndPixels", 8, 3, 3, 0, 4},
    StyleCase{"linesAndSquares", 10, 3, 0, 3, 4},
    StyleCase{"highBitsDrawLines", 16 + 2, 3, 0, 3, 4},
    StyleCase{"negativeNoLines", -8, 0, 3, 0, 4},
    StyleCase{"kindFiveIsPixel", 5, 0, 3, 0, 4}),
    vesk::test::RowName());

TEST(Draw, TenSeriesAllPlotted)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 640, 480});
    const double x[2] = {0, 1};
    // Each series needs a row of its own that lives until Draw, because AddSeries keeps the
    // pointer and does not copy the values.
    double y[10][2];
    for (int i = 0; i < 10; ++i) {
        y[i][0] = i;
        y[i][1] = i + 0.5;
        g.AddSeries(2, x, y[i], GM_SQUARE, GV_F64, GV_F64, 1, 1);
    }
    ASSERT_EQ(g.Draw(), 1);
    // Counts over the whole log, so the frame adds one to the two squares of each of the ten
    // series.
    EXPECT_EQ(std::count_if(dc.log.begin(), dc.log.end(),
                            [](const std::string& s) { return s.rfind("Rectangle", 0) == 0; }),
              1 + 20);
}

// Fixed ranges 0 to 10 on both axes; expected calls in values, mapped to
// pixels with the chart's own layout: M move, L line, S square marker.
struct Step {
    // M, L or S; the test treats any other letter as S.
    char op;
    double x, y;
};

struct ClipCase {
    const char* name;
    int style;
    std::vector<std::pair<double, double>> points;
    std::vector<Step> expected;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, FixedRanges)
{
    const ClipCase& c = GetParam();
    std::vector<double> xs, ys;
    for (const auto& [x, y] : c.points) {
        xs.push_back(x);
        ys.push_back(y);
    }
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 65, 640, 480});
    g.AddSeries(static_cast<int>(xs.size()), xs.data(), ys.data(), c.style, GV_F64, GV_F64, 1, 1);
    // Has to follow AddSeries, which clears the fixed-range flag and would bring back automatic
    // ranging.
    SetFixedRanges(g, 0, 10, 0, 10);
    ASSERT_EQ(g.Draw(), 1);
    ASSERT_EQ(g.m_dXMax, 10); // ticks of 2 leave the ranges as they are
    Log expected;
    for (const Step& s : c.expected) {
        // The mapping is usable only after Draw has set scales and origins. It also extends beyond
        // the ranges, which the moves to outside points need.
        const int px = g.XToPixel(s.x), py = g.YToPixel(s.y);
        const std::string at = "(" + std::to_string(px) + "," + std::to_string(py) + ")";
        if (s.op == 'M')
            expected.push_back("MoveTo" + at);
        else if (s.op == 'L')
            expected.push_back("LineTo" + at);
        else
            expected.push_back("Rectangle(" + std::to_string(px - 1) + "," + std::to_string(py - 1) + "," +
                               std::to_string(px + 2) + "," + std::to_string(py + 2) + ")");
    }
    EXPECT_EQ(PlotCalls(dc.log), expected);
}

constexpr int kLinesSquares = GS_LINES + GM_SQUARE;

// The opening move goes to the first point even when it is outside. With lines, each visible
// segment then moves to its clipped start and draws to its clipped end; a square follows only if
// that end is a real point, so the first point gets none. The slope of 1 from (2,-2) meets y = 0
// at x = 4 and x = 10 at y = 6. The line y = x + 10 touches only the corner (0,10), which gives a
// move and no line. Points on the boundary count as inside.
INSTANTIATE_TEST_SUITE_P(Segments, Clipping, ::testing::Values(
    ClipCase{"insideFirstPointNoMarker", kLinesSquares, {{2, 2}, {8, 8}},
             {{'M', 2, 2}, {'M', 2, 2}, {'L', 8, 8}, {'S', 8, 8}, {'M', 8, 8}}},
    ClipCase{"leavingEndsOnTheBoundary", kLinesSquares, {{5, 5}, {15, 5}},
             {{'M', 5, 5}, {'M', 5, 5}, {'L', 10, 5}, {'M', 10, 5}}},
    ClipCase{"enteringStartsOnTheBoundary", kLinesSquares, {{15, 5}, {5, 5}},
             {{'M', 15, 5}, {'M', 10, 5}, {'L', 5, 5}, {'S', 5, 5}, {'M', 5, 5}}},
    ClipCase{"crossingThrough", kLinesSquares, {{-5, 5}, {15, 5}},
             {{'M', -5, 5}, {'M', 0, 5}, {'L', 10, 5}, {'M', 10, 5}}},
    ClipCase{"slopedThroughYMinFirst", kLinesSquares, {{2, -2}, {12, 8}},
             {{'M', 2, -2}, {'M', 4, 0}, {'L', 10, 6}, {'M', 10, 6}}},
    ClipCase{"verticalThrough", kLinesSquares, {{5, -5}, {5, 15}},
             {{'M', 5, -5}, {'M', 5, 0}, {'L', 5, 10}, {'M', 5, 10}}},
    ClipCase{"verticalOutside", kLinesSquares, {{15, -5}, {15, 15}}, {{'M', 15, -5}, {'M', 15, 15}}},
    ClipCase{"horizontalAlongTheTop", kLinesSquares, {{-5, 10}, {15, 10}},
             {{'M', -5, 10}, {'M', 0, 10}, {'L', 10, 10}, {'M', 10, 10}}},
    ClipCase{"touchingOnceDrawsNothing", kLinesSquares, {{-0.7, 9.3}, {-0.7 + 1.4, 9.3 + 1.4}},
             {{'M', -0.7, 9.3}, {'M', 0, 10}, {'M', -0.7 + 1.4, 9.3 + 1.4}}},
    ClipCase{"coincidingPointDrawsNothing", kLinesSquares, {{2, 2}, {2, 2}, {8, 8}},
             {{'M', 2, 2}, {'M', 2, 2}, {'M', 2, 2}, {'L', 8, 8}, {'S', 8, 8}, {'M', 8, 8}}},
    ClipCase{"markersOnlyInside", GM_SQUARE, {{5, 5}, {15, 5}, {10, 10}, {-1, 3}, {0, 0}},
             {{'M', 5, 5}, {'S', 5, 5}, {'M', 5, 5}, {'M', 15, 5}, {'S', 10, 10}, {'M', 10, 10},
              {'M', -1, 3}, {'S', 0, 0}, {'M', 0, 0}}}),
    vesk::test::RowName());

struct ClassifyCase {
    const char* name;
    double px, py, cx, cy;
    CrossProc crossX;
    CrossProc crossY;
};

class SegmentKinds : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(SegmentKinds, ChooseTheirCrossingRoutines)
{
    const ClassifyCase& c = GetParam();
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    // The end points are written straight into the chart, so ClipSegment is tested without a Draw
    // and within the default ranges of 0 to 1.
    g.m_dPrevX = c.px;
    g.m_dPrevY = c.py;
    g.m_dCurX = c.cx;
    g.m_dCurY = c.cy;
    g.m_bPrevIn = 1;
    g.ClipSegment(1);
    EXPECT_EQ(g.m_pfnCrossX, c.crossX);
    EXPECT_EQ(g.m_pfnCrossY, c.crossY);
}

// A vertical segment cannot cross an x limit, and a sloped formula would divide by its zero width;
// the same holds for a horizontal one and the y limits. Comparisons with NaN are false, so a
// segment with such an end passes for sloped.
INSTANTIATE_TEST_SUITE_P(Segments, SegmentKinds, ::testing::Values(
    ClassifyCase{"vertical", 0.5, 0.1, 0.5, 0.9, CrossNever, CrossYPlumb},
    ClassifyCase{"nearlyVertical", 0.5, 0.1, 0.5 + 1e-201, 0.9, CrossNever, CrossYPlumb},
    ClassifyCase{"horizontal", 0.1, 0.5, 0.9, 0.5, CrossXLevel, CrossNever},
    ClassifyCase{"sloped", 0.1, 0.1, 0.9, 0.5, CrossXSloped, CrossYSloped},
    ClassifyCase{"notANumberIsSloped", 0.1, 0.1, NAN, 0.5, CrossXSloped, CrossYSloped}),
    vesk::test::RowName());

} // namespace
