// The words of a failed Start, chosen from its kind alone: the message box
// keeps its short text, the details (and the status bar) say which file or
// device and why.
#include "measurement/words/run_notices.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct StartCase {
    const char* name;
    StartFailure failure;
    const char* text;
    const char* details; // "{cwd}" stands for the current directory
};

class StartFailureWords : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFailureWords, BoxTextStaysShortAndTheDetailsSayWhy)
{
    const StartCase& c = GetParam();
    std::string details = c.details;
    if (const auto at = details.find("{cwd}"); at != std::string::npos)
        details.replace(at, 5, QDir::currentPath().toStdString());
    const MessageText message = StartFailureMessage(c.failure);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.details, details);
    EXPECT_EQ(StartFailureNotice(c.failure), details) << "the status bar says what the details say";
}

using Kind = StartFailure::Kind;
INSTANTIATE_TEST_SUITE_P(Kinds, StartFailureWords, ::testing::Values(
    StartCase{"noFileName", {Kind::File, "", {}, "No such file or directory"},
              "Can't create file : ", "Can't create file : (no output file name given)"},
    StartCase{"relativeName", {Kind::File, "none/run.txt", {}, "No such file or directory"},
              "Can't create file : none/run.txt", "Can't create file : {cwd}/none/run.txt: No such file or directory"},
    StartCase{"absoluteName", {Kind::File, "/proc/run.txt", {}, "Permission denied"},
              "Can't create file : /proc/run.txt", "Can't create file : /proc/run.txt: Permission denied"},
    StartCase{"portBusy", {Kind::Port, "COM2 (/dev/ttyS1)", {OpenOutcome::Busy, "Device or resource busy"}, {}},
              "Can't open serial port", "Can't open serial port COM2 (/dev/ttyS1): another program is using it"},
    StartCase{"portOther", {Kind::Port, "COM4 (/dev/ttyS3)", {OpenOutcome::Other, "Input/output error"}, {}},
              "Can't open serial port", "Can't open serial port COM4 (/dev/ttyS3): Input/output error"}),
    vesk::test::RowName());

// The wait a silent instrument costs, from the link's own read limits.
TEST(WaitingNotice, NamesThePortAndTheLongestWait)
{
    test::ScriptedLine line;
    test::FakeWindow window;
    const MeasurementRun run(line.run, *line.history, line.link, line.clock, {window, window, window});
    EXPECT_EQ(WaitingNotice(run), "Waiting for the instrument on COM1 (/dev/ttyS0): up to 20 s per sample");
}

} // namespace
