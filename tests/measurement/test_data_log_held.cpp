// The data log on a disk that fills up, loses its directory or fails to
// close: the file holds only whole lines, and the lines that could not be
// written arrive later, in time order.
#include "measurement/log/data_log.h"
#include "measurement/log/log_line.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/words/run_notices.h"
#include "tests/support/row_name.h"
#include "tests/measurement/fake_log_storage.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::FakeLogStorage;

namespace {
const std::string kPath = "/data/run.txt";
constexpr std::size_t kLine = 17; // bytes of each of lines 1 to 9: "1.00\ts\t1501\tOhm\r\n"

// Line n is sample n: n seconds, 1500 + n ohms, so each line tells its place.
std::string LineNo(int n)
{
    return FormatLogLine(n, 1500 + n);
}

std::string Lines(int first, int last)
{
    std::string text;
    for (int n = first; n <= last; ++n)
        text += LineNo(n);
    return text;
}

class HeldLog : public ::testing::Test {
protected:
    FakeLogStorage disk;
    DataLog log{disk};

    HeldLog() { log.Attach(kPath); }
    std::string& File() { return disk.files[kPath]; }
    bool Append(int n) { return log.AppendLogLine(n, 1500 + n); }
    bool Create()
    {
        std::string error;
        return log.Create(kPath, &error);
    }

    // Each write carried exactly one whole line.
    void ExpectOneLinePerWrite(int last) const
    {
        for (const std::string& data : disk.writes) {
            bool whole = false;
            for (int n = 1; n <= last && !whole; ++n)
                whole = data == LineNo(n);
            EXPECT_TRUE(whole) << "write of \"" << data << "\"";
        }
    }
};

struct FaultCase {
    const char* name;
    std::size_t spaceLeft;  // bytes
    bool closeFails;
    int truncateFailures;
    std::size_t held;       // of lines 1 to 6
    const char* reason;
};

class DiskFault : public HeldLog, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DiskFault, FileKeepsWholeLinesAndHeldOnesFollowInOrder)
{
    const FaultCase& c = GetParam();
    disk.spaceLeft = c.spaceLeft;
    disk.closeFails = c.closeFails;
    disk.truncateFailures = c.truncateFailures;
    const int written = 6 - static_cast<int>(c.held);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Append(n), n <= written) << "line " << n;
    EXPECT_EQ(File(), Lines(1, written));
    EXPECT_EQ(log.HeldCount(), c.held);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), std::to_string(c.held) + " log lines held for /data/run.txt: " + c.reason);

    // Room for two lines and a few bytes: the two oldest held lines go
    // out, the rest stays held behind the new one.
    disk.Recover();
    disk.spaceLeft = 2 * kLine + 3;
    EXPECT_FALSE(Append(7));
    EXPECT_EQ(File(), Lines(1, written + 2));
    EXPECT_EQ(log.HeldCount(), c.held - 1);

    disk.Recover();
    EXPECT_TRUE(Append(8));
    EXPECT_EQ(File(), Lines(1, 8));
    EXPECT_EQ(log.HeldCount(), 0u);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "");
    EXPECT_EQ(log.WrittenCount(), 8u);
    EXPECT_FALSE(disk.isOpen);
    ExpectOneLinePerWrite(8);
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFault, ::testing::Values(
    FaultCase{"diskFullMidLine", 2 * kLine + 5, false, 0, 4, "No space left on device"},
    FaultCase{"diskFullAtLineEnd", 2 * kLine, false, 0, 4, "No space left on device"},
    FaultCase{"diskFullFromStart", 0, false, 0, 6, "No space left on device"},
    FaultCase{"cutBackFailsOnce", 2 * kLine + 5, false, 1, 4, "No space left on device"},
    FaultCase{"closeFails", SIZE_MAX, true, 0, 6, "Input/output error"}),
    vesk::test::RowName());

// A line counts as written once it is on the disk: written, flushed, closed,
// in that order. A failure at any step leaves the file as it was and the
// line held.
struct StepCase {
    const char* name;
    const char* failing;            // the storage call that fails; "" for none
    std::vector<std::string> calls; // what one append asks of the storage
};

class FailingStep : public HeldLog, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStep, LineCountsOnlyOnceOnTheDisk)
{
    const StepCase& c = GetParam();
    File() = LineNo(1);
    disk.failing = c.failing;
    const bool fails = *c.failing != '\0';
    EXPECT_EQ(Append(2), !fails);
    EXPECT_EQ(disk.calls, c.calls);
    EXPECT_EQ(File(), fails ? LineNo(1) : Lines(1, 2));
    EXPECT_EQ(log.HeldCount(), fails ? 1u : 0u);
    EXPECT_EQ(log.WrittenCount(), fails ? 0u : 1u);
    EXPECT_EQ(log.HeldReason(), fails ? "Input/output error" : "");
    EXPECT_FALSE(disk.isOpen);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingStep, ::testing::Values(
    StepCase{"none", "", {"Open", "Size", "Size", "Write", "Sync", "Close"}},
    StepCase{"open", "Open", {"Open"}},
    StepCase{"size", "Size", {"Open", "Size", "Close"}},
    StepCase{"write", "Write", {"Open", "Size", "Size", "Write", "Truncate", "Close"}},
    StepCase{"flush", "Sync", {"Open", "Size", "Size", "Write", "Sync", "Truncate", "Close"}},
    // The close may have lost what the flush had: cut on the next opening.
    StepCase{"close", "Close", {"Open", "Size", "Size", "Write", "Sync", "Close", "Open", "Size", "Truncate", "Close"}}),
    vesk::test::RowName());

