// The run's rules on a scripted line: what goes out when, what is logged
// and kept, and what the user is told.
#include "measurement/log/data_log.h"
#include "measurement/log/log_line.h"
#include "tests/support/row_name.h"
#include "tests/support/fakes.h"
#include "measurement/words/run_notices.h"
#include "measurement/words/run_progress.h"
#include "tests/support/temp_dir.h"
#include "tests/measurement/fake_log_storage.h"

#include <QDir>
#include <QFile>

using namespace vesk;
using namespace vesk::test;

class MeasurementRunTest : public TempDirTest, protected ScriptedLine {
protected:
    FakeWindow window;
    std::unique_ptr<MeasurementRun> measurement = std::make_unique<MeasurementRun>(
        run, *history, link, clock, MeasurementRun::Collaborators{window, window, window});
    std::string logPath = PathOf("log.txt");

    void Answer(int interval, int time, int portIndex = 0)
    {
        window.answer = SetupSettings{portIndex, interval, time, logPath, 1.25};
    }
    FakeTicker ticker{clock};

    // Ticks the timer n times, as it falls due.
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            ticker.Next();
            measurement->OnTimer(1);
        }
    }
};

struct ScheduleCase { const char* name; int interval; int time; std::vector<int> sampleTicks; };

class Schedule : public MeasurementRunTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedule, SamplesOnMultiplesAndStopsAfterTheTime)
{
    const auto& c = GetParam();
    Answer(c.interval, c.time);
    measurement->OnMeasurementStart();
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(device.written, "*RST\r:OUTP ON\r");

    std::string expected = device.written;
    for (int tick = 1; tick <= c.time; ++tick) {
        Tick(1);
        if (std::find(c.sampleTicks.begin(), c.sampleTicks.end(), tick) != c.sampleTicks.end())
            expected += kSampleCommands;
        ASSERT_EQ(device.written, expected) << "after tick " << tick;
    }
    const int repaints = window.repaints;
    Tick(1);
    EXPECT_EQ(device.written, expected + ":OUTP OFF\r");
    EXPECT_EQ(run.running, 0);
    EXPECT_FALSE(device.isOpen);
    EXPECT_EQ(window.repaints, repaints) << "the stopping tick asks for no repaint";

    const std::string log = ReadWholeFile(logPath);
    EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')), c.sampleTicks.size());
    EXPECT_EQ(run.sampleCount, static_cast<int>(c.sampleTicks.size()));
}

INSTANTIATE_TEST_SUITE_P(Runs, Schedule, ::testing::Values(
    ScheduleCase{"everyThird", 3, 10, {3, 6, 9}},
    ScheduleCase{"everySecond", 1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    ScheduleCase{"intervalLongerThanRun", 1000, 10, {}}),
    vesk::test::RowName());

// A silent instrument holds each sample's read for 20.2 s, and the timer
// delivers one tick for all those that fell due meanwhile. The count catches
// up with the seconds since Start, so the run ends on time; the samples due
// in the seconds jumped over are not taken.
struct HeldCase {
    const char* name;
    int interval;
    int time;
    std::vector<int> sampleTicks; // ticks whose sample was tried
    std::uint64_t skipped;        // due samples jumped over
    int endsBySecond;             // the run is over this long after Start [s]
};

class HeldTicks : public MeasurementRunTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTicks, MeasurementTimeIsTime)
{
    const HeldCase& c = GetParam();
    device.replies = {""};
    Answer(c.interval, c.time);
    measurement->OnMeasurementStart();
    std::vector<int> sampled;
    while (run.running) {
        const std::size_t before = device.written.size();
        Tick(1);
        if (device.written.size() - before >= kSampleCommands.size())
            sampled.push_back(run.tickCount);
    }
    EXPECT_EQ(sampled, c.sampleTicks);
    EXPECT_EQ(measurement->Account().samplesSkipped, c.skipped);
    EXPECT_EQ(measurement->Account().samplesFailed, c.sampleTicks.size());
    EXPECT_LE(clock.now / 1000.0 - run.startTime, c.endsBySecond);
}

INSTANTIATE_TEST_SUITE_P(Silent, HeldTicks, ::testing::Values(
    // Tick 1 holds to 21.2 s: tick 21 ends the run of 10 s.
    HeldCase{"tenSecondsEverySecond", 1, 10, {1}, 9, 22},
    // 5 holds to 25.2: the count jumps to 25, a sample at once; 45 to 65 s.
    HeldCase{"minuteEveryFiveSeconds", 5, 60, {5, 25, 45}, 9, 66},
    HeldCase{"dueOnlyAfterTheEnd", 20, 10, {}, 0, 11}),
    RowName());

