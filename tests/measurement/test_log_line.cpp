// The log line: the writer's fixed form, the reader's accepted and refused
// forms, and every line the writer makes read back as the numbers it
// printed: the value as the double its "%g" text denotes, the time to its
// hundredths.
#include "common/number_format.h"
#include "measurement/log/log_line.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>

namespace vesk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

struct FormCase {
    const char* name;
    double time;
    double value;
    const char* line;
};

class LogLineWriting : public ::testing::TestWithParam<FormCase> {};

TEST_P(LogLineWriting, HasTheFixedForm)
{
    EXPECT_EQ(FormatLogLine(GetParam().time, GetParam().value), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Samples, LogLineWriting, ::testing::Values(
    FormCase{"typical", 12.3456, 1500, "12.35\ts\t1500\tOhm\r\n"},
    FormCase{"wholeSeconds", 7, 1234.5, "7.00\ts\t1234.5\tOhm\r\n"},
    FormCase{"mega", 3.004, 2.5e6, "3.00\ts\t2.5e+006\tOhm\r\n"},
    FormCase{"tiny", 1, 1e-5, "1.00\ts\t1e-005\tOhm\r\n"},
    FormCase{"huge", 1, 9.91e40, "1.00\ts\t9.91e+040\tOhm\r\n"},
    FormCase{"negative", -0.5, -1500, "-0.50\ts\t-1500\tOhm\r\n"}),
    test::RowName());

struct ReadCase {
    const char* name;
    const char* line;
    bool ok;
    double time = 0;
    double value = 0;
};

class LogLineReading : public ::testing::TestWithParam<ReadCase> {};

// Texts spelled out: lines of other programs, of other locales, cut or
// edited by hand, and the forms the reader must take beyond the writer's.
TEST_P(LogLineReading, IsReadAsTheWriterMeantIt)
{
    const ReadCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Lines, LogLineReading, ::testing::Values(
    ReadCase{"Plain", "12.00\ts\t1499.83\tOhm\r", true, 12.0, 1499.83},
    ReadCase{"WithoutCarriageReturn", "0.32\ts\t1500\tOhm", true, 0.32, 1500},
    ReadCase{"ThreeDigitExponent", "9999999.99\ts\t2.5e+006\tOhm\r", true, 9999999.99, 2.5e6},
    ReadCase{"TimeBeyondExactHundredths", "99999999999999.99\ts\t23456\tOhm\r", true, 99999999999999.99, 23456},
    ReadCase{"NegativeSmall", "1.00\ts\t-1e-005\tOhm\r", true, 1.0, -1e-5},
    ReadCase{"Overrange", "3.00\ts\t9.91e+037\tOhm\r", true, 3.0, 9.91e37},
    ReadCase{"NotANumber", "4.00\ts\tnan\tOhm\r", true, 4.0, kNaN},
    ReadCase{"NegativeNotANumber", "4.00\ts\t-nan\tOhm\r", true, 4.0, kNaN},
    ReadCase{"Infinite", "5.00\ts\tinf\tOhm\r", true, 5.0, INFINITY},
    ReadCase{"MinusInfinite", "5.00\ts\t-inf\tOhm\r", true, 5.0, -INFINITY},
    ReadCase{"Empty", "", false},
    ReadCase{"OnlyCarriageReturn", "\r", false},
    ReadCase{"CommaDecimal", "1,00\ts\t1499,83\tOhm\r", false},
    ReadCase{"SpacesForTabs", "1.00 s 1499.83 Ohm\r", false},
    ReadCase{"OtherUnit", "1.00\ts\t1499.83\tV\r", false},
    ReadCase{"MissingValue", "1.00\ts\t\tOhm\r", false},
    ReadCase{"TrailingText", "1.00\ts\t1499.83x\tOhm\r", false},
    ReadCase{"TimeNotANumber", "nan\ts\t1\tOhm\r", false},
    ReadCase{"InfiniteTime", "inf\ts\t1\tOhm\r", false},
    ReadCase{"ExtraField", "1.00\ts\t2\tOhm\tmore\r", false}),
    test::RowName());

// The double a printed number denotes, as a full parse reads it.
double Denoted(const std::string& text)
{
    double out = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    EXPECT_TRUE(res.ec == std::errc() && res.ptr == text.data() + text.size()) << text;
    return out;
}

bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Writes the line, reads it back and checks each number against its text;
// an ASSERT in the caller stops a sweep at its first wrong line.
::testing::AssertionResult RoundTrips(double time, double value)
{
    const std::string line = FormatLogLine(time, value);
    double t = 0, v = 0;
    if (!ParseLogLine(line.substr(0, line.size() - 1), t, v))
        return ::testing::AssertionFailure() << "not read back: " << line;
    const std::string timeText = FormatFixed(time, 2);
    const std::string valueText = FormatGeneral(value);
    if (!Same(v, Denoted(valueText)))
        return ::testing::AssertionFailure() << valueText << " read as " << v;
    // Six significant digits: half a unit of the sixth from the value written.
    if (std::isfinite(value) && !(std::fabs(v - value) <= 5e-6 * std::fabs(value)))
        return ::testing::AssertionFailure() << value << " printed as " << valueText;
    if (t != Denoted(timeText))
        return ::testing::AssertionFailure() << timeText << " read as " << t;
    // To its hundredths: half of one, and what a double cannot hold finer.
    if (!(std::fabs(t - time) <= 0.005 + 2 * std::fabs(time) * std::numeric_limits<double>::epsilon()))
        return ::testing::AssertionFailure() << time << " printed as " << timeText;
    return ::testing::AssertionSuccess();
}

struct RoundTripCase {
    const char* name;
    double time;  // s
    double value; // Ohm
};

class LogLineRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LogLineRoundTrip, ReadsBackWhatWasPrinted)
{
    EXPECT_TRUE(RoundTrips(GetParam().time, GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Edges, LogLineRoundTrip, ::testing::Values(
    RoundTripCase{"Zero", 0, 0},
    RoundTripCase{"NegativeZero", -0.0, -0.0},
    RoundTripCase{"Negative", 1.5, -1499.83},
    RoundTripCase{"NegativeTime", -0.5, 1500},
    RoundTripCase{"TimeRoundsUp", 0.005, 1500},
    RoundTripCase{"TimeRoundsToTheNextSecond", 59.999, 1500},
    RoundTripCase{"SixDigitsRounded", 1, 1234567.89},
    RoundTripCase{"Tiny", 1, 1e-300},
    RoundTripCase{"Subnormal", 1, 4.2e-320},
    RoundTripCase{"TiniestDouble", 1, kTiniest},
    RoundTripCase{"Huge", 1, 1e300},
    RoundTripCase{"LargestDouble", 1, kMax},
    RoundTripCase{"NegativeLargest", 1, -kMax},
    RoundTripCase{"Overrange", 1, 9.91e37},
    RoundTripCase{"ThreeDigitExponent", 1, 1e100},
    RoundTripCase{"ThreeDigitNegativeExponent", 1, -2.5e-123},
    RoundTripCase{"PowerTwentyTwo", 1, 1.5e22},
    RoundTripCase{"PowerTwentyThree", 1, 1.5e23},
    RoundTripCase{"NotANumber", 1, kNaN},
    RoundTripCase{"NegativeNotANumber", 1, -kNaN},
    RoundTripCase{"Infinite", 1, kInf},
    RoundTripCase{"MinusInfinite", 1, -kInf},
    RoundTripCase{"LongestRun", 10000000, 1500},
    RoundTripCase{"ThirteenWholeDigits", 9999999999999.99, 1500},
    RoundTripCase{"FourteenWholeDigits", 99999999999999.99, 1500},
    RoundTripCase{"BeyondExactIntegers", 9007199254740993.0, 1500},
    RoundTripCase{"HugeTime", 1e20, 1500}),
    test::RowName());

// Values over the whole range of doubles (any bit pattern that is a
// finite number) and over the decades a resistance has; times over a long
// run and beyond.
TEST(LogLineRoundTrip, RandomSweepReadsBackEveryWrittenNumber)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> decades(-40, 40);
    std::uniform_real_distribution<double> seconds(0, 1e7);
    std::uniform_real_distribution<double> longSeconds(0, 1e15);
    for (int i = 0; i < 200000; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            value = (i % 4 ? -1 : 1) * std::pow(10.0, decades(random));
        } else {
            do
                value = std::bit_cast<double>(random());
            while (!std::isfinite(value));
        }
        const double time = i % 10 == 0 ? longSeconds(random) : seconds(random);
        ASSERT_TRUE(RoundTrips(time, value)) << "line " << i;
    }
}

