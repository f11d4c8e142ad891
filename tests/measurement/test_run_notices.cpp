// The words the user reads of a run, as functions of values. A failed
// Start's are chosen from its kind alone: the message box keeps its short
// text, the details (and the status bar) say which file or device and why.
// A run's are read off its account and state, built here without a run.
#include "measurement/words/run_notices.h"
#include "measurement/words/run_progress.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// One row: a failure as Start reports it and the two texts expected. File rows leave the open
// result empty and give the reason last; port rows do the reverse.
struct StartCase {
    const char* name;
    StartFailure failure;
    const char* text;
    const char* details; // "{cwd}" stands for the current directory
};

class StartFailureWords : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFailureWords, BoxTextStaysShortAndTheDetailsSayWhy)
{
    const StartCase& c = GetParam();
    std::string details = c.details;
    // The details show a relative name from the current directory, which depends on where the test
    // runs, so it is filled in here; rows without the mark stay as they are. 5 is the length of
    // the mark.
    if (const auto at = details.find("{cwd}"); at != std::string::npos)
        details.replace(at, 5, QDir::currentPath().toStdString());
    const MessageText message = StartFailureMessage(c.failure);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.details, details);
    EXPECT_EQ(StartFailureNotice(c.failure), details) << "the status bar says what the details say";
}

using Kind = StartFailure::Kind;
// The system's own words are used only where there are no better ones: Busy gives "another program
// is using it" in place of "Device or resource busy", while Other passes "Input/output error" on.
// With no file name given, the details say so and drop the system's reason.
INSTANTIATE_TEST_SUITE_P(Kinds, StartFailureWords, ::testing::Values(
    StartCase{"noFileName", {Kind::File, "", {}, "No such file or directory"},
              "Can't create file : ", "Can't create file : (no output file name given)"},
    StartCase{"relativeName", {Kind::File, "none/run.txt", {}, "No such file or directory"},
              "Can't create file : none/run.txt", "Can't create file : {cwd}/none/run.txt: No such file or directory"},
    StartCase{"absoluteName", {Kind::File, "/proc/run.txt", {}, "Permission denied"},
              "Can't create file : /proc/run.txt", "Can't create file : /proc/run.txt: Permission denied"},
    StartCase{"portBusy", {Kind::Port, "COM2 (/dev/ttyS1)", {OpenOutcome::Busy, "Device or resource busy"}, {}},
              "Can't open serial port", "Can't open serial port COM2 (/dev/ttyS1): another program is using it"},
    StartCase{"portOther", {Kind::Port, "COM4 (/dev/ttyS3)", {OpenOutcome::Other, "Input/output error"}, {}},
              "Can't open serial port", "Can't open serial port COM4 (/dev/ttyS3): Input/output error"},
    StartCase{"clockBehind", {Kind::Continue, "/data/run.txt", {}, "the wall clock (...) is behind the log's last line (...)"},
              "Can't continue the run in /data/run.txt",
              "Can't continue the run in /data/run.txt: the wall clock (...) is behind the log's last line (...)"}),
    vesk::test::RowName());

// The wait a silent instrument costs, from the link's own read limits.
TEST(WaitingNotice, NamesThePortAndTheLongestWait)
{
    const RunPort port{"COM1", "/dev/ttyS0", "/dev/ttyS0", {}};
    EXPECT_EQ(WaitingNotice(port), "Waiting for the instrument on COM1 (/dev/ttyS0): up to 20 s per sample");
}