TEST_F(MeasurementRunTest, SampleIsScaledStampedAfterTheReadLoggedAndKept)
{
    Answer(1, 10);
    measurement->OnMeasurementStart();
    const double start = run.startTime;
    Tick(1);
    EXPECT_DOUBLE_EQ(run.reading[0], 1500);
    EXPECT_DOUBLE_EQ(run.reading[1], 0.001);
    EXPECT_DOUBLE_EQ(run.reading[2], 1500);
    EXPECT_DOUBLE_EQ(run.reading[3], 40);
    // The stamp comes after the 100 ms wait and the 200 ms of silence that ends the reply.
    EXPECT_DOUBLE_EQ(run.elapsedTime, clock.now / 1000.0 - start);
    EXPECT_NEAR(run.elapsedTime, 1.3, 1e-9); // tick 1 s + wait 0.1 s + silence 0.2 s
    EXPECT_EQ(measurement->m_strReply, "+1.500000E+00,+1.000000E-03,+1.500000E+03,+4.0E+01,+0.0E+00");
    EXPECT_EQ(history->time[0], run.elapsedTime);
    EXPECT_EQ(history->channel[0][0], 1500);
    EXPECT_EQ(ReadWholeFile(logPath), FormatLogLine(run.elapsedTime, 1500));
    EXPECT_DOUBLE_EQ(measurement->m_dOutputVoltage, 1.25);
}

TEST_F(MeasurementRunTest, ShortReplyKeepsTheFieldsItDidNotReach)
{
    device.replies = {"+1.0E+00,+2.0E+00,+3.0E+00,+4.0E+00\r", "+5.0E+00;+6.0E+00\r"};
    Answer(1, 10);
    measurement->OnMeasurementStart();
    Tick(2);
    EXPECT_DOUBLE_EQ(run.reading[0], 5000);
    EXPECT_DOUBLE_EQ(run.reading[1], 2);
    EXPECT_EQ(run.sampleCount, 2);
}

TEST_F(MeasurementRunTest, ReplyWithoutAnyValueIsAFailedSampleNotALoggedOne)
{
    device.replies = {"+1.0E+00\r", "?!xyz#\r", "", "+2.0E+00\r"};
    Answer(1, 100);
    measurement->OnMeasurementStart();
    Tick(1);
    const double goodTime = run.elapsedTime;
    Tick(1); // garbage
    EXPECT_EQ(run.lastSampleFailed, 1);
    EXPECT_EQ(run.sampleCount, 1);
    EXPECT_EQ(run.elapsedTime, goodTime) << "no old value under a new time";
    EXPECT_DOUBLE_EQ(run.reading[0], 1000) << "not scaled twice";
    const int repaints = window.repaints;
    Tick(1); // silence
    EXPECT_EQ(window.repaints, repaints + 1) << "the window must learn of the failure";
    Tick(1);
    EXPECT_EQ(run.lastSampleFailed, 0);
    EXPECT_EQ(run.sampleCount, 2);
    EXPECT_EQ(ReadWholeFile(logPath), FormatLogLine(goodTime, 1000) + FormatLogLine(run.elapsedTime, 2000));
}

TEST_F(MeasurementRunTest, StartWhileRunningDoesNothing)
{
    Answer(1, 10);
    measurement->OnMeasurementStart();
    const int repaints = window.repaints;
    measurement->OnMeasurementStart();
    EXPECT_EQ(window.presets.size(), 1u);
    EXPECT_EQ(window.repaints, repaints);
}

TEST_F(MeasurementRunTest, CancelChangesNothingButRepaints)
{
    window.answer.reset();
    EXPECT_EQ(measurement->StartMeasurement(), -1);
    measurement->OnMeasurementStart();
    EXPECT_EQ(window.repaints, 1);
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(run.measurementTime, 1000);
    EXPECT_EQ(device.opened, "");
}

