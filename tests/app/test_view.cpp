// The view's painting and its command rules, without a real instrument.
#include "app/clock_line.h"
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"
#include "app/vesk_view.h"

#include "tests/support/fakes.h"

#include <gtest/gtest.h>
#include "measurement/run/sample_history.h"

#include <cstdio>

using namespace vesk;
using namespace vesk::test;

// Checks the clock line's text against a table of cases, then drives a CVeskView directly, with no
// frame around it. The view works on the same run and history objects that the tests hold, so a
// test changes those by hand, paints, and compares the calls a CRecordingDC wrote down. Painting
// has a side effect: the first paint arms the timer. The hooks for the timer and the message box
// therefore have to be set before a test paints, which SetUp does.
struct ClockCase { const char* name; double elapsed; double reading; const char* text; };

class ClockLine : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockLine, RoundsToWholeSecondsAndUsesTheLogNumberForm)
{
    EXPECT_EQ(FormatClockLine(GetParam().elapsed, GetParam().reading), GetParam().text);
}

// Rounding comes before the split into hours, minutes and seconds: 59.5 becomes 60 and so
// 00:01:00, not 00:00:60. A half goes up, as 3725.5 shows. Hours do not wrap at a day, so 360000 /
// 3600 gives 100.
INSTANTIATE_TEST_SUITE_P(Lines, ClockLine, ::testing::Values(
    ClockCase{"roundsDown", 3725.4, 1500, "01:02:05  1500"},
    ClockCase{"roundsUp", 3725.5, 1500, "01:02:06  1500"},
    ClockCase{"carriesIntoMinutes", 59.5, 0.0025, "00:01:00  0.0025"},
    ClockCase{"hundredHours", 360000, 2.5e6, "100:00:00  2.5e+006"},
    ClockCase{"neverStarted", 0, 0, "00:00:00  0"}),
    vesk::test::RowName());

class ViewTest : public ::testing::Test, protected ScriptedLine {
protected:
    CVeskView view{run, *history, link, clock};
    int timersArmed = 0;
    std::vector<std::pair<QString, QString>> boxes;

    void SetUp() override
    {
        view.setTimer = [this] { ++timersArmed; return true; };
        view.messageBox = [this](const QString& text, const QString& caption, const QString&) { boxes.emplace_back(text, caption); };
        // This size comes back as the 640,480 corner in the DrawText calls expected below.
        view.resize(640, 480);
    }
    std::vector<std::string> Paint()
    {
        CRecordingDC dc;
        view.OnDraw(&dc);
        return dc.log;
    }
    void AddSamples(int n)
    {
        // AppendSample takes the sample from run, so its fields are set before the call. Index 0
        // climbs 1500, 1501, ... while index 2 falls 0, -1, ..., which keeps the two series apart
        // on a chart.
        for (int i = 0; i < n; ++i) {
            run.elapsedTime = i * 2.0;
            run.reading[0] = 1500 + i;
            run.reading[2] = -i;
            AppendSample(run, *history);
        }
    }
};

TEST_F(ViewTest, FirstPaintShowsTitleAndClockAndArmsTheTimerOnce)
{
    const std::vector<std::string> expected = {
        "DrawText(Keithley Sourcemeter 2400,0,0,640,480,0x21)",
        "SelectFont(Roman,30,0)",
        "DrawText(00:00:00  0,0,15,640,480,0x20)",
        "SelectFont(stock)",
    };
    EXPECT_EQ(Paint(), expected) << "no chart without samples";
    Paint();
    EXPECT_EQ(timersArmed, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewTest, FailingTimerIsReportedOnceInTheViewsOwnBox)
{
    view.setTimer = [] { return false; };
    Paint();
    Paint();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Not enough timers available for this window.");
    EXPECT_EQ(boxes[0].second, "Vesk Application");
}

TEST_F(ViewTest, OneSampleIsAMarkerWithoutALine)
{
    AddSamples(1);
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(dc.Calls("PaintRgn").size(), 1u) << "chart background";
    const auto rects = dc.Calls("Rectangle");
    ASSERT_EQ(rects.size(), 2u) << "the frame and one square marker";
    int l, t, r, b;
    ASSERT_EQ(std::sscanf(rects[1].c_str(), "Rectangle(%d,%d,%d,%d)", &l, &t, &r, &b), 4);
    // The only lines are tick marks; none runs into the marker. A line of
    // no length draws nothing, its end pixel being left out.
    POINT at;
    for (const auto& call : dc.log) {
        POINT to;
        if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &to.x, &to.y) == 2) {
            at = to;
        } else if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &to.x, &to.y) == 2) {
            // The marker covers l to r - 1 and t to b - 1, since Rectangle leaves out its right
            // and bottom edges; hence the mix of >= and <.
            EXPECT_FALSE(!(at == to) && to.x >= l && to.x < r && to.y >= t && to.y < b) << call;
            // LineTo moves the current position too, so the next line starts from here.
            at = to;
        }
    }
    EXPECT_TRUE(dc.IsStockFont()) << "every font the paint selected is put back";
}

TEST_F(ViewTest, ChannelPicksTheSeriesAndTheClockLineStays)
{
    AddSamples(5);
    const auto first = Paint();
    int repaints = 0;
    QObject::connect(&view, &CVeskView::runChanged, [&] { ++repaints; });
    view.OnChannel(2);
    view.OnChannel(2);
    EXPECT_EQ(repaints, 2) << "every channel command repaints, also the current one";
    const auto third = Paint();
    EXPECT_EQ(first[1], third[1]);
    EXPECT_NE(first, third) << "channel 3 holds other values";
}

TEST_F(ViewTest, TooShortForAChartPaintsOnlyItsBackground)
{
    // Without samples no chart is painted at any height, so ten are added to leave the height of
    // 70 as the only reason for the missing labels and lines.
    AddSamples(10);
    view.resize(640, 70);
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(dc.Calls("DrawText").size(), 2u) << "title and clock";
    EXPECT_EQ(dc.Calls("TextOut").size(), 0u) << "no labels or titles";
    EXPECT_EQ(dc.Calls("PaintRgn"), std::vector<std::string>{"PaintRgn(-3,62,644,75)"});
    EXPECT_TRUE(dc.Calls("Rectangle").empty());
    EXPECT_TRUE(dc.Calls("LineTo").empty());
    EXPECT_TRUE(dc.IsStockFont());
}

TEST_F(ViewTest, StartAndStopEnableRulesAndChannelChecks)
{
    QAction start, stop, channel[4];
    auto update = [&] {
        CCmdUI s(&start), t(&stop);
        view.OnUpdateMeasurementStart(&s);
        view.OnUpdateMeasurementStop(&t);
        for (int k = 0; k < 4; ++k) {
            CCmdUI c(&channel[k]);
            view.OnUpdateChannel(&c, k);
        }
    };
    update();
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(channel[0].isChecked());
    // The enable rules read this flag, so setting it by hand is enough and no Start has to go out
    // to an instrument.
    run.running = 1;
    view.OnChannel(2);
    update();
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_FALSE(channel[0].isChecked());
    EXPECT_TRUE(channel[2].isChecked());
    EXPECT_TRUE(channel[2].isEnabled());
    run.running = 0;
}
