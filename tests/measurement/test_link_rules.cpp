// The link's rules that need no real line: port names, delays, byte-wise
// writes and the discard at open.
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

using namespace vesk;
using namespace vesk::test;

// Runs the port map, the delay and the instrument link against fakes, so that most timing checks
// are exact and take no real time. The fake clock is shared state: the link's waits and the
// scripted device's blocking reads both move it, and a test then compares it with the moment the
// call began. For replies in pieces the port is opened first, the script is laid down from the
// current fake time, and the read then pulls bytes out of it until quiet, a full count or a
// hang-up.
struct BindCase { const char* name; const char* binding; bool ok; int port; const char* device; };

class PortBinding : public ::testing::TestWithParam<BindCase> {};

// An error text must appear exactly when the binding is refused; the port and device of refused
// rows are placeholders that are not compared.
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

// A device name may itself hold an equals sign: "COM1=/dev/odd=name" is split at the first one
// only.
INSTANTIATE_TEST_SUITE_P(Bindings, PortBinding, ::testing::Values(
    BindCase{"usbAdapter", "COM3=/dev/ttyUSB0", true, 3, "/dev/ttyUSB0"},
    BindCase{"deviceWithEquals", "COM1=/dev/odd=name", true, 1, "/dev/odd=name"},
    BindCase{"noEquals", "COM3", false, 0, ""},
    BindCase{"unknownName", "COM5=/dev/ttyUSB0", false, 0, ""},
    BindCase{"lowerCase", "com1=/dev/ttyUSB0", false, 0, ""},
    BindCase{"noDevice", "COM2=", false, 0, ""}),
    vesk::test::RowName());

// Outside Windows the numbering shifts by one, since ttyS devices count from 0: port 3 is ttyS2.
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
    std::int64_t WallMs() override { return now; }
    // Sleeps half the remaining time: 1000, 1050, 1075, 1087, 1093, 1096, 1098, 1099, 1100. The
    // minimum step of 1 matters at 1099, where half of 1 is 0 and the clock would otherwise stand
    // still and the wait never end.
    void SleepUntilMs(std::int64_t target) override { now += std::max<std::int64_t>(1, (target - now) / 2); }
};

TEST(Delay, ReturnsAtTheFirstReadingAtOrAboveTheTarget)
{
    ShortSleepClock clock;
    DelayMs(clock, 100);
    EXPECT_EQ(clock.readings.back(), 1100);
    // The reading before the last must still be short of the target, which proves that no further
    // sleep followed the first sufficient reading.
    EXPECT_LT(clock.readings[clock.readings.size() - 2], 1100);
}

TEST(Delay, RealSleepReachesTheTarget)
{
    SteadyClock clock;
    const auto start = clock.NowMs();
    DelayMs(clock, 30);
    // Only a lower bound, because a real sleep may overrun by any amount.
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
    // Filled beforehand so that the terminator found below must have been written by the read,
    // even with no bytes received.
    buffer[0] = 'x';
    const auto start = clock.now;
    const ReplyResult reply = link.ReadReply(buffer);
    EXPECT_EQ(reply.bytes, 0);
    EXPECT_EQ(reply.end, ReadEnd::Silence);
    EXPECT_EQ(buffer[0], '\0');
    // 20,200 ms in all: 100 before the read begins, then 20,100 of silence.
    EXPECT_EQ(clock.now - start, 100 + 200 * 100 + 100);
}

// A reply that the line delivers in pieces, each at its own moment of fake
// time (ms after the reply was asked for), possibly followed by a hang-up.
struct Piece { std::int64_t atMs; std::string bytes; };

class PiecewiseDevice final : public ISerialDevice {
public:
    explicit PiecewiseDevice(FakeClock& clock) : m_clock(clock) {}

    // Piece times must ascend, since only the front piece is ever examined. Call this after
    // opening the port, as opening moves the clock.
    void Script(std::int64_t start, std::vector<Piece> pieces, std::int64_t hangUpAtMs)
    {
        m_start = start;
        m_pieces.assign(pieces.begin(), pieces.end());
        m_hangUpAt = hangUpAtMs;
    }
    OpenResult Open(const std::string&) override { return {OpenOutcome::Opened, {}}; }
    void Close() override {}
    WriteOutcome WriteByte(char, int) override { return WriteOutcome::Sent; }
    // Blocks as a port read does: until a piece or the hang-up is due, at most waitMs.
    ReadResult Read(char* buffer, int max, int waitMs) override
    {
        // Due bytes go out before the hang-up is looked at, so data that arrived ahead of it is
        // still delivered.
        if (int n = TakeDue(buffer, max))
            return {n, false};
        if (HungUp())
            return {0, true};
        // With nothing left to happen the next event is INT64_MAX, and the full waitMs passes.
        const std::int64_t wakeAt = std::min(m_clock.now + waitMs, NextEventAt());
        m_clock.now = std::max(m_clock.now, wakeAt);
        if (int n = TakeDue(buffer, max))
            return {n, false};
        // No bytes and no hang-up means the wait simply timed out.
        return {0, HungUp()};
    }
    int BytesWaiting() override { return 0; }
    void DiscardInput() override {}

private:
    bool HungUp() const { return m_hangUpAt >= 0 && m_clock.now >= m_start + m_hangUpAt; }
    std::int64_t NextEventAt() const
    {
        std::int64_t next = INT64_MAX;
        if (!m_pieces.empty())
            next = m_start + m_pieces.front().atMs;
        if (m_hangUpAt >= 0)
            next = std::min(next, m_start + m_hangUpAt);
        return next;
    }
    // Joins all pieces already due, up to max. What does not fit stays at the front with its old
    // due time, so the next read gets it at once.
    int TakeDue(char* buffer, int max)
    {
        int n = 0;
        while (n < max && !m_pieces.empty() && m_start + m_pieces.front().atMs <= m_clock.now) {
            std::string& bytes = m_pieces.front().bytes;
            const int take = std::min<int>(max - n, static_cast<int>(bytes.size()));
            bytes.copy(buffer + n, static_cast<std::size_t>(take));
            bytes.erase(0, static_cast<std::size_t>(take));
            n += take;
            if (bytes.empty())
                m_pieces.pop_front();
        }
        return n;
    }

