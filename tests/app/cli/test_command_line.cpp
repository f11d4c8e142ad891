/*
 * Feeds argument lists to ParseCommandLine and checks the CommandLine that comes back: its action,
 * its message and, for a run, the port bindings and run values. A table of rows drives one
 * parameterized test for the general grammar, and loops over smaller tables cover runs without a
 * window. A line given with --resume takes a second step: it goes to MatchRecord together with a
 * RunRecord, which either yields the text of a refusal or completes the line from the record. That
 * step changes the line in place, so the checks on its port come after the call.
 */
#include "common/app_identity.h"
#include "app/cli/command_line.h"
#include "app/cli/resume_options.h"
#include "measurement/run_state.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>
#include <array>
#include <string>

namespace vesk {
namespace {

using Devices = std::array<const char*, PortMap::kPortCount>;
// Element n - 1 is the device of COMn, so COM1 has /dev/ttyS0. A port that no --port binds is
// expected to keep its device from here, with --simulate too.
const Devices kDefaultDevices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

// Rows are filled by position, so one that sets a late field must spell out those before it:
// DemoRun gives "", true, the default devices and std::nullopt just to reach its 8. Add a new
// field at the end, or the values in the rows shift.
struct Case {
    const char* name;
    QStringList args;  // without the program name
    CommandLine::Action action;
    // Left empty it demands nothing, since every string contains the empty one. For a Run row the
    // test asks separately that the message be empty.
    const char* messagePart = "";  // must occur in the message
    bool simulate = false;
    Devices devices = kDefaultDevices;  // after the bindings, COM1..COM4
    std::optional<QString> documentFile = std::nullopt;
    std::optional<int> demoRunSeconds = std::nullopt;
    QStringList simulatorArguments = {};
};

// gtest finds this through the namespace of Case and prints the name of a failing row; without it
// the row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ParseCommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseCommandLineTest, GivesActionBindingsAndMessage)
{
    const Case& c = GetParam();
    // The parser expects the program path as the first argument, so it is put in front of the
    // row's own.
    const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("/usr/bin/vesk")} + c.args);
    EXPECT_EQ(line.action, c.action) << line.message.toStdString();
    EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.messagePart))) << line.message.toStdString();
    // The expected action decides here, not the parsed one: when a run was expected and an error
    // came, the fields below are still compared and reported.
    if (c.action != CommandLine::Run)
        return;  // the other fields are not used
    EXPECT_TRUE(line.message.isEmpty());
    EXPECT_EQ(line.simulate, c.simulate);
    for (int n = 1; n <= PortMap::kPortCount; ++n)
        EXPECT_EQ(line.ports.DeviceFor(n), c.devices[static_cast<size_t>(n - 1)]) << "COM" << n;
    EXPECT_EQ(line.documentFile, c.documentFile);
    // Optionals compare presence as well as value: DemoRunEqualsForm wants 0 seconds, which is not
    // the same as std::nullopt for an option left out.
    EXPECT_EQ(line.demoRunSeconds, c.demoRunSeconds);
    EXPECT_EQ(line.simulatorArguments, c.simulatorArguments);
}

