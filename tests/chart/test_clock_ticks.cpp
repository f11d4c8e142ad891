// Clock ticks: round steps of the local clock, labelled with the time of
// day and with the date where it changes, through changes of offset.
#include "chart/clock_ticks.h"
#include "tests/support/row_name.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

namespace vesk {
namespace {

// One span of time in one zone with the ticks expected for it. Tick i is expected at first + i *
// stepMs, and the number of labels is also the number of ticks expected.
struct ClockRow {
    const char* name;
    const char* zone;
    const char* from; // UTC, ISO 8601
    const char* to;
    const char* first;    // the first tick, UTC
    std::int64_t stepMs;  // every row's ticks are evenly spaced in UTC
    QStringList labels;
};

void PrintTo(const ClockRow& r, std::ostream* os) { *os << r.name; }

// The trailing Z makes Qt read the text as UTC, so the result does not depend on the time zone of
// the machine running the tests.
std::int64_t Utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

class ClockTicksTable : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockTicksTable, FallOnRoundLocalTimesWithTheDateWhereItChanges)
{
    const ClockRow& r = GetParam();
    const QTimeZone zone(r.zone);
    // Stops here if the zone is unknown, for instance where the system has no time zone data;
    // ticks compared after that would tell nothing.
    ASSERT_TRUE(zone.isValid()) << r.zone;
    const std::vector<ClockTick> ticks = ClockTicks(Utc(r.from), Utc(r.to), zone);
    QStringList labels;
    for (const ClockTick& tick : ticks)
        labels << tick.label;
    // Comparing the whole list also catches missing or extra ticks. The loop below runs over the
    // ticks found, so with none at all it would pass by itself.
    EXPECT_EQ(labels, r.labels);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].utcMs, Utc(r.first) + static_cast<std::int64_t>(i) * r.stepMs) << "tick " << i;
}

constexpr std::int64_t kMin = 60'000;
constexpr std::int64_t kHour = 60 * kMin;

// Both ends of a span count: one minute in steps of 10 s gives seven ticks. Berlin is at UTC+1 in
// winter, so the odd start 09:57:13Z is 10:57:13 there and the first round tick is 11:00, or
// 10:00Z. On 29 March 00:00Z is 01:00 and 01:00Z is already 03:00, so a label is left out while
// the UTC step stays one hour; on 25 October 00:00Z and 01:00Z both read 02:00. Kolkata is 5:30
// ahead, so its 06:00 falls on 00:30Z.
INSTANTIATE_TEST_SUITE_P(Spans, ClockTicksTable, ::testing::Values(
    ClockRow{"AMinuteInTenSeconds", "Europe/Berlin", "2026-12-18T10:00:00Z", "2026-12-18T10:01:00Z",
             "2026-12-18T10:00:00Z", 10'000,
             {"18 Dec 11:00:00", "11:00:10", "11:00:20", "11:00:30", "11:00:40", "11:00:50", "11:01:00"}},
    ClockRow{"AnHourInTenMinutesFromAnOddStart", "Europe/Berlin", "2026-12-18T09:57:13Z", "2026-12-18T10:57:13Z",
             "2026-12-18T10:00:00Z", 10 * kMin, {"18 Dec 11:00", "11:10", "11:20", "11:30", "11:40", "11:50"}},
    ClockRow{"ADayAcrossMidnight", "Europe/Berlin", "2026-12-18T11:00:00Z", "2026-12-19T11:00:00Z",
             "2026-12-18T11:00:00Z", 3 * kHour,
             {"18 Dec 12:00", "15:00", "18:00", "21:00", "19 Dec 00:00", "03:00", "06:00", "09:00", "12:00"}},
    ClockRow{"AWeekIntoANewYear", "Europe/Berlin", "2026-12-27T23:00:00Z", "2027-01-03T23:00:00Z",
             "2026-12-27T23:00:00Z", 24 * kHour,
             {"28 Dec", "29 Dec", "30 Dec", "31 Dec", "1 Jan 2027", "2 Jan", "3 Jan", "4 Jan"}},
    ClockRow{"ClocksGoForwardAnHourIsLeftOut", "Europe/Berlin", "2026-03-28T23:00:00Z", "2026-03-29T05:00:00Z",
             "2026-03-28T23:00:00Z", kHour, {"29 Mar 00:00", "01:00", "03:00", "04:00", "05:00", "06:00", "07:00"}},
    ClockRow{"ClocksGoBackAnHourIsTickedTwice", "Europe/Berlin", "2026-10-24T22:00:00Z", "2026-10-25T04:00:00Z",
             "2026-10-24T22:00:00Z", kHour, {"25 Oct 00:00", "01:00", "02:00", "02:00", "03:00", "04:00", "05:00"}},
    ClockRow{"HalfHourOffsetsTickTheirOwnHours", "Asia/Kolkata", "2026-12-18T00:00:00Z", "2026-12-18T05:00:00Z",
             "2026-12-18T00:30:00Z", kHour, {"18 Dec 06:00", "07:00", "08:00", "09:00", "10:00"}}),
    test::RowName());

// Steps longer than an hour keep to round local hours across a change of
// offset: the day of 23 hours has its ticks at 00, 06, 12 and 18 o'clock.
TEST(ClockTicksLong, SixHourStepsOnTheShortDay)
{
    // This span cannot be a row of the table above, because its ticks are not evenly spaced in
    // UTC. It runs from local midnight to local midnight two days later, which is 47 hours instead
    // of 48.
    const QTimeZone berlin("Europe/Berlin");
    const std::vector<ClockTick> ticks =
        ClockTicks(Utc("2026-03-28T23:00:00Z"), Utc("2026-03-30T22:00:00Z"), berlin);
    QStringList labels;
    for (const ClockTick& tick : ticks)
        labels << tick.label;
    EXPECT_EQ(labels, QStringList({"29 Mar 00:00", "06:00", "12:00", "18:00", "30 Mar 00:00", "06:00", "12:00",
                                   "18:00", "31 Mar 00:00"}));
    // Guards the two index accesses below, since a failed EXPECT above does not stop the test.
    ASSERT_GE(ticks.size(), 2u);
    // Local midnight is 23:00Z and 06:00 summer time is 04:00Z, so the first step lasts 5 hours
    // although the labels are 6 apart.
    EXPECT_EQ(ticks[1].utcMs - ticks[0].utcMs, 5 * 3600'000) << "the hour left out";
}

} // namespace
} // namespace vesk