TEST_F(MeasurementRunTest, UncreatableFileIsReportedAndTouchesNoPort)
{
    for (const std::string& name : {std::string(), PathOf("missing/log.txt")}) {
        SCOPED_TRACE(name.empty() ? "no file name" : name);
        window.answer = SetupSettings{2, 5, 50, name, -3};
        EXPECT_EQ(measurement->StartMeasurement(), 1);
        EXPECT_EQ(window.messages.back(), "Can't create file : " + name);
    }
    EXPECT_EQ(device.opened, "");
    EXPECT_EQ(run.running, 0);
    // The dialog's values stand all the same, and the port is pre-set next time.
    EXPECT_EQ(run.portNumber, 3);
    EXPECT_EQ(run.sampleInterval, 5);
    EXPECT_EQ(run.measurementTime, 50);
    EXPECT_DOUBLE_EQ(measurement->m_dOutputVoltage, -3);
    measurement->OnMeasurementStart();
    EXPECT_EQ(window.presets.back(), 2);
}

// A Start that fails changes no file: the output is checked without
// emptying it, and emptied only once the port is open.
struct StartOrderCase {
    const char* name;
    const char* file;            // the output, in the test's folder
    const char* before;          // its bytes before Start; nullptr: no such file
    OpenOutcome port;
    const char* message;         // shown, if any; "{path}" stands for the output
    const char* after;           // its bytes afterwards; nullptr: no such file
};

class StartOrder : public MeasurementRunTest, public ::testing::WithParamInterface<StartOrderCase> {};

TEST_P(StartOrder, FailureLeavesTheFilesAsTheyWere)
{
    const StartOrderCase& c = GetParam();
    logPath = PathOf(c.file);
    const QString path = QString::fromStdString(logPath);
    if (c.before) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(c.before);
    }
    device.openFails = c.port;
    Answer(1, 10, 2);
    const int started = measurement->StartMeasurement();

    std::string message = c.message;
    if (const auto at = message.find("{path}"); at != std::string::npos)
        message.replace(at, 6, logPath);
    EXPECT_EQ(started, message.empty() ? 0 : 1);
    EXPECT_EQ(window.messages, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    EXPECT_EQ(QFile::exists(path), c.after != nullptr);
    if (c.after) {
        EXPECT_EQ(ReadWholeFile(logPath), c.after);
    }
    EXPECT_EQ(run.running, started == 0 ? 1 : 0);
    EXPECT_EQ(device.isOpen, started == 0) << "the port is open only for a run";
    if (c.file == std::string("none/run.txt")) {
        EXPECT_EQ(device.opened, "") << "a file that cannot be written is found before the port is touched";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartOrder, ::testing::Values(
    StartOrderCase{"fileFails", "none/run.txt", nullptr, OpenOutcome::Opened, "Can't create file : {path}", nullptr},
    StartOrderCase{"portFailsOnANewName", "run.txt", nullptr, OpenOutcome::NotFound, "Can't open serial port", nullptr},
    StartOrderCase{"portFailsOnAnExistingLog", "run.txt", "yesterday\r\n", OpenOutcome::Busy,
                   "Can't open serial port", "yesterday\r\n"},
    StartOrderCase{"portFailsOnAnEmptyFile", "run.txt", "", OpenOutcome::Busy, "Can't open serial port", ""},
    StartOrderCase{"bothFineEmptiesTheLog", "run.txt", "yesterday\r\n", OpenOutcome::Opened, "", ""},
    StartOrderCase{"bothFineOnANewName", "run.txt", nullptr, OpenOutcome::Opened, "", ""}),
    RowName());

TEST_F(MeasurementRunTest, FailedStartSendsNothing)
{
    device.openFails = OpenOutcome::Busy;
    Answer(1, 10, 3);
    EXPECT_EQ(measurement->StartMeasurement(), 1);
    Tick(3);
    EXPECT_EQ(device.written, "");
}

// One writer per log: the lock is asked for before any file or the port is
// touched, and a refusal names the process that writes the log.
TEST_F(MeasurementRunTest, StartOnALogAnotherProcessWritesTouchesNothing)
{
    FakeLogStorage disk;
    disk.files[logPath] = "yesterday\r\n";
    disk.lockHolder = "process 4242 (vesk)";
    measurement = std::make_unique<MeasurementRun>(run, *history, link, clock,
                                                   MeasurementRun::Collaborators{window, window, window}, &disk, &disk);
    Answer(1, 10);
    EXPECT_EQ(measurement->StartMeasurement(), 1);
    ASSERT_TRUE(measurement->FailedStart());
    EXPECT_EQ(measurement->FailedStart()->reason, logPath + " is being written by process 4242 (vesk)");
    EXPECT_EQ(disk.calls, std::vector<std::string>{});
    EXPECT_EQ(disk.files[logPath], "yesterday\r\n");
    EXPECT_EQ(device.opened, "");

    disk.lockHolder.clear(); // that process has ended
    EXPECT_EQ(measurement->StartMeasurement(), 0);
    EXPECT_EQ(disk.lockedPath, logPath);
    measurement->OnMeasurementStop();
    EXPECT_EQ(disk.lockedPath, "") << "the lock goes with the run";
}

TEST_F(MeasurementRunTest, NewStartResetsCountersButKeepsTheLastSampleOnShow)
{
    Answer(1, 150);
    measurement->OnMeasurementStart();
    Tick(120);
    measurement->OnMeasurementStop();
    EXPECT_EQ(device.written.substr(device.written.size() - 10), ":OUTP OFF\r");
    EXPECT_EQ(run.sampleCount, 100);
    const double lastTime = run.elapsedTime;
    measurement->OnMeasurementStart();
    EXPECT_EQ(run.sampleCount, 0);
    EXPECT_EQ(run.tickCount, 0);
    EXPECT_EQ(run.elapsedTime, lastTime);
    EXPECT_DOUBLE_EQ(run.reading[0], 1500);
}

TEST_F(MeasurementRunTest, TicksOutsideARunAreNotCounted)
{
    Tick(5);
    EXPECT_EQ(run.tickCount, 0);
    Answer(3, 10);
    measurement->OnMeasurementStart();
    Tick(2);
    EXPECT_EQ(run.sampleCount, 0);
    Tick(1);
    EXPECT_EQ(run.sampleCount, 1);
}

TEST_F(MeasurementRunTest, DeletedLogIsCreatedAgainByTheNextSample)
{
    Answer(1, 10);
    measurement->OnMeasurementStart();
    Tick(2);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(logPath)));
    Tick(1);
    EXPECT_EQ(ReadWholeFile(logPath), FormatLogLine(run.elapsedTime, 1500));
}

