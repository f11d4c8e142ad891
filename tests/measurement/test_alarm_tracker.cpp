/*
 * Feeds series of samples to an AlarmTracker and checks the events it keeps and the changes it
 * reports. Limits are set first, then Begin() starts the run, and each Feed() passes one sample
 * with its time in seconds; an empty optional is a failed sample. The table compares only the
 * final Events() list, while the later tests look at what Feed() returns and at what happens when
 * more than kMaxKept events arise. Limits may be replaced between samples without another Begin().
 */
#include "measurement/limits/alarm_tracker.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using vesk::AlarmEvent;
using vesk::AlarmKind;
using vesk::AlarmTracker;
using vesk::RunLimits;

namespace {

constexpr double kNaN = NAN;
constexpr std::optional<double> kFailed = std::nullopt;
// Cannot clash with a real end, as times in the table are never negative.
constexpr double kOpen = -1.0; // an event that has not ended

struct Expected {
    AlarmKind kind;
    double from;
    double to; // kOpen while it lasts
    // Empty for a Silent event, which has no value; NaN once a sample in the event was not a
    // number.
    std::optional<double> worst;
};

// Samples at 1, 2, 3, ... s since Start; new limits apply from sample
// number `changeAt` (counted from 0) on.
struct Case {
    const char* name;
    RunLimits limits;
    std::vector<std::optional<double>> samples;
    std::vector<Expected> events;
    // Has no effect unless changedTo is set.
    std::size_t changeAt = 0;
    std::optional<RunLimits> changedTo = std::nullopt;
};

// RunLimits takes low, high and the seconds until silence, in that order; an empty one is not
// checked.
RunLimits High(double high) { return {std::nullopt, high, std::nullopt}; }
RunLimits Low(double low) { return {low, std::nullopt, std::nullopt}; }
RunLimits Both(double low, double high) { return {low, high, std::nullopt}; }
RunLimits Stale(int seconds, std::optional<double> high = std::nullopt) { return {std::nullopt, high, seconds}; }

class Events : public ::testing::TestWithParam<Case> {};

TEST_P(Events, FollowTheValues)
{
    const Case& c = GetParam();
    AlarmTracker tracker;
    tracker.SetLimits(c.limits);
    tracker.Begin();
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        // The new limits are set before the sample is fed, so sample `changeAt` is already judged
        // by them.
        if (c.changedTo && i == c.changeAt)
            tracker.SetLimits(*c.changedTo);
        (void)tracker.Feed(c.samples[i], double(i + 1));
    }
    const std::vector<AlarmEvent> events = tracker.Events();
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& want = c.events[i];
        EXPECT_EQ(events[i].kind, want.kind);
        EXPECT_EQ(events[i].from, want.from);
        EXPECT_EQ(events[i].to.value_or(kOpen), want.to);
        ASSERT_EQ(events[i].worst.has_value(), want.worst.has_value());
        if (want.worst) {
            // NaN is not equal to itself, so EXPECT_EQ would fail even on the right result.
            if (std::isnan(*want.worst))
                EXPECT_TRUE(std::isnan(*events[i].worst));
            else
                EXPECT_EQ(*events[i].worst, *want.worst);
        }
    }
}