// The fast paths' limits, on both sides: each text reads as from_chars
// reads it.
TEST(LogLineFields, FastPathsAgreeWithTheFullParseAtTheirLimits)
{
    const char* times[] = {"0.00",           "0.01",           "00012.34",         "9999999999999.99",
                           "9999999999999.995", "99999999999999.99", "1.5",          "-0.50",
                           "4503599627370496.00", "0.125"};
    for (const char* text : times) {
        double out = 0;
        ASSERT_TRUE(ReadLogTime(text, out)) << text;
        EXPECT_EQ(out, Denoted(text)) << text;
    }
    const char* values[] = {"0",  "-0", "123456789012345", "1234567890123456", "0.000000000000000123456789012345",
                            "1e22", "1e23", "1.5e-022", "1.5e-023", "123456789012345e-22", "-9.99999e+021",
                            "9.91e+037", "1e-005", "00001500", "1.", ".5", "inf", "-inf"};
    for (const char* text : values) {
        double out = 0;
        ASSERT_TRUE(ReadLogValue(text, out)) << text;
        EXPECT_EQ(out, Denoted(text)) << text;
    }
    double out = 0;
    for (const char* refused : {"", "-", "+1", ".", "e5", "1e", "1e+", "1.5x", " 1"})
        EXPECT_FALSE(ReadLogValue(refused, out)) << '"' << refused << '"';
}