TEST_F(MeasurementRunTest, ClosingDuringARunSwitchesTheOutputOff)
{
    Answer(1, 10);
    measurement->OnMeasurementStart();
    Tick(1);
    measurement.reset();
    EXPECT_EQ(device.written.substr(device.written.size() - 10), ":OUTP OFF\r");
    EXPECT_FALSE(device.isOpen);
    EXPECT_EQ(run.running, 0);
}

// An unplugged adapter: the line is closed at the hang-up, each later sample
// tries once to open it again, and the run goes on without a second reset.
TEST_F(MeasurementRunTest, UnpluggedLineComesBackWithoutResetAndTheLogShowsTheGap)
{
    Answer(1, 20);
    measurement->OnMeasurementStart();
    Tick(2);
    device.Unplug();
    Tick(1);
    EXPECT_EQ(run.disconnected, 1);
    EXPECT_FALSE(device.isOpen) << "a dead line is closed";
    const std::string wireBeforeReturn = device.written;
    Tick(2);
    EXPECT_EQ(device.written, wireBeforeReturn) << "nothing is sent into a closed line";
    EXPECT_EQ(run.sampleCount, 2);

    device.openFails = OpenOutcome::Opened;
    Tick(2);
    EXPECT_EQ(run.disconnected, 0);
    EXPECT_EQ(device.written, wireBeforeReturn + kSampleCommands + kSampleCommands);
    ASSERT_EQ(run.sampleCount, 4);
    std::string expected;
    for (int i = 0; i < 4; ++i)
        expected += FormatLogLine(history->time[i], 1500);
    EXPECT_EQ(ReadWholeFile(logPath), expected);
    EXPECT_GT(history->time[2] - history->time[1], 3.0) << "the gap stays in the times";

    measurement->OnMeasurementStop();
    ASSERT_EQ(measurement->Account().outages.size(), 1u);
    EXPECT_EQ(RunEndNotice(measurement->Account(), RunEnd::Stopped),
              "Run stopped: 4 lines in " + logPath + "; disconnected for 3 s") << "the end keeps the reason";
}

TEST_F(MeasurementRunTest, RunEndsCleanlyWhileDisconnected)
{
    for (const bool byStop : {true, false}) {
        SCOPED_TRACE(byStop ? "ended by Stop" : "ended by its time running out");
        Answer(1, 3);
        measurement->OnMeasurementStart();
        Tick(1);
        device.Unplug();
        Tick(1);
        ASSERT_EQ(run.disconnected, 1);
        if (byStop)
            measurement->OnMeasurementStop();
        else
            Tick(2);
        EXPECT_EQ(run.running, 0);
        EXPECT_EQ(run.portHandle, nullptr);
        EXPECT_EQ(run.disconnected, 0);
        device.hungUp = false;
        device.openFails = OpenOutcome::Opened;
    }
}

