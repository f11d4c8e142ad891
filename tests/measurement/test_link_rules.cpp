// The link's rules that need no real line: port names, delays, byte-wise
// writes and the discard at open.
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

using namespace vesk;
using namespace vesk::test;

struct BindCase { const char* name; const char* binding; bool ok; int port; const char* device; };

class PortBinding : public ::testing::TestWithParam<BindCase> {};

TEST_P(PortBinding, AcceptsOnlyComOneToFourWithADevice)
{
    const auto& c = GetParam();
    PortMap ports;
    std::string error;
    EXPECT_EQ(ports.Bind(c.binding, &error), c.ok) << error;
    EXPECT_EQ(error.empty(), c.ok);
    if (c.ok) {
        EXPECT_EQ(ports.DeviceFor(c.port), c.device);
    }
}

INSTANTIATE_TEST_SUITE_P(Bindings, PortBinding, ::testing::Values(
    BindCase{"usbAdapter", "COM3=/dev/ttyUSB0", true, 3, "/dev/ttyUSB0"},
    BindCase{"deviceWithEquals", "COM1=/dev/odd=name", true, 1, "/dev/odd=name"},
    BindCase{"noEquals", "COM3", false, 0, ""},
    BindCase{"unknownName", "COM5=/dev/ttyUSB0", false, 0, ""},
    BindCase{"lowerCase", "com1=/dev/ttyUSB0", false, 0, ""},
    BindCase{"noDevice", "COM2=", false, 0, ""}),
    vesk::test::RowName());

TEST(PortNames, UnboundPortsAreTheSerialDevices)
{
    PortMap ports;
#ifdef _WIN32
    EXPECT_EQ(ports.DeviceFor(3), "COM3");
#else
    EXPECT_EQ(ports.DeviceFor(1), "/dev/ttyS0");
    EXPECT_EQ(ports.DeviceFor(3), "/dev/ttyS2");
#endif
}

// A clock whose sleeps fall short, as a real sleep may: DelayMs must keep
// waiting until a reading at or above the target.
class ShortSleepClock final : public IClock {
public:
    std::int64_t now = 1000;
    std::vector<std::int64_t> readings;
    std::int64_t NowMs() override { readings.push_back(now); return now; }
    void SleepUntilMs(std::int64_t target) override { now += std::max<std::int64_t>(1, (target - now) / 2); }
};

TEST(Delay, ReturnsAtTheFirstReadingAtOrAboveTheTarget)
{
    ShortSleepClock clock;
    DelayMs(clock, 100);
    EXPECT_EQ(clock.readings.back(), 1100);
    EXPECT_LT(clock.readings[clock.readings.size() - 2], 1100);
}

TEST(Delay, RealSleepReachesTheTarget)
{
    SteadyClock clock;
    const auto start = clock.NowMs();
    DelayMs(clock, 30);
    EXPECT_GE(clock.NowMs(), start + 30);
}

class LinkRules : public ::testing::Test, protected ScriptedLine {};

TEST_F(LinkRules, SendsOneWritePerByteAndNothingForAnEmptyText)
{
    ASSERT_TRUE(link.OpenPort(3));
    EXPECT_EQ(device.opened, ports.DeviceFor(3));
    link.SendCommand("");
    EXPECT_EQ(device.writeCalls, 0);
    link.SendCommand(":READ?\r");
    EXPECT_EQ(device.writeCalls, 7);
    EXPECT_EQ(device.written, ":READ?\r");
}

TEST_F(LinkRules, OpenSettlesThenDiscardsPendingInput)
{
    device.input.assign(40, 'x');
    const auto start = clock.now;
    ASSERT_TRUE(link.OpenPort(1));
    EXPECT_GE(clock.now, start + 300);
    EXPECT_TRUE(device.input.empty());
    EXPECT_EQ(run.portHandle, &device);
}

TEST_F(LinkRules, FailedOpenLeavesNoPortAndSaysWhy)
{
    device.openFails = OpenOutcome::NotFound;
    ports.BindDevice(2, "/dev/nothing");
    EXPECT_FALSE(link.OpenPort(2));
    EXPECT_EQ(run.portHandle, nullptr);
    EXPECT_EQ(link.LastOpen().outcome, OpenOutcome::NotFound);
    EXPECT_EQ(link.LastDevice(), "/dev/nothing");
    link.SendCommand("*RST\r"); // nothing to write to: no crash, no write
    EXPECT_EQ(device.writeCalls, 0);
}

TEST_F(LinkRules, SilentLineEndsAtTheTotalLimit)
{
    ASSERT_TRUE(link.OpenPort(1));
    char buffer[InstrumentLink::kReplyBufferSize];
    buffer[0] = 'x';
    const auto start = clock.now;
    const ReplyResult reply = link.ReadReply(buffer);
    EXPECT_EQ(reply.bytes, 0);
    EXPECT_EQ(reply.end, ReadEnd::Silence);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(clock.now - start, 100 + 200 * 100 + 100);
}
