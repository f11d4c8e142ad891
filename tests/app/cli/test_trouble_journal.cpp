// The journal of a run without a window, driven second by second through a
// run's account with a fake clock: what a user reads in journalctl after an
// outage, a flaky instrument or a full disk.
#include "app/headless/trouble_journal.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Good is a sample taken, NoReply a failure on a line that is up, and Down a failure with an
// outage open.
enum class Sample { Good, NoReply, Down };

// A run at one sample a second, as far as its account goes.
struct FakeRun {
    FakeRun()
    {
        account.port = {"COM1", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
        account.started = QDateTime(QDate(2026, 12, 15), QTime(2, 0), QTimeZone(0));
        account.lines.path = "/data/run.txt";
    }

    // The clock moves first, then the account, then the journal is asked, so the journal sees each
    // sample at its own second. The first sample is therefore at 1.0, not 0. Lines from successive
    // calls pile up in said.
    void Take(Sample sample, int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            now += 1.0;
            Apply(sample);
            for (JournalLine& line : journal.Update(account, now))
                said.push_back(std::move(line));
        }
    }

    void Apply(Sample sample)
    {
        if (sample == Sample::Down) {
            // Only the first Down of a row opens an outage; later ones just add failed samples, so
            // the outage keeps its first instant.
            if (!account.DownSince())
                account.outages.push_back({now, std::nullopt});
            Fail(SampleFailure::LineDown);
            return;
        }
        // Any sample that is not Down closes the outage, even one without a reply, because the
        // line itself is up again. This comes before the sample is counted, so the new failure
        // falls outside the outage.
        if (account.DownSince())
            account.outages.back().to = now;
        if (sample == Sample::NoReply) {
            ++account.samplesWithoutReply;
            return Fail(SampleFailure::NoReply);
        }
        ++account.samplesTaken;
        account.failing = false;
        // A full disk doesn't fail the sample: it counts as taken either way, and only where its
        // line goes differs.
        ++(diskFull ? account.lines.held : account.lines.written);
    }

    void Fail(SampleFailure why)
    {
        ++account.samplesFailed;
        account.failing = true;
        account.lastFailure = why;
    }

    // Moves the held lines to the written ones but leaves the dropped count, which the closing
    // line still reports. Nothing is said until the next Take asks the journal.
    void DiskBack()
    {
        account.lines.written += account.lines.held;
        account.lines.held = 0;
        account.lines.reason.clear();
        diskFull = false;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const JournalLine& line : said)
            texts.push_back(line.text);
        return texts;
    }
    std::vector<Priority> Priorities() const
    {
        std::vector<Priority> priorities;
        for (const JournalLine& line : said)
            priorities.push_back(line.priority);
        return priorities;
    }

    RunAccount account;
    TroubleJournal journal;
    // Seconds since account.started, so 841 reads as 02:14 in the journal's texts.
    double now = 0.0;
    bool diskFull = false;
    std::vector<JournalLine> said;
};

using P = Priority;

TEST(TroubleJournal, OutageIsOneLineDownAndOneLineBack)
{
    FakeRun run;
    run.Take(Sample::Good, 10);
    // Down from 11 to 72 and back at 73, which gives 62 s and 62 samples. The second outage runs
    // from 103 to 107 and ends at 108, after 5 s.
    run.Take(Sample::Down, 62);
    run.Take(Sample::Good, 30);
    run.Take(Sample::Down, 5);
    run.Take(Sample::Good);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
        "Instrument disconnected from COM1 (/dev/ttyUSB0); trying again at every sample",
        "Instrument on COM1 (/dev/ttyUSB0) is back after 0:01:02 (62 samples missed)",
        "Instrument disconnected from COM1 (/dev/ttyUSB0); trying again at every sample",
        "Instrument on COM1 (/dev/ttyUSB0) is back after 0:00:05 (5 samples missed)"}));
    EXPECT_EQ(run.Priorities(), (std::vector<P>{P::Warning, P::Notice, P::Warning, P::Notice}));
}

TEST(TroubleJournal, LongOutageIsRemindedOnceAnHourWithCounts)
{
    FakeRun run;
    run.Take(Sample::Good, 14 * 60);
    // One second short of three hours, so that no third reminder is due. The outage opens at 841;
    // reminders come at 4441 and 8041, each counting the sample of its own second, hence 3601 and
    // 7201. The line is back at 11640, one second before the next would come.
    run.Take(Sample::Down, 3 * 3600 - 1);
    run.Take(Sample::Good);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
        "Instrument disconnected from COM1 (/dev/ttyUSB0); trying again at every sample",
        "Instrument still disconnected from COM1 (/dev/ttyUSB0) since 02:14 (3601 samples missed)",
        "Instrument still disconnected from COM1 (/dev/ttyUSB0) since 02:14 (7201 samples missed)",
        "Instrument on COM1 (/dev/ttyUSB0) is back after 2:59:59 (10799 samples missed)"}));
    EXPECT_EQ(run.Priorities(), (std::vector<P>{P::Warning, P::Warning, P::Warning, P::Notice}));
}