// The words of a run read its account alone: each row is an account as a
// run could leave it, built here without one.
RunAccount CleanRun()
{
    RunAccount a;
    // A fixed offset keeps the expected texts the same in any time zone of the machine. The 400 ms
    // must not show: the words say 13:05:01.
    a.started = QDateTime(QDate(2026, 12, 15), QTime(13, 5, 1, 400), QTimeZone(3600));
    a.port = {"COM2", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
    a.samplesTaken = 600;
    a.lines.path = "/data/run.txt";
    a.lines.written = 600;
    return a;
}

// One row: an account and its two texts. The end notice has no text of its own, since the test
// puts it together from the line count and the trouble.
struct EndCase {
    const char* name;
    RunAccount account;
    const char* trouble;
    const char* summary;
};

// Changes a fresh copy of the clean account, so a row states only what went wrong in it. The
// parameter is a plain function pointer: the lambdas passed in must not capture anything.
RunAccount With(void (*change)(RunAccount&))
{
    RunAccount a = CleanRun();
    change(a);
    return a;
}

class RunEndWords : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEndWords, TellWhatKeptTheLogShortAndCountUnwrittenLinesAsNotWritten)
{
    const EndCase& c = GetParam();
    EXPECT_EQ(RunTrouble(c.account), c.trouble);
    EXPECT_EQ(RunSummary(c.account), c.summary);
    // The separator comes only with a trouble; after a run without one the notice must end at the
    // log's path.
    const std::string trouble = *c.trouble ? std::string("; ") + c.trouble : std::string();
    EXPECT_EQ(RunEndNotice(c.account, RunEnd::TimeUp),
              "Run finished: " + std::to_string(c.account.lines.written) + " lines in /data/run.txt" + trouble);
    // rfind from position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest to the line above.
    EXPECT_EQ(RunEndNotice(c.account, RunEnd::Stopped).rfind("Run stopped: ", 0), 0u);
    // A run that has not ended has no end notice, whatever trouble its account holds.
    EXPECT_EQ(RunEndNotice(c.account, RunEnd::None), "");
}

INSTANTIATE_TEST_SUITE_P(Accounts, RunEndWords, ::testing::Values(
    EndCase{"whole", CleanRun(), "", "600 samples written, 0 failed, 0 not written, log /data/run.txt"},
    // Held, dropped and saved elsewhere: none of them is in the file.
    EndCase{"heldDroppedAndSaved", With([](RunAccount& a) {
                // 591 written and 2 + 3 + 4 = 9 not, which makes up the 600 samples. The 4 saved
                // lines count among the 9 because they are in another file, not in the log.
                a.lines.written = 591;
                a.lines.held = 2;
                a.lines.dropped = 3;
                a.lines.saved = 4;
                a.lines.savedTo = "/data/rest.txt";
                a.lines.reason = "No space left on device";
            }),
            "9 lines could not be written: No space left on device, 4 saved to /data/rest.txt",
            "591 samples written, 0 failed, 9 not written, log /data/run.txt; 9 lines could not be written: No "
            "space left on device, 4 saved to /data/rest.txt (every sample's line is on standard output above)"},
    // An outage under a second still counts as one; the open one is the
    // caller's to close before the end.
    EndCase{"outagesInWholeSeconds", With([](RunAccount& a) {
                // The third outage has no end and adds nothing to the 2 s, as the row after this
                // one shows by itself.
                a.samplesFailed = 3;
                a.outages = {{10.2, 12.0}, {20.0, 20.3}, {30.0, std::nullopt}};
            }),
            "disconnected for 2 s",
            "600 samples written, 3 failed, 0 not written, log /data/run.txt; disconnected for 2 s"},
    EndCase{"onlyAnOpenOutage", With([](RunAccount& a) { a.outages = {{30.0, std::nullopt}}; }), "",
            "600 samples written, 0 failed, 0 not written, log /data/run.txt"},
    EndCase{"failedSkippedAndNoRecord", With([](RunAccount& a) {
                // Two counts that look alike: the summary gives all 12 failed samples, the trouble
                // only the 10 without a usable reply. The parts of the trouble keep a fixed order:
                // samples, skipped ones, then the record.
                a.samplesFailed = 12;
                a.samplesWithoutReply = 10;
                a.samplesSkipped = 1;
                a.recordPath = "/data/run.txt.json";
                a.recordTrouble = "Permission denied";
            }),
            "10 samples failed: no usable reply from the instrument; 1 sample skipped while waiting for the "
            "instrument; Run record /data/run.txt.json not written: Permission denied",
            "600 samples written, 12 failed, 0 not written, log /data/run.txt; 10 samples failed: no usable reply "
            "from the instrument; 1 sample skipped while waiting for the instrument; Run record "
            "/data/run.txt.json not written: Permission denied"}),
    vesk::test::RowName());

// The first three numbers go straight into the RunState fields of the same names; the two flags
// add held lines and a failed Start.
struct NowCase {
    const char* name;
    int running;
    int disconnected;
    int lastSampleFailed;
    bool held;         // two lines held
    bool startFailed;  // the last Start failed on its port
    const char* notice;
};

