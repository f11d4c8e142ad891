/*
 * Runs the simulated instrument inside the test program and talks to it with a plain POSIX client,
 * so the bytes cross a real pseudo-terminal. Start() has to come before Connect(), which asks the
 * running instrument for its path. The tests then compare both ends: what the client read, and the
 * transcript, query count and hang-up state the instrument kept. Faults are set in the options
 * before the start or through setters while it runs.
 */
#include "tests/tools/pty_client.h"
#include "tools/sim_instrument.h"
#include "tests/support/row_name.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace vesk::sim;

namespace {

// What the program sends at Start, for each sample, and at Stop.
const std::string kStart = "*RST\r:OUTP ON\r";
// Only the last command is a query, so one pass of this block yields one reply to read.
const std::string kSample = ":SENS:FUNC \"RES\"\r:SENS:RES:RANG 1000\r:SENS:RES:MODE AUTO\r:SENS:RES:OCOM ON\r"
                            ":SOUR:FUNC CURR\r:SYST:RSEN ON\r:OUTP ON\r:READ?\r";
const std::string kStop = ":OUTP OFF\r";
constexpr int kWaitMs = 3000;  // generous limit for an answer that must come

// Fields as the program's reply filter sees them: only these characters count.
int FieldCount(const std::string& reply)
{
    // The carriage return is among the characters dropped. Five numbers keep four commas and count
    // as 5, a lone number counts as 1, and only a reply with no kept character counts as 0.
    std::string kept;
    for (char c : reply)
        if (std::string_view("0123456789.,;-+Ee").find(c) != std::string_view::npos)
            kept += c;
    return kept.empty() ? 0 : static_cast<int>(std::count(kept.begin(), kept.end(), ',')) + 1;
}

// strtod stops at the first comma, so this takes the voltage alone; at 1 mA, +1.500000E+00 V gives
// 1.5 * 1000 = 1500 ohms.
double Ohms(const std::string& reply) { return std::strtod(reply.c_str(), nullptr) * 1000.0; }

class SimLine : public ::testing::Test {
protected:
    void Start(SimOptions options = {})
    {
        sim = std::make_unique<SimInstrument>(options);
        ASSERT_TRUE(sim->Start());
        ASSERT_EQ(sim->DevicePath().rfind("/dev/", 0), 0u) << sim->DevicePath();
    }
    std::unique_ptr<PtyClient> Connect()
    {
        auto client = std::make_unique<PtyClient>(sim->DevicePath());
        EXPECT_TRUE(client->isOpen());
        return client;
    }
    // Null until Start() has run, so Connect() and other uses must follow it. A client local to a
    // test body closes before the fixture destroys the instrument.
    std::unique_ptr<SimInstrument> sim;
};

} // namespace

TEST_F(SimLine, AnswersARunAndRecordsEveryByte)
{
    Start();
    auto client = Connect();
    std::string sent = kStart;
    ASSERT_TRUE(client->send(kStart));
    for (int sample = 0; sample < 2; ++sample) {
        ASSERT_TRUE(client->send(kSample));
        sent += kSample;
        const std::string reply = client->read(kWaitMs);
        // Five 13-character numbers, four commas and the carriage return: 65 + 4 + 1 = 70. The
        // second number therefore sits between the commas at offsets 13 and 27.
        EXPECT_EQ(reply.size(), 70u) << reply;
        EXPECT_EQ(FieldCount(reply), 5) << reply;
        EXPECT_NEAR(Ohms(reply), 1500.0, 20.0) << reply;
        EXPECT_EQ(reply.substr(13, 15), ",+1.000000E-03,") << "current field";
    }
    ASSERT_TRUE(client->send(kStop));
    sent += kStop;
    // The stop command gets no reply that would show it has arrived, so wait for the byte count
    // before comparing. Asking for one byte more must time out, which shows that nothing extra
    // came in.
    EXPECT_TRUE(sim->WaitForTranscript(sent.size(), kWaitMs));
    EXPECT_EQ(sim->Transcript(), sent);
    EXPECT_FALSE(sim->WaitForTranscript(sent.size() + 1, 20));
    EXPECT_EQ(sim->ReadCount(), 2);
}

struct FaultCase {
    const char* name;
    Fault fault;
    bool lineTiming;
    bool answers;
    std::size_t bytes;  // 0: any length
    int fields;         // after the reply filter
    int minDelayMs;     // the answer cannot come sooner [ms]
};

