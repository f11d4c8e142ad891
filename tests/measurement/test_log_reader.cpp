// Reading logs as they grow: appends, lines cut across reads, emptied, cut
// back and replaced files, each giving what a fresh read of the file gives;
// and which files count as logs.
#include "measurement/log/log_line.h"
#include "measurement/log/log_reader.h"
#include "measurement/log/read_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_TEST_ASAN 1
#endif
#endif

namespace vesk {
namespace {

// The address space the process holds now, bytes.
std::uint64_t AddressSpaceInUse()
{
    unsigned long pages = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr) {
        if (std::fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

class Following : public test::TempDirTest {
protected:
    void Write(const std::string& text, const char* mode = "ab")
    {
        std::FILE* f = std::fopen(path.c_str(), mode);
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // The follower's samples are those of a reader that starts now.
    void ExpectAsFresh(const LogReader& follower)
    {
        LogReader fresh(path);
        ASSERT_NE(fresh.Poll(), LogReader::Change::Unreadable);
        EXPECT_EQ(follower.Times(), fresh.Times());
        EXPECT_EQ(follower.Values(), fresh.Values());
        EXPECT_EQ(follower.Skipped(), fresh.Skipped());
    }
    static std::string Lines(int from, int to, double base = 1500)
    {
        std::string text;
        for (int i = from; i < to; ++i)
            text += FormatLogLine(i, base + i);
        return text;
    }
    std::string path = PathOf("run.txt");
};

TEST_F(Following, AppendsInPiecesAndLinesCutAcrossReads)
{
    Write("", "wb");
    LogReader reader(path);
    EXPECT_EQ(reader.Poll(), LogReader::Change::Reread);
    const std::string text = Lines(0, 5);
    // Three lines and part of the fourth, then the rest a byte at a time.
    const std::size_t cut = text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 7;
    Write(text.substr(0, cut));
    EXPECT_EQ(reader.Poll(), LogReader::Change::Appended);
    EXPECT_EQ(reader.Size(), 3u);
    for (std::size_t i = cut; i < text.size(); ++i) {
        Write(text.substr(i, 1));
        (void)reader.Poll();
    }
    EXPECT_EQ(reader.Size(), 5u);
    EXPECT_EQ(reader.Poll(), LogReader::Change::None);
    EXPECT_EQ(reader.Generation(), 1u);
    ExpectAsFresh(reader);
}

TEST_F(Following, AFileWrittenAnewIsReadAfresh)
{
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"EmptiedAtANewStartAndShorter", [this] { Write(Lines(0, 2, 10), "wb"); }},
        {"EmptiedAndAlreadyLonger", [this] { Write(Lines(0, 9, 20), "wb"); }},
        {"CutBackMidLine", [this] {
             Write(Lines(0, 9, 20), "wb");
             ASSERT_EQ(::truncate(path.c_str(), 40), 0);
         }},
        {"ReplacedByAnotherFile", [this] {
             const std::string other = PathOf("other.txt");
             std::FILE* o = std::fopen(other.c_str(), "wb");
             std::fputs(Lines(100, 107, 30).c_str(), o);
             std::fclose(o);
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         }},
        {"SameLengthOtherLines", [this] { Write(Lines(0, 6, 40), "wb"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Write(Lines(0, 6), "wb");
        LogReader reader(path);
        ASSERT_EQ(reader.Poll(), LogReader::Change::Reread);
        const std::uint64_t generation = reader.Generation();
        step.change();
        EXPECT_EQ(reader.Poll(), LogReader::Change::Reread);
        EXPECT_GT(reader.Generation(), generation);
        ExpectAsFresh(reader);
        Write(Lines(50, 52));
        EXPECT_EQ(reader.Poll(), LogReader::Change::Appended);
        ExpectAsFresh(reader);
    }
}

TEST_F(Following, MalformedLinesAndTimesGoingBackAreSkippedAndCounted)
{
    Write(Lines(0, 3) + "garbage\r\n" + Lines(1, 2) + "\r\n" + Lines(3, 4), "wb");
    LogReader reader(path);
    (void)reader.Poll();
    EXPECT_EQ(reader.Times(), (SampleVector{0, 1, 2, 3}));
    EXPECT_EQ(reader.Skipped(), 3u); // the garbage, 1.00 after 2.00, the empty line
}

// A long file read afresh by two threads at once gives what one reading
// chunk after chunk gives: times running back across the middle, lines that
// are not log lines in either part (so the back part's samples move), a
// cut last line that a later poll completes, and a middle with no line end.
TEST_F(Following, ReadInTwoPartsAsInOne)
{
    const std::string garbage = "garbage\r\n";
    const struct {
        const char* what;
        std::string text;
        std::string later;
    } rows[] = {
        {"plain", Lines(0, 3000), Lines(3000, 3100)},
        {"not log lines in both parts", garbage + Lines(0, 1500) + garbage + garbage + Lines(1500, 3000) + garbage,
         Lines(3000, 3001)},
        {"the back part runs back", Lines(0, 2000) + Lines(1500, 3500), Lines(3500, 3600)},
        {"the back part lies wholly before", Lines(2000, 3000) + Lines(0, 1500), Lines(3000, 3001)},
        {"a cut last line", Lines(0, 3000) + "3000.00\ts\t15", "00\tOhm\r\n" + Lines(3001, 3002)},
        {"LF only", [] {
             std::string lf;
             for (int i = 0; i < 3000; ++i) {
                 const std::string line = FormatLogLine(i, -i * 1e-3);
                 lf += line.substr(0, line.size() - 2) + "\n";
             }
             return lf;
         }(), ""},
        {"no line end past the middle", Lines(0, 10) + std::string(100000, 'x'), Lines(10, 20)},
        {"more blank lines than room for samples", Lines(0, 2) + std::string(100, '\n') + Lines(2, 4), Lines(4, 5)},
        {"nothing but garbage", std::string(50000, 'x') + "\n" + std::string(50000, 'y') + "\n", Lines(0, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Write(row.text, "wb");
        LogReader two(path, 1);
        LogReader one(path, UINT64_MAX);
        ASSERT_EQ(two.Poll(), LogReader::Change::Reread);
        ASSERT_EQ(one.Poll(), LogReader::Change::Reread);
        EXPECT_EQ(two.Times(), one.Times());
        EXPECT_EQ(two.Values(), one.Values());
        EXPECT_EQ(two.Skipped(), one.Skipped());
        Write(row.later);
        (void)two.Poll();
        ExpectAsFresh(two);
    }
}

TEST_F(Following, AMissingFileSaysWhyAndIsReadOnceItIsThere)
{
    LogReader reader(path);
    EXPECT_EQ(reader.Poll(), LogReader::Change::Unreadable);
    EXPECT_EQ(reader.Error(), "No such file or directory");
    Write(Lines(0, 2), "wb");
    EXPECT_EQ(reader.Poll(), LogReader::Change::Reread);
    EXPECT_EQ(reader.Size(), 2u);
    EXPECT_TRUE(reader.Error().empty());
}

// A file larger than its samples could be in memory (a sparse one costs no
// disk) is refused at once, never read: the follower that had read it lets
// its samples go, and reads it again once it is a log again.
TEST_F(Following, AFileTooLargeForTheMemoryIsRefusedAndLetGo)
{
    Write(Lines(0, 5), "wb");
    LogReader reader(path);
    ASSERT_EQ(reader.Poll(), LogReader::Change::Reread);
    const std::uint64_t size = std::max<std::uint64_t>(std::uint64_t{100} << 30, LargestFileToRead() + 1);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    for (const std::uint64_t readInTwoFrom : {std::uint64_t{1}, UINT64_MAX}) {
        LogReader fresh(path, readInTwoFrom);
        EXPECT_EQ(fresh.Poll(), LogReader::Change::Unreadable);
        EXPECT_EQ(fresh.Error(), TooLargeText(size));
        EXPECT_EQ(fresh.Size(), 0u);
    }
    EXPECT_EQ(reader.Poll(), LogReader::Change::Unreadable);
    EXPECT_EQ(reader.Error(), TooLargeText(size));
    EXPECT_EQ(reader.Size(), 0u);
    Write(Lines(0, 3), "wb");
    EXPECT_EQ(reader.Poll(), LogReader::Change::Reread);
    EXPECT_EQ(reader.Size(), 3u);
    EXPECT_TRUE(reader.Error().empty());
}

// In a child process: reads the file with 48 MB of address space to spare,
// and ends with 0 when that was refused as too large.
[[noreturn]] void ReadWithLittleMemory(const std::string& path, std::uint64_t readInTwoFrom, std::uint64_t size)
{
    const rlimit limit{static_cast<rlim_t>(AddressSpaceInUse() + (std::uint64_t{48} << 20)), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    LogReader reader(path, readInTwoFrom);
    const bool refused = reader.Poll() == LogReader::Change::Unreadable && reader.Error() == TooLargeText(size) &&
                         reader.Size() == 0;
    std::_Exit(refused ? 0 : 1);
}

// Memory that runs out while reading (here a limit on address space below
// what the samples take, in a child process) is the same refusal, read in
// one part or in two, never an abort.
TEST_F(Following, MemoryThatRunsOutWhileReadingIsTheSameRefusal)
{
#ifdef VESK_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer takes its own memory past any limit, and ends the process when it cannot";
#endif
    // 6,000,000 of the shortest log lines: 96 MB of samples from 66 MB of file.
    const std::string line = "0\ts\t0\tOhm\n";
    std::string text;
    for (int i = 0; i < 6000000; ++i)
        text += line;
    Write(text, "wb");
    const std::uint64_t size = text.size();
    text = std::string();
    for (const std::uint64_t readInTwoFrom : {std::uint64_t{1}, UINT64_MAX}) {
        EXPECT_EXIT(ReadWithLittleMemory(path, readInTwoFrom, size), ::testing::ExitedWithCode(0), "")
            << (readInTwoFrom == 1 ? "in two" : "in one");
    }
}

TEST_F(Following, OnlyFilesThatStartWithALogLineAreLogs)
{
    const std::string line = FormatLogLine(0.32, 1500);
    const struct {
        std::string text;
        bool log;
    } rows[] = {{line, true},
                {line.substr(0, 10), false}, // a run's first line, cut off
                {"", false},
                {"Vesk Document\n", false},
                {line + "not a line\r\n", true},
                {std::string(300, '1') + line, false}}; // a first line longer than any the log writes
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        Write(row.text, "wb");
        EXPECT_EQ(IsLogFile(path), row.log);
    }
    EXPECT_FALSE(IsLogFile(PathOf("missing.txt")));
}

} // namespace
} // namespace vesk
