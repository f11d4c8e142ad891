// What a Start that continues a run decides from the record, the log's
// extent and the wall clock; how far a log reaches; the record read back.
#include "measurement/log/log_extent.h"
#include "measurement/log/log_line.h"
#include "measurement/record/run_record_read.h"
#include "measurement/run/run_continuation.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// 2026-12-15T13:00:00+01:00
const QDateTime kStarted = QDateTime::fromString("2026-12-15T13:00:00.000+01:00", Qt::ISODateWithMs);

RunRecord Recorded(RunEndReason end)
{
    RunRecord record;
    record.settings = {5, 100, 0.5, 0};
    record.account.started = kStarted;
    record.account.port = {"COM2", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
    record.account.end = end;
    return record;
}

struct PlanCase {
    const char* name;
    std::optional<RunEndReason> end; // none: no readable record
    std::optional<double> lastLine;  // s since Start
    double recordWritten;            // s since Start
    double now;                      // s since Start on the wall clock
    Continuation::Kind kind;
    double interruptedFrom = 0.0;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, FollowsTheRecordTheLogAndTheClock)
{
    const PlanCase& c = GetParam();
    const std::optional<RunRecord> record = c.end ? std::optional(Recorded(*c.end)) : std::nullopt;
    LogExtent extent;
    extent.lastSeconds = c.lastLine;
    const Continuation plan = PlanContinuation(record, kStarted.addMSecs(qint64(c.recordWritten * 1000)), extent,
                                               kStarted.toMSecsSinceEpoch() + qint64(c.now * 1000));
    EXPECT_EQ(plan.kind, c.kind);
    if (c.kind == Continuation::Kind::Finished)
        return;
    EXPECT_DOUBLE_EQ(plan.now, c.now);
    EXPECT_EQ(plan.endsAt, kStarted.addSecs(100));
    if (c.kind == Continuation::Kind::ClockBehind) {
        const std::string text = ClockBehindText(plan);
        EXPECT_NE(text.find(WithOffset(kStarted.addMSecs(qint64(c.now * 1000)), false).toStdString()), std::string::npos) << text;
        EXPECT_NE(text.find(WithOffset(kStarted.addMSecs(qint64(c.lastLine.value_or(0) * 1000)), false).toStdString()),
                  std::string::npos) << text;
        return;
    }
    EXPECT_DOUBLE_EQ(plan.interruptedFrom, c.interruptedFrom);
}

using K = Continuation::Kind;
INSTANTIATE_TEST_SUITE_P(Records, Plan, ::testing::Values(
    PlanCase{"processDied", RunEndReason::Running, 40.0, 10.0, 70.0, K::Continue, 40.0},
    PlanCase{"stoppedBySignal", RunEndReason::Signal, 40.0, 41.0, 70.0, K::Continue, 41.0},
    PlanCase{"recordWrittenAfterTheLastLine", RunEndReason::Running, 40.0, 55.0, 70.0, K::Continue, 55.0},
    PlanCase{"recordFromTheFutureEndsAtNow", RunEndReason::Running, 40.0, 90.0, 70.0, K::Continue, 70.0},
    PlanCase{"noLineYet", RunEndReason::Running, std::nullopt, 0.0, 3.0, K::Continue, 0.0},
    PlanCase{"lastSampleStillAhead", RunEndReason::Running, 95.0, 95.0, 100.0, K::Continue, 95.0},
    PlanCase{"timeRanOutMeanwhile", RunEndReason::Running, 40.0, 40.0, 150.0, K::TimeUp, 40.0},
    PlanCase{"clockBehindTheLastLine", RunEndReason::Running, 40.0, 40.0, 30.0, K::ClockBehind},
    PlanCase{"clockAtTheLastLine", RunEndReason::Signal, 40.0, 40.0, 40.0, K::ClockBehind},
    PlanCase{"clockBeforeTheStart", RunEndReason::Running, std::nullopt, 0.0, -5.0, K::ClockBehind},
    PlanCase{"timeUpIsFinished", RunEndReason::TimeUp, 40.0, 40.0, 70.0, K::Finished},
    PlanCase{"stoppedIsFinished", RunEndReason::Stopped, 40.0, 40.0, 70.0, K::Finished},
    PlanCase{"windowClosedIsFinished", RunEndReason::WindowClosed, 40.0, 40.0, 70.0, K::Finished},
    PlanCase{"noRecord", std::nullopt, 40.0, 40.0, 70.0, K::Finished}),
    vesk::test::RowName());

struct ExtentCase {
    const char* name;
    std::string tail;
    std::uint64_t at; // where the tail starts in the file
    std::optional<double> last;
    std::uint64_t wholeBytes;
};

void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class Extent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extent, IsTheLastWholeLine)
{
    const ExtentCase& c = GetParam();
    const LogExtent extent = ExtentOfTail(c.tail, c.at, c.at + c.tail.size());
    EXPECT_EQ(extent.lastSeconds, c.last);
    EXPECT_EQ(extent.wholeBytes, c.wholeBytes);
    EXPECT_EQ(extent.Torn(), c.wholeBytes < c.at + c.tail.size());
}

const std::string kTwo = FormatLogLine(1, 1500) + FormatLogLine(2.5, 1501);
INSTANTIATE_TEST_SUITE_P(Tails, Extent, ::testing::Values(
    ExtentCase{"empty", "", 0, std::nullopt, 0},
    ExtentCase{"wholeLines", kTwo, 0, 2.5, kTwo.size()},
    ExtentCase{"tornLastLine", kTwo + "3.00\ts\t15", 0, 2.5, kTwo.size()},
    ExtentCase{"tornAfterCr", kTwo + "3.00\ts\t1502\tOhm\r", 0, 2.5, kTwo.size()},
    ExtentCase{"onlyATornLine", "3.00\ts\t15", 0, std::nullopt, 0},
    // The tail of a long file starts in the middle of a line: that line is not read.
    ExtentCase{"tailStartsMidLine", "0\tOhm\r\n", 1000, std::nullopt, 1007},
    ExtentCase{"tailWithOneWholeLine", "0\tOhm\r\n" + FormatLogLine(99, 1), 1000, 99.0, 1007 + FormatLogLine(99, 1).size()},
    ExtentCase{"notALogLineAtTheEnd", kTwo + "garbage\r\n", 0, 2.5, kTwo.size() + 9}),
    vesk::test::RowName());

// Everything a continued run takes from the record survives a write and a read.
TEST(RecordReadBack, KeepsWhatAContinuedRunTakes)
{
    RunRecord written = Recorded(RunEndReason::Signal);
    RunAccount& a = written.account;
    a.samplesTaken = 40;
    a.samplesFailed = 3;
    a.samplesSkipped = 2;
    a.lastFailure = SampleFailure::LineDown;
    a.lines = {"/data/run.txt", 38, 1, 1, 0, {}, {}};
    a.outages = {{10.0, 12.5}, {30.0, std::nullopt}};
    a.interruptions = {{20.25, 25.5, RunEndReason::Running}};
    a.resumptions = {kStarted.addSecs(25)};
    a.ended = kStarted.addSecs(41);
    a.endedAfter = 41.0;
    a.exitStatus = 0;
    std::string why;
    const std::optional<RunRecord> read = ParseRunRecord(RecordJson(written), &why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(RecordJson(*read), RecordJson(written));
    EXPECT_EQ(read->account.started.offsetFromUtc(), 3600) << "the run's own offset";

    for (const char* broken : {"", "[]", "{\"settings\": {\"interval_s\": 5}}", "{\"started\": 1}"}) {
        EXPECT_FALSE(ParseRunRecord(broken, &why)) << broken;
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