class FaultMode : public SimLine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultMode, AnswersOneQueryAsConfigured)
{
    const FaultCase& c = GetParam();
    SimOptions options;
    options.fault = c.fault;
    options.slowMs = 300;
    options.lineTiming = c.lineTiming;
    Start(options);
    auto client = Connect();
    ASSERT_TRUE(client->send(":READ?\r"));
    const auto sent = std::chrono::steady_clock::now();
    const std::string reply = client->read(c.answers ? kWaitMs : 300);
    const auto elapsed = std::chrono::steady_clock::now() - sent;

    // A silent instrument still counts the query, so this holds for each row and shows that an
    // empty reply does not mean a lost command.
    EXPECT_EQ(sim->ReadCount(), 1);
    if (!c.answers) {
        EXPECT_EQ(reply, "");
        return;
    }
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.back(), '\r');
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\r'), 1) << reply;
    if (c.bytes) {
        EXPECT_EQ(reply.size(), c.bytes) << reply;
    }
    EXPECT_EQ(FieldCount(reply), c.fields) << reply;
    if (c.fields > 0) {
        EXPECT_NEAR(Ohms(reply), 1500.0, 20.0) << reply;
    }
    EXPECT_GE(elapsed, std::chrono::milliseconds(c.minDelayMs));
}

// The fewFields reply is two 13-character numbers, a comma and the carriage return: 26 + 1 + 1 =
// 28. The garbage row leaves the length open and expects nothing to survive the filter.
INSTANTIATE_TEST_SUITE_P(Faults, FaultMode, ::testing::Values(
    FaultCase{"none", Fault::None, false, true, 70, 5, 0},
    FaultCase{"silent", Fault::Silent, false, false, 0, 0, 0},
    FaultCase{"slow", Fault::Slow, false, true, 70, 5, 300},
    FaultCase{"longReply", Fault::LongReply, false, true, 150, 10, 0},
    FaultCase{"garbage", Fault::Garbage, false, true, 0, 0, 0},
    FaultCase{"fewFields", Fault::FewFields, false, true, 28, 2, 0},
    // 70 bytes at 1.146 ms each: the last one cannot leave before 69 byte times.
    FaultCase{"lineTiming", Fault::None, true, true, 70, 5, 79}),
    vesk::test::RowName());

TEST_F(SimLine, FollowsChangesAtRunTime)
{
    Start();
    auto client = Connect();
    auto query = [&](int timeoutMs) { return client->send(":READ?\r") ? client->read(timeoutMs) : "send failed"; };
    sim->SetReply("+1,+2\r");
    EXPECT_EQ(query(kWaitMs), "+1,+2\r");
    sim->SetReply("");
    EXPECT_EQ(FieldCount(query(kWaitMs)), 5);
    sim->SetFault(Fault::FewFields);
    EXPECT_EQ(FieldCount(query(kWaitMs)), 2);
    sim->SetFault(Fault::Silent);
    EXPECT_EQ(query(200), "");
    EXPECT_EQ(sim->ReadCount(), 4);
}

TEST_F(SimLine, BytesSentBeforeAClientOpensWaitForIt)
{
    Start();
    // There is no carriage return in these bytes, so the client must read by count. A slave left
    // in echo mode would send them back and fill the transcript.
    const std::string pending(40, '#');
    sim->SendRaw(pending);
    auto client = Connect();
    EXPECT_EQ(client->read(kWaitMs, pending.size()), pending);
    EXPECT_EQ(sim->Transcript(), "") << "sent bytes are not received bytes";
}

TEST_F(SimLine, HangUpFaultDropsTheLineAfterItsAnswers)
{
    SimOptions options;
    options.fault = Fault::HangUp;
    options.hangUpAfterReads = 2;
    Start(options);
    auto client = Connect();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(client->send(":READ?\r"));
        EXPECT_EQ(FieldCount(client->read(kWaitMs)), 5) << "answer " << i + 1 << " must arrive whole";
    }
    // A timeout would return an empty string too; hungUp tells a dropped line from mere silence.
    EXPECT_EQ(client->read(kWaitMs), "");
    EXPECT_TRUE(client->hungUp);
    EXPECT_TRUE(sim->IsHungUp());
}

TEST_F(SimLine, HangUpOnRequestEndsTheClientsRead)
{
    Start();
    auto client = Connect();
    sim->HangUp();
    EXPECT_TRUE(sim->IsHungUp());
    EXPECT_EQ(client->read(kWaitMs), "");
    EXPECT_TRUE(client->hungUp);
    EXPECT_FALSE(client->send("x")) << "writes fail on a dropped line";
    sim->SendRaw("late");  // must return, not wait for a line that is gone
}
