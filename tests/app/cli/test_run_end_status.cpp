// The exit status of a run that started, chosen from its account: the
// statuses of lost lines and of no sample at all win over missing data.
#include "app/headless/run_end_status.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

struct EndStatusCase {
    const char* name;
    std::uint64_t taken, failed, skipped, held, dropped;
    bool outage;
    ExitStatus status;
    bool interrupted = false; // the process died or was stopped, and the run was continued
};

void PrintTo(const EndStatusCase& c, std::ostream* os) { *os << c.name; }

class EndStatusOfAccount : public ::testing::TestWithParam<EndStatusCase> {};

TEST_P(EndStatusOfAccount, FollowsThePrecedence)
{
    const EndStatusCase& c = GetParam();
    RunAccount account;
    account.samplesTaken = c.taken;
    account.samplesFailed = c.failed;
    account.samplesSkipped = c.skipped;
    account.lines.held = c.held;
    account.lines.dropped = c.dropped;
    if (c.outage)
        account.outages.push_back({12.0, 14.0});
    if (c.interrupted)
        account.interruptions.push_back({30.0, 95.0, RunEndReason::Running});
    EXPECT_EQ(RunEndStatus(account), c.status);
    EXPECT_EQ(EndStatusWords(c.status).empty(), c.status != ExitStatus::Degraded);
}

INSTANTIATE_TEST_SUITE_P(Rows, EndStatusOfAccount, ::testing::Values(
    //                    taken failed skipped held dropped outage
    EndStatusCase{"whole", 600, 0, 0, 0, 0, false, ExitStatus::Whole},
    EndStatusCase{"failedSample", 599, 1, 0, 0, 0, false, ExitStatus::Degraded},
    EndStatusCase{"skippedSample", 599, 0, 1, 0, 0, false, ExitStatus::Degraded},
    EndStatusCase{"lineWasDown", 590, 10, 0, 0, 0, true, ExitStatus::Degraded},
    EndStatusCase{"downWithoutAFailedSample", 600, 0, 0, 0, 0, true, ExitStatus::Degraded},
    EndStatusCase{"interruptedAndContinued", 540, 0, 0, 0, 0, false, ExitStatus::Degraded, true},
    EndStatusCase{"heldLinesWinOverFailures", 590, 10, 3, 5, 0, true, ExitStatus::LinesNotWritten},
    EndStatusCase{"droppedLinesWinOverNoSample", 0, 0, 0, 0, 2, false, ExitStatus::LinesNotWritten},
    EndStatusCase{"noSampleWinsOverFailures", 0, 10, 2, 0, 0, true, ExitStatus::NoSample},
    EndStatusCase{"noSampleFellDue", 0, 0, 0, 0, 0, false, ExitStatus::NoSample}),
    vesk::test::RowName());

} // namespace
} // namespace vesk