    FakeClock& m_clock;
    std::int64_t m_start = 0;
    std::deque<Piece> m_pieces;
    std::int64_t m_hangUpAt = -1;
};

// Burst i is ten copies of the digit i % 10, due at 120 + i * gapMs.
std::vector<Piece> TenByteBurstsEvery(int gapMs, int count)
{
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i)
        pieces.push_back({120 + std::int64_t{i} * gapMs, std::string(10, static_cast<char>('0' + i % 10))});
    return pieces;
}

struct PieceCase {
    const char* name;
    std::vector<Piece> pieces;
    std::int64_t hangUpAtMs; // -1: the line stays
    std::string text;        // what the read returns
    ReadEnd end;
    std::int64_t endsAtMs;   // after the reply was asked for
};

class ReplyInPieces : public ::testing::TestWithParam<PieceCase> {
protected:
    LineWithRun<FakeClock, PiecewiseDevice> line;
};

// The read begins 100 ms after the request; a started reply ends 200 ms
// after its last byte, at 100 bytes, or at a hang-up.
TEST_P(ReplyInPieces, JoinsPiecesUntilTheLineFallsQuiet)
{
    const auto& c = GetParam();
    ASSERT_TRUE(line.link.OpenPort(1));
    // Taken after the open, whose settling time would otherwise count towards the reply.
    const std::int64_t start = line.clock.now;
    line.device.Script(start, c.pieces, c.hangUpAtMs);
    char buffer[InstrumentLink::kReplyBufferSize];
    const ReplyResult reply = line.link.ReadReply(buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(reply.bytes)), c.text);
    EXPECT_EQ(buffer[reply.bytes], '\0');
    EXPECT_EQ(reply.end, c.end);
    EXPECT_EQ(line.clock.now - start, c.endsAtMs);
    // A hang-up must clear the run's port handle; every other ending must keep it.
    EXPECT_EQ(line.run.portHandle == nullptr, c.end == ReadEnd::HangUp);
}

// Quiet time runs from the latest piece: 321 is 201 ms after the first piece but 200 after the one
// at 121, so it still joins and the end is 521. Bytes that came before the read count from its
// start, hence 100 + 200 = 300. Of twelve bursts the tenth, at 1470, completes 100 bytes and the
// last two stay unread.
INSTANTIATE_TEST_SUITE_P(Pieces, ReplyInPieces, ::testing::Values(
    PieceCase{"wholeBeforeTheRead", {{50, "+1.5E+00\r"}}, -1, "+1.5E+00\r", ReadEnd::Reply, 300},
    PieceCase{"threePieces150msApart", {{120, "+1.5"}, {270, "00E+0"}, {420, "0,+1E-3\r"}}, -1,
              "+1.500E+00,+1E-3\r", ReadEnd::Reply, 620},
    PieceCase{"quietTimeCountsFromTheLatestPiece", {{120, "+1.5"}, {121, "00"}, {321, "E+00\r"}}, -1,
              "+1.500E+00\r", ReadEnd::Reply, 521},
    PieceCase{"gapOver200msEndsTheReply", {{120, "+1.5"}, {350, "00E+00\r"}}, -1, "+1.5", ReadEnd::Reply,
              320},
    PieceCase{"hundredBytesEndTheRead", TenByteBurstsEvery(150, 12), -1,
              "0000000000111111111122222222223333333333444444444455555555556666666666"
              "777777777788888888889999999999",
              ReadEnd::Reply, 120 + 9 * 150},
    PieceCase{"hangUpAfterAPiece", {{120, "+1.5"}}, 250, "+1.5", ReadEnd::HangUp, 250},
    PieceCase{"hangUpBeforeAnyByte", {}, 5000, "", ReadEnd::HangUp, 5000},
    PieceCase{"silenceRunsToTheTotalLimit", {}, -1, "", ReadEnd::Silence, 100 + 200 * 100 + 100}),
    vesk::test::RowName());