// The one-pass scan of a long log takes the writer's lines whole, LF and
// all, and reads them to the very doubles ParseLogLine gives; anything else
// it leaves to ParseLogLine, which takes or refuses it.
TEST(LogLineScan, TakesTheWritersLinesAsParseLogLineReadsThem)
{
    const struct {
        std::string text;
        bool scanned;
    } rows[] = {
        {FormatLogLine(0.32, 1500.04), true},
        {FormatLogLine(12345.67, -2.5e6), true},
        {FormatLogLine(9999999999999.99, 1.5e-21), true},
        {"1.00\ts\t1500.5\tOhm\n", true},
        {"1.00\ts\t1500.5\tOhm\r\n1.01\ts\t1\tOhm\r\n", true},
        {FormatLogLine(4.32, 9.91e37), false},   // beyond 10^22: the full parse
        {FormatLogLine(2.32, kNaN), false},
        {FormatLogLine(99999999999999.99, 1), false}, // 14 whole digits
        {"1.00\ts\t1500.5\tOhm\r", false},     // no LF yet
        {"1.00\ts\t1500.5\tOhm", false},
        {"1.00\ts\t1500.5\tOhm\r\r\n", false},
        {"1.00\ts\t1500.5\tOhm\tOhm\r\n", false},
        {"1.00\ts\t1500.5\tOhms\r\n", false},
        {"1.00\tm\t1500.5\tOhm\r\n", false},
        {"+1.00\ts\t1500.5\tOhm\r\n", false},
        {"1.0\ts\t1500.5\tOhm\r\n", false},
        {"1.00\ts\t+1500.5\tOhm\r\n", false},
        {"1.00\ts\t\tOhm\r\n", false},
        {"1.00\ts\t" + std::string(100, '0') + "1\tOhm\r\n", false}, // long: the general way
        {"1.00\ts\t1500.5\tOh", false},
        // The word-at-a-time reading's edges (the rows are padded past its
        // 64 bytes below): 8 and 9 digits in a part, 15 and 16 in all.
        {"12345678.99\ts\t-12345678.1234567\tOhm\r\n", true},
        {"123456789.99\ts\t1\tOhm\n", true},
        {"1.00\ts\t123456789.5\tOhm\r\n", true},
        {"1.00\ts\t1.123456789\tOhm\r\n", true},
        {"1.00\ts\t12345678.12345678\tOhm\r\n", false},
        {"1.00\ts\t00000000.00000001\tOhm\r\n", true},
        {"1.00\ts\t-0\tOhm\r\n", true},
        {"1.00\ts\t1500.\tOhm\r\n", true},
        {"1.00\ts\t.5\tOhm\r\n", true},
        {"1.00\ts\t1.5e3\tOhm\r\n", true},
        {"1.00\ts\t1.5:\tOhm\r\n", false},
        {"1.00\ts\t1/5\tOhm\r\n", false},
        {"1.00\ts", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        double t = -1, v = -1;
        const std::size_t taken = ScanLogLine(row.text.data(), row.text.size(), t, v);
        EXPECT_EQ(taken != 0, row.scanned);
        // The same line with a long log's next lines behind it, which
        // the word-at-a-time reading needs: the same answer.
        const std::string padded = row.text + std::string(80, 'x');
        double pt2 = -1, pv2 = -1;
        const std::size_t paddedTaken = ScanLogLine(padded.data(), padded.size(), pt2, pv2);
        if (row.text.find('\n') != std::string::npos) {
            EXPECT_EQ(paddedTaken, taken);
            if (taken != 0) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(pt2), std::bit_cast<std::uint64_t>(t));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(pv2), std::bit_cast<std::uint64_t>(v));
            }
        }
        if (taken == 0)
            continue;
        ASSERT_LE(taken, row.text.size());
        EXPECT_EQ(row.text[taken - 1], '\n');
        EXPECT_EQ(row.text.find('\n'), taken - 1);
        double pt = 0, pv = 0;
        ASSERT_TRUE(ParseLogLine(std::string_view(row.text).substr(0, taken - 1), pt, pv));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(t), std::bit_cast<std::uint64_t>(pt));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(pv));
    }
}

// The fuzzer's seed of a log as the program writes it is the writer's.
TEST(LogLineSeeds, TheWrittenLogSeedIsTheWritersOutput)
{
    std::ifstream seed(VESK_SOURCE_DIR "/fuzz/measurement/corpus/fuzz_log_line/log.txt", std::ios::binary);
    ASSERT_TRUE(seed) << "the seed corpus is missing";
    const std::string text((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, FormatLogLine(0.32, 1500.04) + FormatLogLine(1.32, 2.5e6) + FormatLogLine(2.32, kNaN) +
                        FormatLogLine(3.32, -1e-5) + FormatLogLine(4.32, 9.91e37) +
                        FormatLogLine(9999999999999.99, 1e100));
}

} // namespace
} // namespace vesk
