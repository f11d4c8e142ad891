// The link's read rules on a real pseudo-terminal line. Bounds on time are
// wide on purpose: they tell the rules apart (200 ms of silence against a
// 20.1 s total limit), not the machine's speed.
#include "sim_fixture.h"

using namespace vesk;
using namespace vesk::test;

using LinkOnPty = SimLineTest;

namespace {
std::int64_t MsSince(std::int64_t start) { return ProcessClockMs() - start; }
} // namespace

TEST_F(LinkOnPty, ShortReplyEndsTwoHundredMsAfterItsLastByte)
{
    sim.setReply(std::string(69, '1') + "\r");
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    const auto start = ProcessClockMs();
    EXPECT_EQ(link.ReadReply(buffer).bytes, 70);
    const auto took = MsSince(start);
    EXPECT_EQ(buffer[70], '\0');
    EXPECT_EQ(std::string(buffer, 70), std::string(69, '1') + "\r");
    EXPECT_GE(took, 300); // 100 ms wait + 200 ms silence
    EXPECT_LT(took, 3000);
}

TEST_F(LinkOnPty, LongReplyIsCutAtOneHundredAndTheRestComesNext)
{
    std::string reply;
    for (int i = 0; i < 150; ++i)
        reply += static_cast<char>('A' + i % 26);
    sim.setReply(reply);
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    ASSERT_EQ(link.ReadReply(buffer).bytes, 100);
    EXPECT_EQ(buffer[100], '\0');
    EXPECT_EQ(std::string(buffer), reply.substr(0, 100));
    ASSERT_EQ(link.ReadReply(buffer).bytes, 50) << "the link alone drops nothing";
    EXPECT_EQ(std::string(buffer), reply.substr(100));
}

TEST_F(LinkOnPty, SilentInstrumentGivesNothingAfterTheTotalLimit)
{
    sim.setFault(sim::Fault::Silent);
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

TEST_F(LinkOnPty, BytesWaitingAtOpenAreDiscarded)
{
    sim.sendRaw(std::string(40, 'x'));
    sim.setReply("ABC\r");
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    EXPECT_EQ(link.ReadReply(buffer).bytes, 4);
    EXPECT_STREQ(buffer, "ABC\r");
}

TEST_F(LinkOnPty, CommandsArriveByteForByteAndThePortIsExclusive)
{
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":SENS:FUNC \"RES\"\r");
    EXPECT_EQ(Received(":SENS:FUNC \"RES\"\r"), ":SENS:FUNC \"RES\"\r");

    QtSerialDevice intruder;
    EXPECT_EQ(intruder.Open(sim.devicePath()).outcome, OpenOutcome::Busy);
    link.ClosePort();
    EXPECT_TRUE(intruder.Open(sim.devicePath()).Ok());
}

TEST_F(LinkOnPty, HangUpEndsTheReadAtOnce)
{
    ASSERT_TRUE(link.OpenPort(1));
    sim.hangUp();
    char buffer[InstrumentLink::kReplyBufferSize];
    const auto start = ProcessClockMs();
    EXPECT_EQ(link.ReadReply(buffer).end, ReadEnd::HangUp);
    EXPECT_LT(MsSince(start), 3000); // not the 20.1 s limit
    EXPECT_EQ(run.portHandle, nullptr) << "a dead line is closed";
    EXPECT_EQ(run.disconnected, 1);
}
