// The view's painting and its command rules, without a real instrument.
#include "clock_line.h"
#include "recording_dc.h"
#include "vesk_view.h"

#include "../measurement/fakes.h"

#include <gtest/gtest.h>
#include "sample_history.h"

#include <cstdio>

using namespace vesk;
using namespace vesk::test;

struct ClockCase { const char* name; double elapsed; double reading; const char* text; };

class ClockLine : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockLine, RoundsToWholeSecondsAndUsesTheLogNumberForm)
{
    EXPECT_EQ(FormatClockLine(GetParam().elapsed, GetParam().reading), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lines, ClockLine, ::testing::Values(
    ClockCase{"roundsDown", 3725.4, 1500, "01:02:05  1500"},
    ClockCase{"roundsUp", 3725.5, 1500, "01:02:06  1500"},
    ClockCase{"carriesIntoMinutes", 59.5, 0.0025, "00:01:00  0.0025"},
    ClockCase{"hundredHours", 360000, 2.5e6, "100:00:00  2.5e+006"},
    ClockCase{"neverStarted", 0, 0, "00:00:00  0"}),
    [](const auto& row) { return std::string(row.param.name); });

class ViewTest : public ::testing::Test, protected ScriptedLine {
protected:
    CVeskView view{run, *history, link, clock};
    int timersArmed = 0;
    std::vector<std::pair<QString, QString>> boxes;

    void SetUp() override
    {
        view.setTimer = [this] { ++timersArmed; return true; };
        view.messageBox = [this](const QString& text, const QString& caption) { boxes.emplace_back(text, caption); };
        view.resize(640, 480);
    }
    std::vector<std::string> Paint()
    {
        RecordingDC dc;
        view.OnDraw(&dc);
        return dc.calls;
    }
    void AddSamples(int n)
    {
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
    const auto calls = Paint();
    ASSERT_EQ(calls.size(), 2u) << "no chart without samples";
    // 25 characters of 8 px centred in 640: (640 - 200) / 2.
    EXPECT_EQ(calls[0], "TextOut 220,0 Keithley Sourcemeter 2400 h16 Swiss");
    EXPECT_EQ(calls[1], "TextOut 0,15 00:00:00  0 h30 Roman");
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
    RecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(dc.Count("PaintRgn"), 1) << "chart background";
    ASSERT_EQ(dc.Count("Rectangle"), 2) << "the frame and one square marker";
    int l, t, r, b;
    const std::string marker = *std::find_if(dc.calls.rbegin(), dc.calls.rend(),
                                              [](const auto& c) { return c.rfind("Rectangle", 0) == 0; });
    ASSERT_EQ(std::sscanf(marker.c_str(), "Rectangle %d,%d,%d,%d", &l, &t, &r, &b), 4);
    for (const auto& c : dc.calls) {
        int x0, y0, x1, y1;
        if (std::sscanf(c.c_str(), "LineTo %d,%d,%d,%d", &x0, &y0, &x1, &y1) == 4) {
            // A line of no length draws nothing: its end pixel is left out.
            const bool drawn = x0 != x1 || y0 != y1;
            EXPECT_FALSE(drawn && x1 >= l && x1 < r && y1 >= t && y1 < b) << "a line into the marker: " << c;
        }
    }
    // Every font the paint selected has been put back.
    EXPECT_EQ(dc.GetCurrentFont()->GetLogFont().lfHeight, 16);
    EXPECT_STREQ(dc.GetCurrentFont()->GetLogFont().lfFaceName, "Swiss");
}

TEST_F(ViewTest, ChannelPicksTheSeriesAndTheClockLineStays)
{
    AddSamples(5);
    const auto first = Paint();
    view.OnChannel(2);
    const auto third = Paint();
    EXPECT_EQ(first[1], third[1]);
    EXPECT_NE(first, third) << "channel 3 holds other values";
}

TEST_F(ViewTest, TooShortForAChartPaintsOnlyItsBackground)
{
    AddSamples(10);
    view.resize(640, 70);
    RecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(dc.Count("TextOut"), 2) << "title and clock, no labels or titles";
    EXPECT_EQ(dc.Count("PaintRgn"), 1);
    EXPECT_EQ(dc.Count("Rectangle"), 0);
    EXPECT_EQ(dc.Count("LineTo"), 0);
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
