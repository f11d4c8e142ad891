// Tick choice for one axis, and the labels the axes draw.
#include "chart/graph.h"
#include "chart/graph_ticks.h"
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

struct TickCase {
    const char* name;
    double lower, upper;           // before DrawAxes widens an empty range
    double step, first, last;
    double widenedLower, widenedUpper;
    std::vector<std::string> labels;
};

// Runs the empty-range widening that DrawAxes applies, then CalcTicks.
struct TickResult {
    int margin;
    double lower, upper, first, last, step;
};

TickResult Ticks(CRecordingDC& dc, double lower, double upper)
{
    CGraph g(&dc, RECT{});
    TickResult r{};
    r.lower = lower;
    r.upper = upper;
    WidenEmptyRange(r.lower, r.upper);
    r.margin = g.CalcTicks('y', 3, r.lower, r.upper, r.first, r.last, r.step);
    return r;
}

class TickChoice : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickChoice, StepEndsAndLabels)
{
    const TickCase& c = GetParam();
    CRecordingDC dc(6);
    const TickResult r = Ticks(dc, c.lower, c.upper);
    EXPECT_DOUBLE_EQ(r.step, c.step);
    EXPECT_NEAR(r.first, c.first, c.step * 1e-6);
    EXPECT_NEAR(r.last, c.last, c.step * 1e-6);
    EXPECT_NEAR(r.lower, c.widenedLower, c.step * 1e-6);
    EXPECT_NEAR(r.upper, c.widenedUpper, c.step * 1e-6);

    // The labels the axes draw for these ticks, from a full chart on the y axis.
    CRecordingDC chartDc(6);
    CGraph g(&chartDc, RECT{0, 0, 640, 480});
    const double x[2] = {0, 1};
    const double y[2] = {c.lower, c.upper};
    g.AddSeries(2, x, y, 0, GV_F64, GV_F64, 1, 1);
    ASSERT_EQ(g.Draw(), 1);
    std::vector<std::string> labels;
    for (const auto& call : chartDc.Calls("TextOut")) {
        const auto comma = call.rfind(',');
        labels.push_back(call.substr(comma + 1, call.size() - comma - 2));
    }
    // x labels come first: 0 to 1 in steps of 0.2.
    ASSERT_GE(labels.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 6),
              (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
    labels.erase(labels.begin(), labels.begin() + 6);
    EXPECT_EQ(labels, c.labels);

    // The margin: the widest label (6 pixels a character) plus 6.
    std::size_t widest = 0;
    for (const auto& l : c.labels)
        widest = std::max(widest, l.size());
    EXPECT_EQ(r.margin, static_cast<int>(widest) * 6 + 6);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TickChoice, ::testing::Values(
    TickCase{"zeroToOne", 0, 1, 0.2, 0, 1, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
    TickCase{"zeroTo99", 0, 99, 20, 0, 100, 0, 100, {"0", "20", "40", "60", "80", "100"}},
    TickCase{"fiveToFive", 5, 5, 2, 0, 10, -1, 11, {"0", "2", "4", "6", "8", "10"}},
    TickCase{"zeroToZero", 0, 0, 0.5, -1, 1, -1, 1, {"-1", "-0.5", "0", "0.5", "1"}},
    // Too narrow for its magnitude: widened as if empty.
    TickCase{"oneToOneUlpAbove", 1, std::nextafter(1.0, 2.0), 1, -1, 3, -1, 3, {"-1", "0", "1", "2", "3"}},
    TickCase{"zeroToSix", 0, 6, 1, 0, 6, 0, 6, {"0", "1", "2", "3", "4", "5", "6"}},
    TickCase{"zeroTo15", 0, 15, 2, 0, 14, 0, 15, {"0", "2", "4", "6", "8", "10", "12", "14"}},
    TickCase{"minus3p7To12p2", -3.7, 12.2, 5, -5, 10, -5, 12.2, {"-5", "0", "5", "10"}},
    TickCase{"aroundZero", -0.3, 0.3, 0.1, -0.3, 0.3, -0.3, 0.3,
             {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
    // Labels that "%g" prints alike: the axis gets the fewest digits more that
    // tell them apart, and the x axis beside it keeps its own.
    TickCase{"twoToTwoPlusAMillionth", 2, 2.000001, 2e-7, 2, 2.000001, 2, 2.000001,
             {"2", "2.0000002", "2.0000004", "2.0000006", "2.0000008", "2.000001"}},
    TickCase{"narrowAround1495", 1495.25, 1495.27, 0.005, 1495.25, 1495.27, 1495.25, 1495.27,
             {"1495.25", "1495.255", "1495.26", "1495.265", "1495.27"}},
    TickCase{"millionToMillionAndThree", 1e6, 1e6 + 3, 1, 1e6, 1e6 + 3, 1e6, 1e6 + 3,
             {"1000000", "1000001", "1000002", "1000003"}}),
    vesk::test::RowName());

TEST(TickChoice, MarginOfTheXAxisIsTheLabelHeight)
{
    CRecordingDC dc(6);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 12;
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    CGraph g(&dc, RECT{});
    double lower = 0, upper = 1000, first = 0, last = 0, step = 0;
    EXPECT_EQ(g.CalcTicks('x', 3, lower, upper, first, last, step), 18);
    dc.SelectObject(pOld);
}

struct RefusedCase {
    const char* name;
    double lower, upper;
};

class TickRefusal : public ::testing::TestWithParam<RefusedCase> {};

// Ranges that admit no ticks are refused at once and left as they were.
TEST_P(TickRefusal, ReturnsMinusOne)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    double lower = GetParam().lower, upper = GetParam().upper, first = 0, last = 0, step = 0;
    const double l0 = lower, u0 = upper;
    EXPECT_EQ(g.CalcTicks('y', 3, lower, upper, first, last, step), -1);
    EXPECT_TRUE(lower == l0 || (std::isnan(lower) && std::isnan(l0)));
    EXPECT_TRUE(upper == u0 || (std::isnan(upper) && std::isnan(u0)));
}

INSTANTIATE_TEST_SUITE_P(Ranges, TickRefusal, ::testing::Values(
    RefusedCase{"empty", 3, 3},
    RefusedCase{"reversed", 5, 1},
    RefusedCase{"infiniteUpper", 0, INFINITY},
    RefusedCase{"notANumber", NAN, 1},
    RefusedCase{"spanOverflows", -1e308, 1e308},
    RefusedCase{"oneUlpApart", 2, std::nextafter(2.0, 3.0)},
    RefusedCase{"denormalSpan", 0, 5e-324},
    // Found by fuzz_calc_ticks: a finite span whose ticks (-1e308, 1e308) do
    // not have one.
    RefusedCase{"ticksSpanOverflows", -8e307, 8e307}),
    vesk::test::RowName());

} // namespace