// One sample in ten failing for 2 h is one trouble, reminded once an hour,
// and it ends after ten minutes without a failure.
TEST(TroubleJournal, FlakyInstrumentIsOneTroubleUntilCalm)
{
    FakeRun run;
    // Failures fall at 10, 20 and so on to 7200, which is 7190 s or 1:59:50 from first to last.
    // The reminder at 3610 counts 361 of them. The next, at 7210, already falls in the calm
    // stretch and counts all 720.
    for (int i = 0; i < 720; ++i) {
        run.Take(Sample::Good, 9);
        run.Take(Sample::NoReply);
    }
    // Ends at 7799, 599 s after the last failure; the one Good sample that follows completes the
    // ten minutes.
    run.Take(Sample::Good, 599);
    EXPECT_EQ(run.said.size(), 3u) << "not over before ten calm minutes";
    run.Take(Sample::Good);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
        "No usable reply from the instrument on COM1 (/dev/ttyUSB0)",
        "Samples still failing on COM1 (/dev/ttyUSB0) since 02:00 (361 samples failed)",
        "Samples still failing on COM1 (/dev/ttyUSB0) since 02:00 (720 samples failed)",
        "Instrument on COM1 (/dev/ttyUSB0) answering again: 720 samples failed over 1:59:50, none in the last 0:10:00"}));
    EXPECT_EQ(run.Priorities(), (std::vector<P>{P::Warning, P::Warning, P::Warning, P::Notice}));
}

// The sample whose read the hang-up cut off, and the failed samples of an
// outage, belong to the outage; a silent instrument after it is a trouble of
// its own, which the outage does not end.
TEST(TroubleJournal, FailuresOfAnOutageAreTheOutagesOwn)
{
    FakeRun run;
    run.Take(Sample::Good, 3);
    // Built by hand because Apply would record LineDown as the reason, not CutOff. The outage
    // opens at 4 and ends at 14 with the first NoReply, so the cut-off sample and nine Down ones
    // make the 10 missed.
    run.now += 1.0; // the cut-off read: failed, and the line found down at the same sample
    run.Fail(SampleFailure::CutOff);
    run.account.outages.push_back({run.now, std::nullopt});
    run.said = run.journal.Update(run.account, run.now);
    run.Take(Sample::Down, 9);
    run.Take(Sample::NoReply, 3);
    // The silent samples are at 14, 15 and 16, a span of 2 s. Ten minutes without a reply failure
    // pass during this outage, yet the trouble is reported over only at 717, after the line is
    // back: 701 s after 16, or 0:11:41.
    run.Take(Sample::Down, 700);
    run.Take(Sample::Good);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
        "Instrument disconnected from COM1 (/dev/ttyUSB0); trying again at every sample",
        "Instrument on COM1 (/dev/ttyUSB0) is back after 0:00:10 (10 samples missed)",
        "No usable reply from the instrument on COM1 (/dev/ttyUSB0)",
        "Instrument disconnected from COM1 (/dev/ttyUSB0); trying again at every sample",
        "Instrument on COM1 (/dev/ttyUSB0) is back after 0:11:40 (700 samples missed)",
        "Instrument on COM1 (/dev/ttyUSB0) answering again: 3 samples failed over 0:00:02, none in the last "
        "0:11:41"}));
}

TEST(TroubleJournal, HeldLinesStartAndAreWrittenBack)
{
    FakeRun run;
    run.Take(Sample::Good, 5);
    run.diskFull = true;
    // Apply only counts held lines, so the reason must be set here, before the next Take shows the
    // account to the journal.
    run.account.lines.reason = "No space left on device";
    run.Take(Sample::Good, 3601);
    // Set between the two reminders so that only the second mentions it. The held count is not
    // reduced: lines held from 6 to 7206 make 7201, and the write-back seen at 7207 gives 2:00:01.
    run.account.lines.dropped = 12;
    run.Take(Sample::Good, 3600);
    run.DiskBack();
    run.Take(Sample::Good);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
        "1 log line held for /data/run.txt: No space left on device",
        "Still 3601 log lines held for /data/run.txt: No space left on device (since 02:00)",
        "Still 7201 log lines held for /data/run.txt: No space left on device, 12 dropped (since 02:00)",
        "Held log lines written to /data/run.txt after 2:00:01; 12 lines dropped"}));
    EXPECT_EQ(run.Priorities(), (std::vector<P>{P::Warning, P::Warning, P::Warning, P::Notice}));
}

} // namespace
} // namespace vesk
