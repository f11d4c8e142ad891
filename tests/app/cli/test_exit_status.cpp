// The exit statuses of a run without a window as the program's table has
// them (app/cli/exit_status.h), against what the documents say from the
// source tree: the manual page's EXIT STATUS table and --help list every
// status, and each service unit's RestartPreventExitStatus= those after
// which a restart cannot help.
#include "app/cli/command_line.h"
#include "app/cli/exit_status.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

std::vector<int> Numbers(bool preventedOnly)
{
    std::vector<int> numbers;
    for (const ExitStatusRow& row : kExitStatuses)
        if (!preventedOnly || row.restart == Restart::Prevented)
            numbers.push_back(ExitCode(row.status));
    return numbers;
}

std::string ReadText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsNumber(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The statuses a unit does not restart after: its RestartPreventExitStatus=
// lines add up and an empty one clears them, as systemd reads them. Signal
// names are not statuses and are left out.
std::vector<int> UnitPrevented(const char* path)
{
    const std::string key = "RestartPreventExitStatus=";
    std::vector<int> numbers;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::istringstream words(line.substr(key.size()));
        std::string word;
        if (!(words >> word))
            numbers.clear();
        for (; !words.fail(); words >> word)
            if (IsNumber(word))
                numbers.push_back(std::stoi(word));
    }
    return numbers;
}

// The manual page's EXIT STATUS section lists a run's statuses as tagged
// paragraphs: ".TP", then ".B <status>".
std::vector<int> ManualPageStatuses(const char* path)
{
    std::vector<int> numbers;
    std::istringstream lines(ReadText(path));
    bool inSection = false;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0)
            inSection = line == ".SH EXIT STATUS";
        else if (inSection && tagNext && line.rfind(".B ", 0) == 0 && IsNumber(line.substr(3)))
            numbers.push_back(std::stoi(line.substr(3)));
        tagNext = inSection && line == ".TP";
    }
    return numbers;
}

// --help's sentence on a run without a window: "Exit status: 0 run ended
// ..., 1 Start failed ..., ...".
std::vector<int> HelpStatuses()
{
    std::string help = ParseCommandLine({QStringLiteral("vesk"), QStringLiteral("--help")}).message.toStdString();
    const auto section = help.find("A run without a window");
    const auto start = help.find("Exit status:", section);
    if (section == std::string::npos || start == std::string::npos) {
        ADD_FAILURE() << "no exit statuses for a run without a window in --help:\n" << help;
        return {};
    }
    std::string sentence = help.substr(start, help.find(".\n", start) - start);
    for (char& c : sentence)
        if (c == '\n')
            c = ' ';
    const std::regex status("(?:: |, )([0-9]+) ");
    std::vector<int> numbers;
    for (auto m = std::sregex_iterator(sentence.begin(), sentence.end(), status); m != std::sregex_iterator(); ++m)
        numbers.push_back(std::stoi((*m)[1]));
    return numbers;
}

struct Document {
    const char* name;
    std::vector<int> (*statuses)(); // as the document gives them, in its order
    bool preventedOnly;             // only the statuses that prevent a restart
};

void PrintTo(const Document& d, std::ostream* os) { *os << d.name; }

class DocumentedStatuses : public ::testing::TestWithParam<Document> {};

TEST_P(DocumentedStatuses, AreTheProgramsTable)
{
    const Document& d = GetParam();
    EXPECT_EQ(d.statuses(), Numbers(d.preventedOnly))
        << "first what the " << d.name << " says, then the table in app/cli/exit_status.h";
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedStatuses, ::testing::Values(
    Document{"manualPage", [] { return ManualPageStatuses(VESK_MANUAL_PAGE); }, false},
    Document{"help", HelpStatuses, false},
    Document{"userUnit", [] { return UnitPrevented(VESK_USER_UNIT); }, true},
    Document{"systemUnit", [] { return UnitPrevented(VESK_SYSTEM_UNIT); }, true}),
    vesk::test::RowName());

// The documents list the statuses in rising order, so the table must too;
// and a row copied without its number changed would give one status two
// meanings (an enumeration takes a value twice without a word).
TEST(ExitStatusTable, EachNumberOnceRising)
{
    for (std::size_t i = 1; i < kExitStatuses.size(); ++i)
        EXPECT_LT(ExitCode(kExitStatuses[i - 1].status), ExitCode(kExitStatuses[i].status)) << "row " << i;
}

} // namespace
} // namespace vesk
