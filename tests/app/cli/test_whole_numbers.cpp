// Numbers on the command line are read whole: each number option's verdict
// on the texts a script gets wrong, and --size's sides likewise.
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

struct Text {
    const char* text;
    bool integer; // taken by an option of whole seconds
    bool real;    // taken by an option of any number
};

const Text kTexts[] = {
    {"3", true, true},      {"-2", true, true},     {"+4", true, true},    {"1.5", false, true},
    {"1e3", false, true},   {".5", false, true},    {"2.", false, true},   {"2abc", false, false},
    {" 3", false, false},   {"3 ", false, false},   {"", false, false},    {"0x10", false, false},
    {"inf", false, false},  {"nan", false, false},  {"1,5", false, false}, {"1e", false, false},
    {"--", false, false},   {"1e999", false, false},
};

const char* const kIntegerOptions[] = {"--interval", "--time", "--stale"};
const char* const kRealOptions[] = {"--from", "--to", "--low", "--high"};

// The verdict on the number alone: other faults of the line (an option
// that needs another) say other things.
bool Refused(const QString& option, const QString& text)
{
    const CommandLine line = ParseCommandLine({QStringLiteral("vesk"), option + QLatin1Char('=') + text});
    const bool refused = line.action == CommandLine::Error &&
                         line.message.startsWith(QStringLiteral("bad %1 '%2'").arg(option, text));
    EXPECT_TRUE(!refused || line.message.contains(option)) << line.message.toStdString();
    return refused;
}

TEST(CommandLineNumbers, AreReadWholeOrRefusedNamingTheOptionAndTheText)
{
    for (const Text& t : kTexts) {
        for (const char* option : kIntegerOptions)
            EXPECT_EQ(Refused(option, t.text), !t.integer) << option << " '" << t.text << "'";
        for (const char* option : kRealOptions)
            EXPECT_EQ(Refused(option, t.text), !t.real) << option << " '" << t.text << "'";
    }
}

TEST(CommandLineNumbers, TheIntervalIsTakenAsTypedWhenWhole)
{
    const CommandLine line =
        ParseCommandLine({"vesk", "--no-window", "--output", "x", "--interval", "2", "--time", "1e3"});
    EXPECT_EQ(line.action, CommandLine::Error);
    EXPECT_EQ(line.message.toStdString(), "bad --time '1e3': expected a whole number, and nothing else");
    EXPECT_EQ(ParseCommandLine({"vesk", "--no-window", "--output", "x", "--interval", "2"}).interval, "2");
}

TEST(CommandLineNumbers, PlotSizeSidesAreWholeNumbers)
{
    const struct {
        const char* size;
        bool taken;
    } rows[] = {{"200x100", true}, {"200x100abc", false}, {" 200x100", false}, {"2e2x100", false},
                {"200.5x100", false}, {"200x", false}, {"+200x+100", true}};
    for (const auto& row : rows) {
        const CommandLine line = ParseCommandLine({"vesk", "--plot", "l", "--png", "p", "--size", row.size});
        EXPECT_EQ(line.action == CommandLine::Run, row.taken) << row.size << ": " << line.message.toStdString();
    }
}

} // namespace
} // namespace vesk
