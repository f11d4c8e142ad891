/*
 * Compares the sentences made from alarm changes, open alarms and limits with their exact wording.
 * Times in the events are seconds of the run, and the expected texts show them as clock times
 * counted from kStarted. The table covers single changes built by hand, while the last test feeds
 * a real AlarmTracker.
 */
#include "measurement/words/alarm_words.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

using namespace vesk;

namespace {

// 0 s of the run stands for 2026-12-15 13:05:01.
const QDateTime kStarted(QDate(2026, 12, 15), QTime(13, 5, 1), QTimeZone(3600));

struct Case {
    const char* name;
    AlarmChange change;
    std::string text;
};

AlarmChange Change(bool started, AlarmKind kind, double from, double at, std::optional<double> worst, double limit)
{
    // A starting event has no end yet; an ending one ends at the time of the change. The worst
    // value also serves as the change's own value.
    return {started, {kind, from, started ? std::nullopt : std::optional<double>(at), worst, limit}, at, worst};
}

class Notice : public ::testing::TestWithParam<Case> {};

TEST_P(Notice, SaysWhatSinceWhenAndTheWorst)
{
    EXPECT_EQ(AlarmNotice(GetParam().change, kStarted), GetParam().text);
}

// 4 s after 13:05:01 is 13:05:05. In overNight, 40000 s are 11:06:40, which leads to 00:11:41 the
// next day.
INSTANTIATE_TEST_SUITE_P(Events, Notice, ::testing::Values(
    Case{"highStarts", Change(true, AlarmKind::High, 4, 4, 2500, 2000),
         "Above the high limit of 2000 Ohm since 13:05:05: 2500 Ohm"},
    Case{"lowEnds", Change(false, AlarmKind::Low, 4, 64, 900, 1000),
         "Back inside the limits at 13:06:05 (below the low limit of 1000 Ohm since 13:05:05, worst 900 Ohm)"},
    Case{"notANumber", Change(true, AlarmKind::High, 4, 4, NAN, 2000),
         "Above the high limit of 2000 Ohm since 13:05:05: not a number"},
    Case{"silentStarts", Change(true, AlarmKind::Silent, 10, 70, std::nullopt, 60),
         "No good sample since 13:05:11 (60 s and more)"},
    Case{"silentEnds", Change(false, AlarmKind::Silent, 10, 100, std::nullopt, 60),
         "Good samples again at 13:06:41 (none since 13:05:11)"},
    // Across midnight the start names its day.
    Case{"overNight", Change(false, AlarmKind::High, 10, 40000, 2100, 2000),
         "Back inside the limits at 00:11:41 (above the high limit of 2000 Ohm since 2026-12-15 13:05:11, worst "
         "2100 Ohm)"}),
    vesk::test::RowName());

TEST(LimitsWords, StatusAndToolTip)
{
    AlarmTracker tracker;
    tracker.SetLimits({1000.0, 2000.0, 60});
    tracker.Begin();
    (void)tracker.Feed(2500.0, 4);
    (void)tracker.Feed(2600.0, 5);
    EXPECT_EQ(OpenAlarms(tracker, kStarted, kStarted), "above the high limit of 2000 Ohm since 13:05:05");
    // Dereferenced directly, which needs an event still open; the two samples above 2000 provide
    // it. Unlike OpenAlarms, this text adds the worst value.
    EXPECT_EQ(OpenAlarmNotice(*tracker.OutOfLimits(), kStarted, kStarted),
              "Above the high limit of 2000 Ohm since 13:05:05, worst 2600 Ohm");
    EXPECT_EQ(WithLimits("Started x", tracker.Limits()),
              "Started x\nLimits: low 1000 Ohm, high 2000 Ohm, silent after 60 s");
    // Without limits the text comes back unchanged, with no second line.
    EXPECT_EQ(WithLimits("Started x", RunLimits{}), "Started x");
}

} // namespace
