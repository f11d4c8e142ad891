// What a Start that continues a run decides from the record, the log's
// extent and the wall clock; how far a log reaches; the record read back.
#include "measurement/log/log_extent.h"
#include "measurement/line/wire_trace.h"
#include "measurement/log/log_line.h"
#include "measurement/record/run_record_read.h"
#include "measurement/run/run_continuation.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk;

namespace {

// 2026-12-15T13:00:00+01:00
const QDateTime kStarted = QDateTime::fromString("2026-12-15T13:00:00.000+01:00", Qt::ISODateWithMs);

// The 100 in the settings is the run's length in seconds: it puts the expected end of each
// continuable row at kStarted plus 100 s. The lines written are left at their default here, so a
// test that compares the log with the record sets them itself.
RunRecord Recorded(RunEndReason end)
{
    RunRecord record;
    record.settings = {5, 100, 0.5, 0};
    record.account.started = kStarted;
    record.account.port = {"COM2", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
    record.account.end = end;
    return record;
}

// The log as a row finds it.
enum class Log { Whole, Missing, Short, UnknownTail };

// One row: what was left behind, when the Start comes, and the kind of plan expected. The times
// are seconds after kStarted, so a row reads like the log's own time column.
struct PlanCase {
    const char* name;
    std::optional<RunEndReason> end; // none: no record
    std::optional<double> lastLine;  // s since Start
    double recordWritten;            // s since Start
    double now;                      // s since Start on the wall clock
    Continuation::Kind kind;
    // Compared only where the plan continues or the time is up; rows that are refused, or have no
    // record to continue from, leave it at zero.
    double interruptedFrom = 0.0;
    Log log = Log::Whole;
    RecordFound found = RecordFound::Read; // without a record: missing or unreadable
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class Plan : public ::testing::TestWithParam<PlanCase> {};

// The checks narrow as they go: kind and refusal text for each row, the clock and the end only for
// a plan that is continuable, and the start of the interruption only when that plan is not refused
// either.
TEST_P(Plan, FollowsTheRecordTheLogAndTheClock)
{
    const PlanCase& c = GetParam();
    RecordRead read;
    // An end reason implies a record that was read, so the row's own found counts only when there
    // is none.
    read.found = c.end ? RecordFound::Read : c.found;
    if (c.end) {
        read.record = Recorded(*c.end);
        // The record claims 28 lines and a whole log holds 30 further down. A log may thus be
        // ahead of its record and still be continued, while the 3 lines of a short one may not.
        read.record->account.lines.written = 28;
    }
    read.why = c.found == RecordFound::Unreadable ? "the file ends at byte 612 inside an object" : "";
    // Seconds become whole milliseconds: 41.0 gives kStarted plus 41000 ms.
    read.lastWrite = kStarted.addMSecs(qint64(c.recordWritten * 1000));
    LogExtent extent;
    extent.read = c.log != Log::Missing;
    extent.missing = c.log == Log::Missing;
    extent.lastSeconds = c.lastLine;
    // The size and the bytes only need to be plausible here; it is the Unknown tail that has to
    // bring about LogTail.
    if (c.log == Log::UnknownTail) {
        extent.size = 40;
        extent.tail = LogExtent::Tail::Unknown;
        extent.tailBytes = "copied from the terminal";
    }
    const std::uint64_t lines = c.log == Log::Short ? 3 : c.log == Log::Missing ? 0 : 30;
    const Continuation plan =
        PlanContinuation(read, extent, lines, kStarted.toMSecsSinceEpoch() + qint64(c.now * 1000));
    EXPECT_EQ(plan.kind, c.kind);
    const std::string refusal = RefusalText(plan, "/data/run.txt");
    // Both directions are checked: a refused plan must have words, and one that goes ahead must
    // have none. An unreadable record is named apart, so it must give words whatever Refused()
    // answers for it.
    EXPECT_EQ(refusal.empty(), !plan.Refused() && c.kind != Continuation::Kind::Unreadable) << refusal;
    // Without a usable record and log there is no start to count from, so the values below are not
    // compared.
    if (!plan.Continuable())
        return;
    EXPECT_DOUBLE_EQ(plan.now, c.now);
    EXPECT_EQ(plan.endsAt, kStarted.addSecs(100));
    // The user must be able to compare the two times, so both have to be in the text: for the
    // clock at 30 s and the last line at 40 s, 13:00:30 and 13:00:40. With no line in the log the
    // start itself takes the place of the last line.
    if (c.kind == Continuation::Kind::ClockBehind) {
        EXPECT_NE(refusal.find(WithOffset(kStarted.addMSecs(qint64(c.now * 1000)), false).toStdString()), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(WithOffset(kStarted.addMSecs(qint64(c.lastLine.value_or(0) * 1000)), false).toStdString()),
                  std::string::npos) << refusal;
        return;
    }
    if (plan.Refused())
        return;
    EXPECT_DOUBLE_EQ(plan.interruptedFrom, c.interruptedFrom);
}

using K = Continuation::Kind;
// The interruption starts at the later of the last line and the record's last write, but not after
// now: 40 and 41 give 41, while 40 and 90 with the clock at 70 give 70. The borders count too: a
// clock equal to the last line is already behind, and now at exactly 100 s still continues.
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
    PlanCase{"noRecord", std::nullopt, 40.0, 40.0, 70.0, K::NoRecord, 0.0, Log::Whole, RecordFound::Missing},
    PlanCase{"unreadableRecord", std::nullopt, 40.0, 40.0, 70.0, K::Unreadable, 0.0, Log::Whole, RecordFound::Unreadable},
    // The books come before the clock and the time: nothing is claimed, cut or closed.
    PlanCase{"logMissing", RunEndReason::Running, std::nullopt, 40.0, 70.0, K::LogMissing, 0.0, Log::Missing},
    PlanCase{"logShorterThanTheRecord", RunEndReason::Signal, 40.0, 40.0, 150.0, K::LogShort, 0.0, Log::Short},
    PlanCase{"logEndsInBytesThatAreNoLine", RunEndReason::Running, 40.0, 40.0, 30.0, K::LogTail, 0.0, Log::UnknownTail}),
    vesk::test::RowName());

// Each refusal says what it found, with both numbers where the log and the
// record disagree.
TEST(Refusal, NamesWhatTheLogHolds)
{
    // Each step below changes the extent or the line count and keeps the same record, until the
    // last one replaces the record as well.
    RecordRead read;
    read.found = RecordFound::Read;
    read.record = Recorded(RunEndReason::Running);
    read.record->account.lines.written = 28;
    LogExtent extent;
    extent.read = true;
    const std::int64_t now = kStarted.toMSecsSinceEpoch() + 70000;
    EXPECT_EQ(RefusalText(PlanContinuation(read, extent, 3, now), "/data/run.txt"),
              "the log holds 3 lines, but its record says 28 lines were written to it: nothing was changed");
    // Resetting first also clears read, which the step before had set; a missing log has not been
    // read.
    extent = {};
    extent.missing = true;
    EXPECT_EQ(RefusalText(PlanContinuation(read, extent, 0, now), "/data/run.txt"),
              "the log is missing, but its record says 28 lines were written to it: nothing was changed");
    // The text after the whole line starts like a log line, but two spaces follow Ohm where a line
    // end would have to come, so it is no torn line. It is 27 bytes long: 16 up to Ohm would be 15
    // plus nothing torn, so the count covers the spaces and the remark too.
    const std::string log = FormatLogLine(1, 1500) + "12.00\ts\t1500\tOhm  (checked)";
    // The arguments are the bytes, their offset in the file and the file's size; offset 0 says
    // that the whole file is given.
    extent = ExtentOfTail(log, 0, log.size());
    EXPECT_EQ(RefusalText(PlanContinuation(read, extent, 30, now), "/data/run.txt"),
              "the log ends in 27 bytes after its last line end that are neither a torn log line nor NUL padding "
              "(\"12.00\\ts\\t1500\\tOhm  (checked)\"): not continuing, nothing was cut");
    // The extent still has its unknown tail, yet the words are about the record: an unreadable
    // record is reported before anything the log holds.
    read = {RecordFound::Unreadable, std::nullopt, "the file ends at byte 612 inside an object", {}};
    EXPECT_EQ(RefusalText(PlanContinuation(read, extent, 30, now), "/data/run.txt"),
              "/data/run.txt.json is not a readable run record: the file ends at byte 612 inside an object");
}

// One row: the bytes at the end of a file and what they must be taken for. A start other than 0
// means that more of the file lies before them.
struct ExtentCase {
    const char* name;
    std::string tail;
    std::uint64_t at; // where the tail starts in the file
    std::optional<double> last;
    std::uint64_t wholeBytes;
    LogExtent::Tail kind = LogExtent::Tail::None;
};

void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class Extent : public ::testing::TestWithParam<ExtentCase> {};

// The file's size is always the start plus the tail's length, so the bytes given reach the end of
// the file in each row.
TEST_P(Extent, IsTheLastWholeLineAndWhatFollowsIt)
{
    const ExtentCase& c = GetParam();
    const LogExtent extent = ExtentOfTail(c.tail, c.at, c.at + c.tail.size());
    EXPECT_EQ(extent.lastSeconds, c.last);
    EXPECT_EQ(extent.wholeBytes, c.wholeBytes);
    EXPECT_EQ(extent.tail, c.kind);
    // Torn covers a broken line and NUL padding, the two kinds of rest that come from an
    // interrupted write; an unknown rest is not among them.
    EXPECT_EQ(extent.Torn(), c.kind == LogExtent::Tail::TornLine || c.kind == LogExtent::Tail::Padding);
    // wholeBytes counts from the start of the file, so the tail's start is taken off to index into
    // the tail: 1000 - 1000 = 0 for the row without a line end. Comparing over the length of
    // tailBytes lets it be a shortened quote, as long as it starts at the right byte.
    if (c.kind == LogExtent::Tail::Unknown) {
        EXPECT_FALSE(extent.tailBytes.empty());
        EXPECT_EQ(c.tail.substr(c.wholeBytes - c.at, extent.tailBytes.size()), extent.tailBytes) << "as found";
    }
}

using T = LogExtent::Tail;
const std::string kTwo = FormatLogLine(1, 1500) + FormatLogLine(2.5, 1501);
const std::string kTwoLf = "1.00\ts\t1500\tOhm\n2.50\ts\t1501\tOhm\n"; // as a terminal shows them
// Built by count, because a string made from a literal would end at its first NUL.
const std::string kNuls(100, '\0');
// A CR alone ends no line, so tornAfterCr stays torn. NULs after a torn line make the whole rest
// padding, but text after NULs makes it unknown. In tailStartsMidLine the first line end is 7
// bytes in, giving 1007 whole bytes though no time is read. The 9 bytes of garbage with a line end
// count as whole too, and the last time stays 2.5.
INSTANTIATE_TEST_SUITE_P(Tails, Extent, ::testing::Values(
    ExtentCase{"empty", "", 0, std::nullopt, 0},
    ExtentCase{"wholeLines", kTwo, 0, 2.5, kTwo.size()},
    ExtentCase{"lfOnlyLinesAreWhole", kTwoLf, 0, 2.5, kTwoLf.size()},
    ExtentCase{"crLfThenLfOnly", kTwo + "3.00\ts\t1502\tOhm\n", 0, 3.0, kTwo.size() + 16},
    ExtentCase{"tornLastLine", kTwo + "3.00\ts\t15", 0, 2.5, kTwo.size(), T::TornLine},
    ExtentCase{"tornAfterCr", kTwo + "3.00\ts\t1502\tOhm\r", 0, 2.5, kTwo.size(), T::TornLine},
    ExtentCase{"tornAfterLfOnlyLines", kTwoLf + "3.0", 0, 2.5, kTwoLf.size(), T::TornLine},
    ExtentCase{"onlyATornLine", "3.00\ts\t15", 0, std::nullopt, 0, T::TornLine},
    ExtentCase{"nulPadding", kTwo + kNuls, 0, 2.5, kTwo.size(), T::Padding},
    ExtentCase{"tornLineThenNuls", kTwo + "3.00\ts" + kNuls, 0, 2.5, kTwo.size(), T::Padding},
    ExtentCase{"nulsThenText", kTwo + kNuls + "3.00", 0, 2.5, kTwo.size(), T::Unknown},
    ExtentCase{"textWithoutLineEnd", kTwo + "sensor swapped", 0, 2.5, kTwo.size(), T::Unknown},
    ExtentCase{"longerThanAnyLine", kTwo + "3.00\ts\t1500000000000000000000000000000", 0, 2.5, kTwo.size(), T::Unknown},
    ExtentCase{"aWholeFieldThatIsNoNumber", kTwo + "3.00\ts\tabc\tO", 0, 2.5, kTwo.size(), T::Unknown},
    // The tail of a long file starts in the middle of a line: that line is not read.
    ExtentCase{"tailStartsMidLine", "0\tOhm\r\n", 1000, std::nullopt, 1007},
    ExtentCase{"tailWithOneWholeLine", "0\tOhm\r\n" + FormatLogLine(99, 1), 1000, 99.0, 1007 + FormatLogLine(99, 1).size()},
    // No line end in all of a long file's tail: what came before it is not known.
    ExtentCase{"noLineEndInTheTail", "3.00\ts\t15", 1000, std::nullopt, 1000, T::Unknown},
    ExtentCase{"notALogLineAtTheEnd", kTwo + "garbage\r\n", 0, 2.5, kTwo.size() + 9}),
    vesk::test::RowName());

// A torn line is the start of one the writer could have written, never
// longer: every prefix of the longest line, and of an ordinary one.
TEST(TornLine, IsEveryStartOfALogLineAndNothingElse)
{
    // The widest time and value together must fill kLongestLogLine exactly: if the format grows,
    // this fails before a real torn line is taken for something too long.
    const std::string longest = FormatLogLine(9999999999999.99, -1.23457e-100);
    EXPECT_EQ(longest.size(), kLongestLogLine);
    // n starts at 0 and stops short of the full length, so the empty text counts as a torn line
    // and the complete line is not tried. The NaN line is there because its value has letters
    // instead of digits.
    for (const std::string& line : {longest, FormatLogLine(12, 1499.83), FormatLogLine(3, std::nan(""))})
        for (std::size_t n = 0; n < line.size(); ++n)
            EXPECT_TRUE(IsTornLogLine(std::string_view(line).substr(0, n))) << QuotedBytes(line.substr(0, n));
    // Each text departs from the format at one place: a letter where the unit or the end of an
    // exponent belongs, a second CR, a tab after Ohm, spaces for tabs, an empty unit.
    for (const char* text : {"x", "3.00\tx", "3.00\ts\t1e+00x", "3.00\ts\t1\tOhm\r\r", "3.00\ts\t1\tOhm\t",
                             "3.00 s 1500", "3.00\t\t"})
        EXPECT_FALSE(IsTornLogLine(text)) << QuotedBytes(text);
}

// Everything a continued run takes from the record survives a write and a read.
TEST(RecordReadBack, KeepsWhatAContinuedRunTakes)
{
    // The fields get values that differ from their defaults where possible, so that one lost on
    // the way shows up.
    RunRecord written = Recorded(RunEndReason::Signal);
    RunAccount& a = written.account;
    a.samplesTaken = 40;
    a.samplesFailed = 3;
    a.samplesSkipped = 2;
    a.lastFailure = SampleFailure::LineDown;
    a.lines = {"/data/run.txt", 38, 1, 1, 0, {}, {}};
    // The second outage has no end, as when the process dies with the line down; the missing end
    // must come back as missing.
    a.outages = {{10.0, 12.5}, {30.0, std::nullopt}};
    a.interruptions = {{20.25, 25.5, RunEndReason::Running}};
    a.resumptions = {kStarted.addSecs(25)};
    a.ended = kStarted.addSecs(41);
    a.endedAfter = 41.0;
    a.exitStatus = 0;
    std::string why;
    const std::optional<RunRecord> read = ParseRunRecord(RecordJson(written), &why);
    ASSERT_TRUE(read) << why;
    // Comparing the JSON of both avoids a field-by-field list: what the writer puts out must come
    // back the same after one round.
    EXPECT_EQ(RecordJson(*read), RecordJson(written));
    // QDateTime compares instants, so a start read back in another offset would still be equal;
    // the offset needs its own check. 3600 s is the +01:00 of kStarted.
    EXPECT_EQ(read->account.started.offsetFromUtc(), 3600) << "the run's own offset";

    // In turn: nothing at all, JSON that is no object, an object with most of its parts absent,
    // and a start that is a number instead of a text.
    for (const char* broken : {"", "[]", "{\"settings\": {\"interval_s\": 5}}", "{\"started\": 1}"}) {
        EXPECT_FALSE(ParseRunRecord(broken, &why)) << broken;
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
