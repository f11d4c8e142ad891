// What the pointer reads on the whole-run chart, and the spans that drags
// and the wheel make.
#include "app/whole_run/read_out.h"
#include "chart/chart_zoom.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vesk {
namespace {

const std::vector<double> kTimes{0.32, 1.32, 2.33, 3.32, 3723.00, 90000.00};
const std::vector<double> kValues{1500.04, 1500.05, std::nan(""), 1.5e6, -2e-5, 1499.83};

struct ReadOutCase {
    const char* name;
    double t;
    const char* started; // ISO 8601, as the run record has it; "" for no record
    const char* time;
    const char* wallClock;
    const char* value;
};

void PrintTo(const ReadOutCase& c, std::ostream* os) { *os << c.name; }

class ReadOutTable : public ::testing::TestWithParam<ReadOutCase> {};

TEST_P(ReadOutTable, GivesTimeWallClockAndNearestValue)
{
    const ReadOutCase& c = GetParam();
    const RunSamples samples{kTimes.data(), kValues.data(), kTimes.size(), 1, 1};
    const QDateTime started = QDateTime::fromString(QString::fromLatin1(c.started), Qt::ISODateWithMs);
    const ReadOut out = ReadOutAt(samples, started, c.t, 0);
    EXPECT_EQ(out.time.toStdString(), c.time);
    EXPECT_EQ(out.wallClock.toStdString(), c.wallClock);
    EXPECT_EQ(out.value.toStdString(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Pointers, ReadOutTable, ::testing::Values(
    ReadOutCase{"NearerTheEarlier", 1.80, "2026-12-15T13:05:01.000+01:00", "1.80 s (0:00:02)",
                "2026-12-15T13:05:02+01:00", "1500.05 Ohm at 1.32 s"},
    ReadOutCase{"NearerTheLater", 1.83, "2026-12-15T13:05:01.000+01:00", "1.83 s (0:00:02)",
                "2026-12-15T13:05:02+01:00", "nan Ohm at 2.33 s"},
    ReadOutCase{"RecordOffsetKeptWhereverThisRuns", 3723.5, "2026-03-29T00:30:00.250-05:00",
                "3723.50 s (1:02:04)", "2026-03-29T01:32:03-05:00", "-2e-005 Ohm at 3723.00 s"},
    ReadOutCase{"PastMidnightIntoTheNextDay", 90000, "2026-12-15T23:59:59.000+00:00", "90000.00 s (25:00:00)",
                "2026-12-17T00:59:59+00:00", "1499.83 Ohm at 90000.00 s"},
    ReadOutCase{"BeforeTheFirstSample", 0, "", "0.00 s (0:00:00)", "", "1500.04 Ohm at 0.32 s"},
    ReadOutCase{"AfterTheLast", 1e6, "", "1000000.00 s (277:46:40)", "", "1499.83 Ohm at 90000.00 s"},
    ReadOutCase{"LargeValue", 3.4, "", "3.40 s (0:00:03)", "", "1.5e+006 Ohm at 3.32 s"}),
    test::RowName());

TEST(ReadOutLineTest, JoinsThePartsThatAreThereAndCountsSkippedLines)
{
    const RunSamples samples{kTimes.data(), kValues.data(), kTimes.size(), 1, 1};
    EXPECT_EQ(ReadOutLine(ReadOutAt(samples, QDateTime(), 1.32, 3)).toStdString(),
              "1.32 s (0:00:01)    1500.05 Ohm at 1.32 s    3 lines skipped");
    const RunSamples none{};
    EXPECT_EQ(ReadOutLine(ReadOutAt(none, QDateTime(), 2, 1)).toStdString(), "2.00 s (0:00:02)    1 line skipped");
}

// A chart whose data area starts at column 100 with 0 s and shows 2 s a column.
WholeRunLayout Layout()
{
    WholeRunLayout layout;
    layout.drawn = true;
    layout.xMin = 0;
    layout.xMax = 1000;
    layout.xScale = 0.5;
    layout.xOrg = 100;
    return layout;
}

TEST(PointerTimes, ColumnsAndDragsMapToTheTimesTheyCover)
{
    const WholeRunLayout layout = Layout();
    EXPECT_EQ(TimeAtPixel(layout, 100), 1.0); // the middle of the first column
    EXPECT_EQ(TimeAtPixel(layout, 349), 499.0);
    EXPECT_TRUE(OnDataArea(layout, 100));
    EXPECT_TRUE(OnDataArea(layout, 600));
    EXPECT_FALSE(OnDataArea(layout, 99));
    EXPECT_FALSE(OnDataArea(layout, 601));
    const struct {
        int x0, x1;
        std::optional<std::pair<double, double>> span;
    } drags[] = {
        {150, 200, std::pair{100.0, 202.0}},  // both columns whole
        {200, 150, std::pair{100.0, 202.0}},  // either way
        {150, 153, std::nullopt},             // a click that moved a little
        {150, 154, std::pair{100.0, 110.0}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(std::to_string(d.x0) + " to " + std::to_string(d.x1));
        const auto span = SpanOfDrag(layout, d.x0, d.x1);
        ASSERT_EQ(span.has_value(), d.span.has_value());
        if (span) {
            EXPECT_EQ(span->from, d.span->first);
            EXPECT_EQ(span->to, d.span->second);
        }
    }
}

TEST(WheelZoom, KeepsThePointersTimeAndEndsAtTheWholeRun)
{
    const TimeSpan whole{0, 1000};
    const auto in = ZoomAbout(TimeSpan{0, 1000}, 250, 0.8, whole);
    ASSERT_TRUE(in);
    EXPECT_DOUBLE_EQ(in->from, 50);
    EXPECT_DOUBLE_EQ(in->to, 850);
    const auto out = ZoomAbout(*in, 250, 1 / 0.8, whole);
    EXPECT_FALSE(out) << "out to the whole run: the whole-run view again";
    const auto tiny = ZoomAbout(TimeSpan{100, 100.4}, 100.1, 0.5, whole);
    ASSERT_TRUE(tiny);
    EXPECT_NEAR(tiny->to - tiny->from, kMinSpanSeconds, 1e-9);
    EXPECT_NEAR(tiny->from, 100.1 - 0.25 * kMinSpanSeconds, 1e-9);
}

} // namespace
} // namespace vesk