class RunNoticeNow : public ::testing::TestWithParam<NowCase> {};

TEST_P(RunNoticeNow, SaysWhatStandsInTheWayNow)
{
    const NowCase& c = GetParam();
    RunState state;
    state.running = c.running;
    state.disconnected = c.disconnected;
    state.lastSampleFailed = c.lastSampleFailed;
    RunAccount account = CleanRun();
    // The clean account has nothing held, so rows without the flag must not mention the log.
    if (c.held) {
        account.lines.held = 2;
        account.lines.reason = "No such file or directory";
    }
    // Stays empty unless the row asks for it: no value means that no Start has failed.
    std::optional<StartFailure> failed;
    if (c.startFailed)
        failed = StartFailure{StartFailure::Kind::Port, "COM3 (/dev/ttyS2)", {OpenOutcome::NotFound, ""}, {}};
    EXPECT_EQ(RunNotice(state, account, failed), c.notice);
}

// In "down" the last sample failed as well, but only the disconnection is told, since it explains
// the failure. Held lines come second, after a semicolon. Once the run is over, neither a failed
// sample nor held lines are news, so afterTheRun is empty; a failed Start is told although nothing
// runs.
INSTANTIATE_TEST_SUITE_P(States, RunNoticeNow, ::testing::Values(
    NowCase{"allWell", 1, 0, 0, false, false, ""},
    NowCase{"down", 1, 1, 1, false, false,
            "Instrument disconnected from COM2 (/dev/ttyUSB0); trying again at every sample"},
    NowCase{"noReplyAndHeld", 1, 0, 1, true, false,
            "No usable reply from the instrument on COM2 (/dev/ttyUSB0); 2 log lines held for /data/run.txt: No "
            "such file or directory"},
    NowCase{"afterTheRun", 0, 0, 1, true, false, ""},
    NowCase{"failedStart", 0, 0, 0, false, true, "Can't open serial port COM3 (/dev/ttyS2): no such device"}),
    vesk::test::RowName());

TEST(RunProgressWords, CountTimeLeftAndTheLogByItsFullPath)
{
    RunState state;
    state.measurementTime = 1000;
    // 1000 - 10 = 990 s left, which is 16 min 30 s.
    state.tickCount = 10;
    RunAccount account = CleanRun();
    // One sample checks the singular.
    account.samplesTaken = 1;
    const RunProgress progress = ProgressOf(state, account);
    EXPECT_EQ(progress.samples, "1 sample");
    EXPECT_EQ(progress.path, "/data/run.txt");
    EXPECT_EQ(progress.timeLeft, "0:16:30 left");
    // One tick past the end would make -1 s; the time left must stop at zero.
    state.tickCount = 1001; // the stopping tick
    EXPECT_EQ(ProgressOf(state, account).timeLeft, "0:00:00 left");

    EXPECT_EQ(StartNotice(state, account),
              "started 2026-12-15T13:05:01+01:00 on COM2 (/dev/ttyUSB0), every 1 s for 1000 s, log /data/run.txt");
    EXPECT_EQ(RunTimes(account), "Started 2026-12-15T13:05:01+01:00");
    // 1000 s are 16 min 40 s, so 13:05:01 becomes 13:21:41. Until an end is set, RunTimes names
    // the start alone.
    account.ended = account.started.addSecs(1000);
    EXPECT_EQ(RunTimes(account), "Started 2026-12-15T13:05:01+01:00, ended 2026-12-15T13:21:41+01:00");
    EXPECT_EQ(RunTimes(RunAccount{}), "") << "before the first run";

    // kUntilStopped stands in the field of a length but is not one: no time left may be worked out
    // from it, however many ticks have passed. Three days of ticks make a slip show.
    state.measurementTime = kUntilStopped;
    state.tickCount = 3 * 86400;
    EXPECT_EQ(ProgressOf(state, account).timeLeft, "until stopped");
    EXPECT_EQ(StartNotice(state, account),
              "started 2026-12-15T13:05:01+01:00 on COM2 (/dev/ttyUSB0), every 1 s until stopped, log /data/run.txt");
}

} // namespace
