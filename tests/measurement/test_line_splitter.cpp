// The one line splitter of every reader of a log, and the one size limit:
// lines the same however the file is cut into pieces, a line past the cap
// left out and never held whole, and a file too large for the memory
// refused by a rule of its size alone.
#include "measurement/log/line_splitter.h"
#include "measurement/log/read_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct Seen {
    std::vector<std::string> lines; // "(overlong)" for a line past the cap
    bool holding = false;
};

// The text handed over in pieces of `piece` bytes; with quick, short lines
// that start with "q" are taken by the quick path, as the chart's reader
// takes its own lines.
Seen SplitInPieces(const std::string& text, std::size_t piece, bool quick)
{
    Seen seen;
    LineSplitter splitter;
    const auto take = [&seen](std::string_view line, bool overlong) {
        seen.lines.push_back(overlong ? "(overlong)" : std::string(line));
        return true;
    };
    const auto quickTake = [&seen, quick](const char* at, std::size_t bytes) -> std::size_t {
        const std::string_view rest(at, bytes);
        const std::size_t nl = rest.find('\n');
        if (!quick || rest.empty() || rest[0] != 'q' || nl == std::string_view::npos || nl > 8)
            return 0;
        seen.lines.emplace_back(rest.substr(0, nl));
        return nl + 1;
    };
    for (std::size_t at = 0; at < text.size(); at += piece)
        EXPECT_TRUE(splitter.Split(text.data() + at, std::min(piece, text.size() - at), quickTake, take));
    seen.holding = splitter.Holding();
    return seen;
}

TEST(LineSplitter, TheSameLinesHoweverTheFileIsCut)
{
    const std::string atCap(kMaxLineBytes, 'c');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool holding;
    } rows[] = {
        {"plain", "a\nbb\n\nq1\n", {"a", "bb", "", "q1"}, false},
        {"an unended last line is held", "a\nq2", {"a"}, true},
        {"a line at the cap is kept", atCap + "\nz\n", {atCap, "z"}, false},
        {"a line past the cap is left out", atCap + "c\nz\n", {"(overlong)", "z"}, false},
        {"quick lines cut across pieces", "q1\nq22\nq333\n", {"q1", "q22", "q333"}, false},
        {"a CR stays with its line", "a\r\nb\r\n", {"a\r", "b\r"}, false},
    };
    for (const auto& row : rows) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, row.text.size()}) {
            for (const bool quick : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + ", pieces of " + std::to_string(piece) +
                             (quick ? ", quick" : ""));
                const Seen seen = SplitInPieces(row.text, piece, quick);
                EXPECT_EQ(seen.lines, row.lines);
                EXPECT_EQ(seen.holding, row.holding);
            }
        }
    }
}

TEST(LineSplitter, StopsWhenTheTakerDoes)
{
    LineSplitter splitter;
    std::vector<std::string> lines;
    const std::string text = "a\nb\nc\n";
    EXPECT_FALSE(splitter.Split(text.data(), text.size(), [&](std::string_view line, bool) {
        lines.emplace_back(line);
        return line != "b";
    }));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

// A file with no line end holds no more than the cap, in pieces of any size.
TEST(LineSplitter, AFileWithoutLineEndsHoldsNoMoreThanTheCap)
{
    LineSplitter splitter;
    const std::string piece(1 << 20, 'x');
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(splitter.Split(piece.data(), piece.size(), [](std::string_view, bool) { return true; }));
    bool overlong = false;
    std::size_t handed = 0;
    ASSERT_TRUE(splitter.Split("\n", 1, [&](std::string_view line, bool past) {
        overlong = past;
        handed = line.size();
        return true;
    }));
    EXPECT_TRUE(overlong);
    EXPECT_LE(handed, kMaxLineBytes);
}

// The most samples a file could hold, 16 bytes each, against the memory.
TEST(ReadLimit, AFileIsRefusedByItsSizeAgainstTheMemory)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::uint64_t memory = 16 * kGiB;
    const std::uint64_t largest = LargestFileToRead(memory);
    EXPECT_LE((largest / kShortestLogLine + 1) * 16, memory);
    EXPECT_GT(((largest + 1) / kShortestLogLine + 1) * 16, memory);
    EXPECT_EQ(TooLargeToRead(largest, memory), "");
    EXPECT_EQ(TooLargeToRead(largest + 1, memory), "too large to read (11 GB)");
    EXPECT_EQ(TooLargeToRead(100 * kGiB, memory), "too large to read (100 GB)");
    EXPECT_EQ(TooLargeToRead(100 * kGiB, 0), "") << "the memory unknown: no bound";
    EXPECT_EQ(TooLargeText(kGiB + kGiB / 2), "too large to read (1.5 GB)");
}

} // namespace
} // namespace vesk