// Input that is waiting when a sample starts answers an earlier query: the
// tail of an over-long reply, or a reply that came after its read ended.
TEST_F(MeasurementRunTest, EachSampleLogsTheReplyToItsOwnQuery)
{
    const std::string longReply = "+1.5E+00," + std::string(91, ' ') + "+7.0E+00,+7.0E+00\r";
    ASSERT_GT(longReply.size(), 100u);
    device.replies = {longReply, "+1.6E+00\r", "+1.7E+00\r"};
    Answer(1, 10);
    measurement->OnMeasurementStart();
    Tick(2);
    device.input.insert(device.input.end(), {'+', '9', ',', '\r'}); // late, unasked
    Tick(1);
    ASSERT_EQ(run.sampleCount, 3);
    EXPECT_EQ(history->channel[0][0], 1500);
    EXPECT_EQ(history->channel[0][1], 1600) << "not the tail of the long reply";
    EXPECT_EQ(history->channel[0][2], 1700) << "not the late reply";
}

// A log given by a relative name is named by its full path in the notices,
// the progress, the end notice and the record, and stays where it was
// started when the current folder changes afterwards.
TEST_F(MeasurementRunTest, ARelativeLogNameIsNamedOneWayByItsFullPath)
{
    const QString share = QString::fromStdString(PathOf("share"));
    ASSERT_TRUE(QDir().mkpath(share));
    const std::string full = PathOf("share/log.txt");
    logPath = "share/log.txt";
    Answer(1, 10);
    {
        const CurrentFolder here(PathOf(""));
        measurement->OnMeasurementStart();
    }
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(measurement->m_strOutputFile, "share/log.txt") << "the setting stays as given";
    Tick(1);
    ASSERT_TRUE(QDir(share).removeRecursively());
    Tick(1);
    const RunAccount account = measurement->Account();
    EXPECT_EQ(ProgressOf(run, account).path, full);
    EXPECT_EQ(RunNotice(run, account, measurement->FailedStart()),
              "1 log line held for " + full + ": No such file or directory; Run record " + full +
                  ".json not written: No such file or directory");

    ASSERT_TRUE(QDir().mkpath(share));
    Tick(1);
    measurement->OnMeasurementStop();
    EXPECT_EQ(RunEndNotice(measurement->Account(), RunEnd::Stopped), "Run stopped: 3 lines in " + full);
    EXPECT_EQ(ReadWholeFile(full), FormatLogLine(history->time[1], 1500) + FormatLogLine(history->time[2], 1500));
    EXPECT_NE(ReadWholeFile(full + ".json").find("\"log\": \"" + full + "\""), std::string::npos);
}

// The log's directory goes away mid-run and comes back: the lines of the gap
// are held, named in the run's notice, and arrive in order.
TEST_F(MeasurementRunTest, LinesTheDiskRefusesAreHeldAndFollowInOrder)
{
    QDir dir(QString::fromStdString(PathOf("")));
    ASSERT_TRUE(dir.mkdir("share"));
    logPath = PathOf("share/log.txt");
    Answer(1, 10);
    measurement->OnMeasurementStart();
    Tick(1);
    ASSERT_TRUE(QDir(QString::fromStdString(PathOf("share"))).removeRecursively());
    Tick(2);
    EXPECT_EQ(run.sampleCount, 3) << "held samples still reach the window";
    // The run record beside the log went with the folder too.
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()), "2 log lines held for " + logPath + ": No such file or directory; Run record " +
                                           logPath + ".json not written: No such file or directory");

    ASSERT_TRUE(dir.mkdir("share"));
    Tick(1);
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()),
              logPath + " is a new file; its lock was taken again");
    std::string expected;
    for (int i = 1; i < 4; ++i)
        expected += FormatLogLine(history->time[i], 1500);
    EXPECT_EQ(ReadWholeFile(logPath), expected) << "the first line went with the directory";

    ASSERT_TRUE(QDir(QString::fromStdString(PathOf("share"))).removeRecursively());
    Tick(1);
    measurement->OnMeasurementStop();
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()), "") << "the end notice tells";
    EXPECT_EQ(RunEndNotice(measurement->Account(), RunEnd::Stopped),
              "Run stopped: 4 lines in " + logPath + "; 1 line could not be written: No such file or directory; Run record " +
                  logPath + ".json not written: No such file or directory");
}
