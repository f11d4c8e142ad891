// Reading logs as they grow: the line form the writer makes, read back
// exactly; appends, lines cut across reads, emptied, cut back and replaced
// files, each giving what a fresh read of the file gives.
#include "common/number_format.h"
#include "measurement/log/log_reader.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace vesk {
namespace {

struct LineCase {
    const char* name;
    const char* line;
    bool ok;
    double time = 0;
    double value = 0;
};

class LogLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineReading, IsReadAsTheWriterMeantIt)
{
    const LineCase& c = GetParam();
    double t = -1, v = -1;
    ASSERT_EQ(ParseLogLine(c.line, t, v), c.ok);
    if (!c.ok)
        return;
    EXPECT_EQ(t, c.time);
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(v));
    else
        EXPECT_EQ(v, c.value);
}

const double kNaN = std::nan("");
INSTANTIATE_TEST_SUITE_P(Lines, LogLineReading, ::testing::Values(
    LineCase{"Plain", "12.00\ts\t1499.83\tOhm\r", true, 12.0, 1499.83},
    LineCase{"WithoutCarriageReturn", "0.32\ts\t1500\tOhm", true, 0.32, 1500},
    LineCase{"ThreeDigitExponent", "9999999.99\ts\t2.5e+006\tOhm\r", true, 9999999.99, 2.5e6},
    LineCase{"TimeBeyondExactHundredths", "99999999999999.99\ts\t23456\tOhm\r", true, 99999999999999.99, 23456},
    LineCase{"NegativeSmall", "1.00\ts\t-1e-005\tOhm\r", true, 1.0, -1e-5},
    LineCase{"Overrange", "3.00\ts\t9.91e+037\tOhm\r", true, 3.0, 9.91e37},
    LineCase{"NotANumber", "4.00\ts\tnan\tOhm\r", true, 4.0, kNaN},
    LineCase{"NegativeNotANumber", "4.00\ts\t-nan\tOhm\r", true, 4.0, kNaN},
    LineCase{"Infinite", "5.00\ts\tinf\tOhm\r", true, 5.0, INFINITY},
    LineCase{"MinusInfinite", "5.00\ts\t-inf\tOhm\r", true, 5.0, -INFINITY},
    LineCase{"Empty", "", false},
    LineCase{"OnlyCarriageReturn", "\r", false},
    LineCase{"CommaDecimal", "1,00\ts\t1499,83\tOhm\r", false},
    LineCase{"SpacesForTabs", "1.00 s 1499.83 Ohm\r", false},
    LineCase{"OtherUnit", "1.00\ts\t1499.83\tV\r", false},
    LineCase{"MissingValue", "1.00\ts\t\tOhm\r", false},
    LineCase{"TrailingText", "1.00\ts\t1499.83x\tOhm\r", false},
    LineCase{"TimeNotANumber", "nan\ts\t1\tOhm\r", false},
    LineCase{"ExtraField", "1.00\ts\t2\tOhm\tmore\r", false}),
    test::RowName());

// The fast paths must give the very double a full parse gives, for every
// form the writer makes: times with two decimals, values in "%g".
TEST(LogLineReading, ReadsBackEveryWrittenNumberExactly)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-40, 40);
    std::uniform_real_distribution<double> seconds(0, 1e7);
    for (int i = 0; i < 200000; ++i) {
        const double written = (i % 2 ? -1 : 1) * std::pow(10.0, exponent(random));
        const std::string time = FormatFixed(seconds(random), 2);
        const std::string value = FormatGeneral(written);
        const std::string line = time + "\ts\t" + value + "\tOhm\r";
        double t = 0, v = 0, wantT = 0, wantV = 0;
        ASSERT_TRUE(ParseLogLine(line, t, v)) << line;
        std::from_chars(time.data(), time.data() + time.size(), wantT);
        std::from_chars(value.data(), value.data() + value.size(), wantV);
        ASSERT_EQ(t, wantT) << time;
        ASSERT_EQ(v, wantV) << value;
    }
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
            text += FormatFixed(i, 2) + "\ts\t" + FormatGeneral(base + i) + "\tOhm\r\n";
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
    EXPECT_EQ(reader.Times(), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(reader.Skipped(), 3u); // the garbage, 1.00 after 2.00, the empty line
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

TEST_F(Following, OnlyFilesThatStartWithALogLineAreLogs)
{
    const struct {
        const char* text;
        bool log;
    } rows[] = {{"0.32\ts\t1500\tOhm\r\n", true}, {"0.32\ts\t15", false}, {"", false}, {"Vesk Document\n", false},
                {"0.32\ts\t1500\tOhm\r\nnot a line\r\n", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Write(row.text, "wb");
        EXPECT_EQ(IsLogFile(path), row.log);
    }
    EXPECT_FALSE(IsLogFile(PathOf("missing.txt")));
}

} // namespace
} // namespace vesk
