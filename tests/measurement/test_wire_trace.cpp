// The wire trace: how bytes are shown, and what each way a read ends looks
// like, on a scripted line. The trace of a whole sample on a pseudo-terminal
// is in test_run_pty.cpp.
#include "measurement/line/instrument_protocol.h"
#include "measurement/line/wire_trace.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/wire_trace_capture.h"

#include <QRegularExpression>

#include <cstdlib>

using namespace vesk;
using namespace vesk::test;

struct QuoteCase {
    const char* name;
    std::string bytes;
    const char* shown;
};

class QuotedWireBytes : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedWireBytes, StayOnOneLineAndSayWhatWasSent)
{
    EXPECT_EQ(QuotedBytes(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, QuotedWireBytes,
    ::testing::Values(QuoteCase{"Command", ":SENS:FUNC \"RES\"\r", R"(":SENS:FUNC \"RES\"\r")"},
                      QuoteCase{"LineEndsAndTab", "a\r\n\tb", R"("a\r\n\tb")"},
                      QuoteCase{"Backslash", "C:\\x", R"("C:\\x")"},
                      QuoteCase{"NulAndControl", std::string("1\0\x1b", 3), R"("1\x00\x1B")"},
                      QuoteCase{"HighBytes", "\x7f\x80\xff", R"("\x7F\x80\xFF")"},
                      QuoteCase{"Nothing", "", R"("")"}),
    RowName{});

// The line without its time: "> ..." or "< ...". The time leads every line.
QString WithoutTime(const QString& line)
{
    static const QRegularExpression time(R"(^\d+ ms )");
    EXPECT_TRUE(time.match(line).hasMatch()) << line.toStdString();
    return QString(line).remove(time);
}

TEST(WireTrace, IsOffUnlessARuleTurnsItOn)
{
    if (std::getenv("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES decides here";
    EXPECT_FALSE(WireTrace().isDebugEnabled());
    {
        WireTraceCapture trace;
        EXPECT_TRUE(WireTrace().isDebugEnabled());
    }
    EXPECT_FALSE(WireTrace().isDebugEnabled());
}

struct EndCase {
    const char* name;
    const char* reply; // what the instrument answers ":READ?" with
    bool unplugged;    // the adapter goes before the read
    const char* traced;
};

class WireTraceOfARead : public ::testing::TestWithParam<EndCase>, protected ScriptedLine {};

// After the reply, ":OUTP OFF" goes out, unless the line is gone.
TEST_P(WireTraceOfARead, SaysWhatCameBack)
{
    device.replies = {GetParam().reply};
    ASSERT_TRUE(link.OpenPort(1));
    WireTraceCapture trace;
    SendSampleCommands(link);
    if (GetParam().unplugged)
        device.Unplug();
    char buffer[InstrumentLink::kReplyBufferSize];
    (void)ReadReading(link, buffer);
    SendOutput(link, false);

    ASSERT_EQ(trace.lines.size(), 10);
    EXPECT_EQ(WithoutTime(trace.lines[7]), R"(> ":READ?\r")");
    EXPECT_EQ(WithoutTime(trace.lines[8]), GetParam().traced);
    EXPECT_EQ(WithoutTime(trace.lines[9]), GetParam().unplugged ? R"(> ":OUTP OFF\r" not sent)" : R"(> ":OUTP OFF\r")");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WireTraceOfARead,
    ::testing::Values(EndCase{"Reply", "+1.5E+00,\x01\r", false, R"(< "+1.5E+00,\x01\r")"},
                      EndCase{"Silence", "", false, "< silence"},
                      EndCase{"HangUp", "+1.5E+00\r", true, "< hang-up"}),
    RowName{});