// Start empties a regular file only after the port opened, and puts the
// empty file and its folder on the disk; a stream is opened once and kept.
TEST_F(HeldLog, StartStepsOnAFileAndOnAStream)
{
    std::string error;
    File() = LineNo(1);
    ASSERT_TRUE(log.Open(kPath, &error)) << error;
    EXPECT_EQ(File(), LineNo(1)) << "Open checks, it does not empty";
    ASSERT_TRUE(log.Empty(&error)) << error;
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"Open", "Close", "Open", "Truncate", "Sync", "Close", "SyncFolder"}));
    EXPECT_EQ(File(), "");

    disk.calls.clear();
    disk.kind = FileKind::Stream;
    ASSERT_TRUE(log.Open(kPath, &error)) << error;
    ASSERT_TRUE(log.Empty(&error)) << error;
    EXPECT_TRUE(Append(1));
    EXPECT_TRUE(Append(2));
    log.Finish();
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"Open", "Write", "Write", "Close"}))
        << "never sized, emptied, cut or flushed; open for the whole run";
    EXPECT_EQ(File(), Lines(1, 2));

    disk.calls.clear();
    disk.kind = FileKind::Regular;
    disk.failing = "SyncFolder";
    ASSERT_TRUE(log.Open(kPath, &error)) << error;
    EXPECT_FALSE(log.Empty(&error));
    EXPECT_EQ(error, "Input/output error");
}

TEST_F(HeldLog, BeyondTheCapTheOldestAreDroppedAndCounted)
{
    disk.openError = "Permission denied";
    const int total = static_cast<int>(DataLog::kMaxHeld) + 3;
    for (int n = 1; n <= total; ++n)
        Append(n);
    EXPECT_EQ(log.HeldCount(), DataLog::kMaxHeld);
    EXPECT_EQ(log.DroppedCount(), 3u);
    EXPECT_EQ(log.UnwrittenCount(), DataLog::kMaxHeld + 3);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "100000 log lines held for /data/run.txt: Permission denied, 3 dropped");

    disk.Recover();
    EXPECT_TRUE(log.FlushHeld());
    // Compared whole but not printed: 2.4 MB.
    EXPECT_TRUE(File() == Lines(4, total)) << "starts with " << File().substr(0, 2 * kLine);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "3 log lines dropped from /data/run.txt");
    EXPECT_EQ(log.UnwrittenCount(), 3u);

    ASSERT_TRUE(Create()); // the next run starts with nothing held or dropped
    EXPECT_EQ(File(), "");
    EXPECT_EQ(log.DroppedCount(), 0u);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "");
}

TEST_F(HeldLog, CreateForgetsLinesHeldInAnEarlierRun)
{
    disk.openError = "No such file or directory";
    EXPECT_FALSE(Append(1));
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "1 log line held for /data/run.txt: No such file or directory");
    disk.Recover();
    File() = Lines(1, 3);
    ASSERT_TRUE(Create());
    EXPECT_EQ(log.HeldCount(), 0u);
    EXPECT_TRUE(Append(2));
    EXPECT_EQ(File(), LineNo(2));
}

// Held lines saved elsewhere replace that file whole, or leave it and keep
// the lines held.
TEST_F(HeldLog, SavedLinesReplaceTheOtherFileWholeOrNotAtAll)
{
    disk.openError = "No space left on device";
    EXPECT_FALSE(Append(1));
    EXPECT_FALSE(Append(2));
    disk.Recover();
    const std::string other = "/backup/rest.txt";
    disk.files[other] = "an older file\n";
    disk.failing = "Rename";
    std::string error;
    EXPECT_FALSE(log.SaveHeldTo(other, &error));
    EXPECT_EQ(error, "Input/output error");
    EXPECT_EQ(disk.files[other], "an older file\n");
    EXPECT_EQ(log.HeldCount(), 2u);

    disk.Recover();
    ASSERT_TRUE(log.SaveHeldTo(other, &error)) << error;
    EXPECT_EQ(disk.files[other], Lines(1, 2));
    for (const auto& [name, bytes] : disk.files)
        EXPECT_FALSE(name.ends_with(".tmp")) << name << " was left behind";
    EXPECT_EQ(log.HeldCount(), 0u);
    EXPECT_EQ(log.SavedCount(), 2u);
}

// A line cut off while the cut-back failed is taken out at the next append,
// but only from the file it was in: one that another program emptied
// meanwhile is neither cut nor padded to the old length.
TEST_F(HeldLog, CutOffLineIsTakenOutOnlyWhileTheFileStillHasIt)
{
    disk.spaceLeft = kLine + 5;
    disk.truncateFailures = 1;
    EXPECT_TRUE(Append(1));
    EXPECT_FALSE(Append(2));
    EXPECT_EQ(File(), LineNo(1) + LineNo(2).substr(0, 5));

    File().clear();
    disk.Recover();
    EXPECT_TRUE(Append(3));
    EXPECT_EQ(File(), Lines(2, 3));
}

} // namespace