using A = CommandLine;
// Whichever comes first ends the parsing: --help before two files shows the help, though two files
// alone are an error, and --bogus before --help is an error. The clash of --simulate with a bound
// COM1 is found even when --port stands first. In --port=COM2=/dev/x the option ends at the first
// equals sign and the rest, COM2=/dev/x, is the binding.
const Case kCases[] = {
    {"Nothing", {}, A::Run},
    {"Simulate", {"--simulate"}, A::Run, "", true},
    {"TwoPortsBound", {"--port", "COM3=/dev/ttyUSB0", "--port", "COM4=/dev/ttyUSB1"}, A::Run, "", false,
     {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyUSB1"}},
    {"PortWithEqualsForm", {"--port=COM2=/dev/x"}, A::Run, "", false,
     {"/dev/ttyS0", "/dev/x", "/dev/ttyS2", "/dev/ttyS3"}},
    {"SimulateWithOtherPort", {"--simulate", "--port", "COM2=/dev/ttyUSB0"}, A::Run, "", true,
     {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS2", "/dev/ttyS3"}},
    {"OneFile", {"run.vsk"}, A::Run, "", false, kDefaultDevices, QStringLiteral("run.vsk")},
    {"FileAfterDoubleDash", {"--", "--odd-name"}, A::Run, "", false, kDefaultDevices, QStringLiteral("--odd-name")},
    {"DemoRun", {"--simulate", "--demo-run", "8"}, A::Run, "", true, kDefaultDevices, std::nullopt, 8},
    {"DemoRunEqualsForm", {"--demo-run=0"}, A::Run, "", false, kDefaultDevices, std::nullopt, 0},
    {"SimulatorFault", {"--simulate", "--sim-fault", "silent"}, A::Run, "", true, kDefaultDevices, std::nullopt,
     std::nullopt, {"--fault", "silent"}},
    {"Help", {"--help"}, A::ShowHelp, "Usage: vesk [options] [file]"},
    {"HelpShort", {"-h"}, A::ShowHelp, "--port COMn=DEVICE"},
    {"HelpWinsOverLaterArguments", {"--help", "a", "b"}, A::ShowHelp, "Usage:"},
    {"Version", {"--version"}, A::ShowVersion, "vesk 1."},
    {"VersionShort", {"-v"}, A::ShowVersion, "vesk 1."},
    {"BindingWithoutEquals", {"--port", "COM3"}, A::Error, "expected COMn=DEVICE"},
    {"BindingWithoutDevice", {"--port", "COM3="}, A::Error, "no device"},
    {"UnknownPortName", {"--port", "COM5=/dev/ttyUSB0"}, A::Error, "unknown port name 'COM5'"},
    {"PortWithoutValue", {"--port"}, A::Error, "--port needs a value"},
    {"PortBoundTwice", {"--port", "COM3=/dev/a", "--port", "COM3=/dev/b"}, A::Error, "COM3 is bound twice"},
    {"SimulateWithCom1Bound", {"--port", "COM1=/dev/ttyUSB0", "--simulate"}, A::Error, "--simulate binds COM1"},
    {"UnknownOption", {"--fast"}, A::Error, "unknown option '--fast'"},
    {"UnknownShortOption", {"-x"}, A::Error, "unknown option '-x'"},
    {"UnknownOptionWithValue", {"--speed=9600"}, A::Error, "unknown option '--speed=9600'"},
    {"TwoFiles", {"a.vsk", "b.vsk"}, A::Error, "more than one file"},
    {"DemoRunNotANumber", {"--demo-run", "soon"}, A::Error, "bad --demo-run 'soon'"},
    {"DemoRunNegative", {"--demo-run=-3"}, A::Error, "bad --demo-run '-3'"},
    {"SimulatorFaultPassedOn", {"--simulate", "--sim-fault", "fire"}, A::Run, "", true, kDefaultDevices,
     std::nullopt, std::nullopt, {"--fault", "fire"}}, // the simulator itself refuses it
    {"SimulatorFaultWithoutSimulate", {"--sim-fault", "slow"}, A::Error, "--sim-fault needs --simulate"},
    {"ErrorBeforeHelp", {"--bogus", "--help"}, A::Error, "unknown option '--bogus'"},
    {"NoWindowWithoutOutput", {"--no-window", "--time", "20"}, A::Error, "--no-window needs --output FILE"},
    {"ForceNeedsNoWindow", {"--force"}, A::Error, "--force needs --no-window"},
    {"ResumeNeedsNoWindow", {"--resume"}, A::Error, "--resume needs --no-window"},
    {"IntervalNeedsNoWindow", {"--interval=5"}, A::Error, "--interval needs --no-window"},
    {"NoWindowWithDemoRun", {"--no-window", "--output", "x", "--demo-run", "3"}, A::Error,
     "--demo-run needs the window"},
    {"NoWindowWithDocument", {"--no-window", "--output", "x", "run.vsk"}, A::Error,
     "a document file needs the window"},
    {"UntilStoppedNeedsNoWindow", {"--until-stopped"}, A::Error, "--until-stopped needs --no-window"},
    {"UntilStoppedExcludesTime", {"--no-window", "--output", "x", "--time", "60", "--until-stopped"}, A::Error,
     "--until-stopped and --time exclude each other"},
    {"NoWindowBadPortName", {"--no-window", "--output", "x", "--port", "COM9"}, A::Error,
     "unknown port name 'COM9'"},
};

// gtest accepts generated names of letters, digits and underscores only, and no name twice in a
// suite.
INSTANTIATE_TEST_SUITE_P(CommandLines, ParseCommandLineTest, ::testing::ValuesIn(kCases),
                         vesk::test::RowName());

TEST(VersionText, ComesFromTheProjectVersion)
{
    EXPECT_STREQ(kAppVersion, VESK_PROJECT_VERSION);
    // The macro has to be a string literal, because it is joined to "vesk " at compile time.
    EXPECT_EQ(ParseCommandLine({"vesk", "--version"}).message, QStringLiteral("vesk " VESK_PROJECT_VERSION));
}

TEST(NoWindowCommandLine, CarriesTheRunValuesAndThePortToUse)
{
    struct Row { QStringList args; int port; const char* device; };
    // With --no-window a bare COMn is accepted, which the table above refuses for a run with a
    // window. No --port gives COM1, a binding also selects its port, and of two --port options the
    // later one is used: COM2=/dev/ttyUSB0 followed by COM4 runs on COM4 with its default
    // /dev/ttyS3.
    const Row rows[] = {
        {{}, 1, "/dev/ttyS0"},
        {{"--port", "COM3"}, 3, "/dev/ttyS2"},
        {{"--port", "COM2=/dev/ttyUSB0"}, 2, "/dev/ttyUSB0"},
        {{"--port", "COM2=/dev/ttyUSB0", "--port", "COM4"}, 4, "/dev/ttyS3"},
    };
    for (const Row& row : rows) {
        // Both spellings of a value are mixed on purpose of coverage, --interval 3 and --time=20,
        // and the row's own arguments come last.
        const CommandLine line = ParseCommandLine(QStringList{"vesk", "--no-window", "--output", "run.txt",
                                                              "--interval", "3", "--time=20", "--force"} +
                                                  row.args);
        ASSERT_EQ(line.action, CommandLine::Run) << line.message.toStdString();
        EXPECT_TRUE(line.noWindow);
        EXPECT_EQ(line.outputFile, QStringLiteral("run.txt"));
        EXPECT_EQ(line.interval, QStringLiteral("3")) << "checked later, by the dialog's rules";
        EXPECT_EQ(line.measurementTime, QStringLiteral("20"));
        EXPECT_TRUE(line.force);
        EXPECT_FALSE(line.untilStopped);
        EXPECT_EQ(line.portNumber, row.port);
        EXPECT_EQ(line.ports.DeviceFor(row.port), row.device);
    }
    // No --time here, because it and --until-stopped exclude each other.
    const CommandLine endless = ParseCommandLine({"vesk", "--no-window", "--output", "run.txt", "--until-stopped"});
    ASSERT_EQ(endless.action, CommandLine::Run) << endless.message.toStdString();
    EXPECT_TRUE(endless.untilStopped);
}

// --resume keeps the recorded settings and port: what is given must agree
// with them, and what is left out is taken from them.
TEST(ResumeCommandLine, AgreesWithTheRecordOrNamesTheDifference)
{
    RunRecord record;
    // The first two values are the interval and the measurement time, which the refusals below
    // quote as 3 and 600.
    record.settings = {3, 600, 0.5, 0};
    record.account.port = {"COM2", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
    struct Row {
        QStringList args;
        // Compared as a prefix, so a row may stop early, as "--port COM3 differs" does.
        const char* refusal; // "": agrees
        const char* device = "/dev/ttyUSB0"; // COM2's device afterwards
    };
    // A bare --port COM2 agrees and ends up with the recorded /dev/ttyUSB0, not the default
    // /dev/ttyS1. A different port is refused by its name alone, the same port on another device
    // with both devices shown.
    const Row rows[] = {
        {{}, ""},
        {{"--interval", "3", "--time", "600", "--port", "COM2"}, ""},
        {{"--port", "COM2=/dev/ttyUSB0"}, ""},
        {{"--port", "COM4=/dev/ttyUSB1"}, "--port COM4 differs from the run being continued, recorded with COM2"},
        {{"--interval", "5"}, "--interval 5 differs from the run being continued, recorded with 3"},
        {{"--time=700"}, "--time 700 differs from the run being continued, recorded with 600"},
        {{"--port", "COM3"}, "--port COM3 differs"},
        {{"--port", "COM2=/dev/ttyACM0"},
         "--port COM2=/dev/ttyACM0 differs from the run being continued, recorded with COM2=/dev/ttyUSB0"},
        // The simulated instrument's pseudo-terminal is new at every start.
        {{"--simulate", "--port", "COM3=/dev/x"}, "--port COM3 differs"},
        {{"--until-stopped"}, "--until-stopped differs from the run being continued, recorded with --time 600"},
    };
    for (const Row& row : rows) {
        CommandLine line =
            ParseCommandLine(QStringList{"vesk", "--no-window", "--resume", "--output", "run.txt"} + row.args);
        ASSERT_EQ(line.action, CommandLine::Run) << line.message.toStdString();
        EXPECT_TRUE(line.resume);
        // The line goes in by pointer because a match also fills it in: without --port the parser
        // gives COM1, and after the call portNumber is 2 with the recorded device.
        const std::optional<QString> refused = MatchRecord(record, &line);
        // An empty refusal is found at position 0 of any text, so for the agreeing rows this check
        // cannot fail; the next one tells agreement from refusal.
        EXPECT_EQ(refused.value_or("").toStdString().find(row.refusal), 0u) << refused.value_or("").toStdString();
        EXPECT_EQ(refused.has_value(), *row.refusal != '\0');
        if (!refused) {
            EXPECT_EQ(line.portNumber, 2);
            EXPECT_EQ(line.ports.DeviceFor(2), row.device);
        }
    }
    // A run without an end is continued without one.
    record.settings.measurementTime = kUntilStopped;
    // The first element names the pair type, and the braced ones after it take their type from
    // there.
    for (const auto& [args, refusal] : {std::pair<QStringList, const char*>{{"--until-stopped"}, ""},
                                        {{}, ""},
                                        {{"--time", "600"}, "--time 600 differs from the run being continued, "
                                                            "recorded with --until-stopped"}}) {
        CommandLine line = ParseCommandLine(QStringList{"vesk", "--no-window", "--resume", "--output", "r.txt"} + args);
        // Here the whole text is compared: the refusal of --time 600 must end in ": leave it out",
        // and agreement must give an empty string.
        EXPECT_EQ(MatchRecord(record, &line).value_or("").toStdString(), refusal + std::string(*refusal ? ": leave it out" : ""));
    }
    // The recorded terminal belongs to the earlier run's simulator, so unlike COM2's device above
    // it must not be carried over as a binding of COM1.
    record.account.port = {"COM1", "/dev/pts/7", "/dev/pts/7", {}};
    CommandLine simulated = ParseCommandLine({"vesk", "--no-window", "--resume", "--simulate", "--output", "run.txt"});
    EXPECT_FALSE(MatchRecord(record, &simulated));
    EXPECT_FALSE(simulated.ports.IsBound(1)) << "left to the simulator";
}

} // namespace
} // namespace vesk
