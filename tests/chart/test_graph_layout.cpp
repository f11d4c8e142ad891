// Layout and drawing of the axes, recorded call by call on a surface with
// fixed text measures (6 pixels a character, labels as tall as the font).
#include "chart/graph.h"
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace vesk;
using namespace vesk::test;

namespace {

// The view's placement (0, 65, 640, 480), both titles. y runs 0 to 10000 so
// that the widest y label ("10000") is 30 pixels wide; x runs 0 to 1000 so
// that the last x tick lies on the upper end and its label "1000" is 24 wide.
struct WorkedLayout : ::testing::Test {
    CRecordingDC dc{6};
    CGraph g{&dc, RECT{0, 65, 640, 480}};
    const double x[2] = {0, 1000};
    const double y[2] = {0, 10000};

    void SetUp() override
    {
        g.AddSeries(2, x, y, 0, GV_F64, GV_F64, 1, 1);
        g.SetTitles("Time [s]", "Amplitude");
    }
};

TEST_F(WorkedLayout, FrameScalesAndOrigins)
{
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(g.m_rcPlot, (RECT{51, 65, 640, 453}));
    EXPECT_EQ(g.m_nXOrg, 67);
    EXPECT_EQ(g.m_nYOrg, 443);
    EXPECT_DOUBLE_EQ(g.m_dXScale, 557.0 / 1000.0); // x1 = 624, W = 557
    EXPECT_DOUBLE_EQ(g.m_dYScale, 368.0 / 10000.0); // y1 = 75, H = 368
    EXPECT_EQ(g.XToPixel(1000), 624);
    EXPECT_EQ(g.YToPixel(10000), 75);
}

TEST_F(WorkedLayout, WideLastLabelPullsTheRightEndIn)
{
    dc.widths["1000"] = 34; // d = -2
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_DOUBLE_EQ(g.m_dXScale, 555.0 / 1000.0);
    EXPECT_EQ(g.XToPixel(1000), 622);
}

TEST_F(WorkedLayout, FrameTicksLabelsAndTitles)
{
    ASSERT_EQ(g.Draw(), 1);
    EXPECT_EQ(dc.Calls("Rectangle"), std::vector<std::string>{"Rectangle(51,65,641,454)"});

    // x ticks every 200 from column 67: marks 6 pixels long into the frame,
    // labels centred under them on row 453 + 12 / 6.
    const auto& log = dc.log;
    const auto at = std::find(log.begin(), log.end(), "Rectangle(51,65,641,454)");
    ASSERT_NE(at, log.end());
    const std::vector<std::string> firstX(at + 1, at + 6);
    EXPECT_EQ(firstX, (std::vector<std::string>{"MoveTo(67,65)", "LineTo(67,71)", "MoveTo(67,453)",
                                                 "LineTo(67,447)", "TextOut(64,455,0)"}));
    const std::vector<std::string> lastX(at + 26, at + 31);
    EXPECT_EQ(lastX, (std::vector<std::string>{"MoveTo(624,65)", "LineTo(624,71)", "MoveTo(624,453)",
                                                "LineTo(624,447)", "TextOut(612,455,1000)"}));
    // y ticks every 2000 from row 443: label centred between L1 = 15 and the frame.
    const std::vector<std::string> firstY(at + 31, at + 36);
    EXPECT_EQ(firstY, (std::vector<std::string>{"MoveTo(51,443)", "LineTo(57,443)", "MoveTo(640,443)",
                                                 "LineTo(634,443)", "TextOut(30,437,0)"}));
    const std::vector<std::string> lastY(at + 56, at + 61);
    EXPECT_EQ(lastY, (std::vector<std::string>{"MoveTo(51,75)", "LineTo(57,75)", "MoveTo(640,75)",
                                                "LineTo(634,75)", "TextOut(18,69,10000)"}));
    // Titles: x centred in the band under the frame, y rotated from column 0,
    // centred between the top and B1: (65 + 54 + 465) / 2.
    const std::vector<std::string> titles(at + 61, at + 68);
    EXPECT_EQ(titles, (std::vector<std::string>{"SelectFont(stock)", "SelectFont(Swiss,15,0)",
                                                 "DrawText(Time [s],51,465,640,480,0x25)", "SelectFont(stock)",
                                                 "SelectFont(Swiss,15,900)", "TextOut(0,292,Amplitude)",
                                                 "SelectFont(stock)"}));
}

struct TickLength {
    const char* name;
    int width;
    int k;
};

class TickMarks : public ::testing::TestWithParam<TickLength> {};

TEST_P(TickMarks, LengthFromThePlacementWidth)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, GetParam().width, 300});
    const double v[2] = {0, 1};
    g.AddSeries(2, v, v, 0, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    const auto moves = dc.Calls("MoveTo");
    const auto lines = dc.Calls("LineTo");
    ASSERT_FALSE(lines.empty());
    int x = 0, y0 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(moves[0].c_str(), "MoveTo(%d,%d)", &x, &y0), 2);
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "LineTo(%d,%d)", &x, &y1), 2);
    EXPECT_EQ(y1 - y0, GetParam().k);
}

INSTANTIATE_TEST_SUITE_P(Widths, TickMarks, ::testing::Values(
    TickLength{"w250", 250, 3},
    TickLength{"w999", 999, 9},
    TickLength{"w1000", 1000, 10}),
    vesk::test::RowName());

TEST(AxesLayout, EmptyTitlesKeepNoRoom)
{
    CRecordingDC dc(6);
    CGraph g(&dc, RECT{0, 65, 640, 480});
    const double x[2] = {0, 1000};
    const double y[2] = {0, 10000};
    g.AddSeries(2, x, y, 0, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    // L1 = 0 and B1 = 480: frame left 0 + 36, bottom 480 - 18 + 6.
    EXPECT_EQ(g.m_rcPlot, (RECT{36, 65, 640, 468}));
    EXPECT_TRUE(dc.Calls("DrawText").empty());
    EXPECT_EQ(dc.Calls("SelectFont").size(), 2u);
}

// A placement too small for a data area of 10 pixels: background only, and
// every object selected back.
TEST(AxesLayout, TooSmallDrawsOnlyTheBackground)
{
    CRecordingDC dc(6);
    CGraph g(&dc, RECT{0, 0, 60, 30});
    const double v[2] = {0, 1};
    g.AddSeries(2, v, v, 10, GV_F64, GV_F64, 1, 1);
    g.SetTitles("Time [s]", "Amplitude");
    g.m_bDrawn = 1;
    EXPECT_EQ(g.Draw(), 0);
    EXPECT_EQ(g.m_bDrawn, 1);
    EXPECT_EQ(dc.log, (std::vector<std::string>{
                          "SetBkColor(ffffff)", "SetTextColor(000000)", "SelectPen(000000)",
                          "SelectBrush(ffffff)", "PaintRgn(-3,-3,64,35)", "SetBkMode(1)",
                          "SelectFont(Swiss,12,0)", "SelectFont(stock)", "SelectBrush(ffffff)",
                          "SelectPen(000000)"}));
    EXPECT_TRUE(dc.IsStockFont());
    // The frame rectangle and the widened ranges are set nevertheless.
    EXPECT_EQ(g.m_rcPlot.top, 0);
    EXPECT_EQ(g.m_rcPlot.right, 60);
}

} // namespace
