// The one read rule that takes the whole 20.1 s limit to show: a silent
// instrument. Labelled slow, so that a quick local run can leave it out
// (ctest -LE slow); CI runs it.
#include "tests/support/sim_fixture.h"

using namespace vesk;
using namespace vesk::test;

using LinkOnPty = SimLineTest;

TEST_F(LinkOnPty, SilentInstrumentGivesNothingAfterTheTotalLimit)
{
    sim.SetFault(sim::Fault::Silent);
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    const auto start = ProcessClockMs();
    const ReplyResult reply = link.ReadReply(buffer);
    EXPECT_EQ(reply.bytes, 0);
    EXPECT_EQ(reply.end, ReadEnd::Silence);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_GE(MsSince(start), 100 + 20100);
}