// An event runs from the first sample outside to the first one inside: 11 at 2 s opens it and 9 at
// 4 s ends it. In limitLoweredDuringRun the 8 at 2 s is still under 10, so the event starts at 3
// s, when 7 applies. Silence is dated back to the last good sample: with 3 s allowed and failures
// at 2, 3 and 4 s, it is found at 4 s but starts at 1 s. NaN stays the worst value even when 12
// follows.
INSTANTIATE_TEST_SUITE_P(Sequences, Events, ::testing::Values(
    Case{"crossingUpAndDown", High(10), {5, 11, 12, 9, 10}, {{AlarmKind::High, 2, 4, 12}}},
    Case{"onTheLimitIsInside", Both(5, 10), {10, 5, 10, 5}, {}},
    Case{"notANumberIsOut", High(10), {5, kNaN, 12, 6}, {{AlarmKind::High, 2, 4, kNaN}}},
    Case{"notANumberWithLowOnly", Low(5), {6, kNaN, 6}, {{AlarmKind::Low, 2, 3, kNaN}}},
    Case{"notANumberWithoutLimits", RunLimits{}, {kNaN, 1e40}, {}},
    Case{"lowOnly", Low(5), {6, 4, 3, 1e40, 2}, {{AlarmKind::Low, 2, 4, 3}, {AlarmKind::Low, 5, kOpen, 2}}},
    Case{"bothLimitsJumpAcross", Both(5, 10), {11, 4, 3, 7},
         {{AlarmKind::High, 1, 2, 11}, {AlarmKind::Low, 2, 4, 3}}},
    Case{"openAtTheEnd", High(10), {5, 11}, {{AlarmKind::High, 2, kOpen, 11}}},
    Case{"failedSampleKeepsItOpen", High(10), {11, kFailed, 9}, {{AlarmKind::High, 1, 3, 11}}},
    Case{"limitLoweredDuringRun", High(10), {5, 8, 8, 9, 6}, {{AlarmKind::High, 3, 5, 9}}, 2, High(7)},
    Case{"limitLiftedDuringRun", High(10), {11, 12, 13}, {{AlarmKind::High, 1, 3, 12}}, 2, RunLimits{}},
    Case{"limitsAddedDuringRun", RunLimits{}, {1, 2, 3}, {{AlarmKind::Low, 3, kOpen, 3}}, 2, Low(5)},
    Case{"silentAfterStaleTime", Stale(3), {5, kFailed, kFailed, kFailed, 6}, {{AlarmKind::Silent, 1, 5, {}}}},
    Case{"silentFromStart", Stale(2), {kFailed, kFailed, 5}, {{AlarmKind::Silent, 0, 3, {}}}},
    Case{"silenceShorterThanStale", Stale(3), {5, kFailed, kFailed, 6}, {}},
    Case{"silentWhileOut", Stale(2, 10), {11, kFailed, kFailed, 12, 5},
         {{AlarmKind::Silent, 1, 4, {}}, {AlarmKind::High, 1, 5, 12}}},
    Case{"staleLiftedWhileSilent", Stale(2), {kFailed, kFailed, kFailed, kFailed},
         {{AlarmKind::Silent, 0, 3, {}}}, 2, RunLimits{}}),
    vesk::test::RowName());

// What a front end hears: each start and end once, with the sample's value
// and the limit that was crossed.
TEST(AlarmChanges, StartAndEndCarryValueAndLimit)
{
    AlarmTracker tracker;
    tracker.SetLimits(Both(5, 10));
    tracker.Begin();
    EXPECT_TRUE(tracker.Feed(7.0, 1).empty());
    const auto up = tracker.Feed(11.0, 2);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_TRUE(up.begin()->started);
    EXPECT_EQ(up.begin()->event.limit, 10);
    EXPECT_EQ(up.begin()->value, 11.0);
    // Still above the limit: the worst value grows, but there is no change to report.
    EXPECT_TRUE(tracker.Feed(12.0, 3).empty());

    const auto across = tracker.Feed(4.0, 4);
    // Falling from 12 to 4 crosses both limits in one sample, so one Feed() returns two changes,
    // the end of High before the start of Low.
    ASSERT_EQ(across.size(), 2u);
    EXPECT_FALSE(across.begin()[0].started);
    EXPECT_EQ(across.begin()[0].event.worst, 12.0);
    // This is the time of the sample, which happens to equal its value.
    EXPECT_EQ(across.begin()[0].event.to, 4.0);
    EXPECT_TRUE(across.begin()[1].started);
    EXPECT_EQ(across.begin()[1].event.kind, AlarmKind::Low);
    EXPECT_EQ(across.begin()[1].event.limit, 5);
}

// A value dithering on a limit for weeks: the oldest events go, counted.
TEST(AlarmChanges, KeepsTheNewestEvents)
{
    AlarmTracker tracker;
    tracker.SetLimits(High(10));
    tracker.Begin();
    const std::size_t many = AlarmTracker::kMaxKept + 5;
    // Each pass makes one whole event, from 2i to 2i + 1 seconds.
    for (std::size_t i = 0; i < many; ++i) {
        (void)tracker.Feed(11.0, double(2 * i));
        (void)tracker.Feed(9.0, double(2 * i + 1));
    }
    const auto events = tracker.Events();
    ASSERT_EQ(events.size(), AlarmTracker::kMaxKept);
    EXPECT_EQ(tracker.Dropped(), 5u);
    // The events of passes 0 to 4 were dropped, so the oldest one left is from pass 5 and starts
    // at 2 * 5 = 10 s.
    EXPECT_EQ(events.front().from, 10.0);
    EXPECT_EQ(events.back().to, double(2 * many - 1));
}

} // namespace
