/*
 * Checks how dialog text is read as an integer or a double, and how a double is turned back into
 * text. Three tables each feed one parameterized test; a row holds an input and its exact result,
 * with an empty optional for text that must give no number. The last test repeats one read and one
 * format under a comma locale. That locale belongs to the whole process, so it is saved first and
 * put back before the checks.
 */
#include "measurement/dialog_rules/dialog_parse.h"

#include <clocale>
#include "tests/support/row_name.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using vesk::FormatDialogDouble;
using vesk::ScanDialogDouble;
using vesk::ScanDialogInt;

namespace {

using vesk::test::RowName;

// Expected where the digits run past 64 bits: the scan stops at the nearest bound and does not
// wrap or fail.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

struct IntCase { const char* name; std::string text; std::optional<std::int64_t> value; };

class IntScan : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntScan, ReadsLikePercentD)
{
    // Both sides are optionals, so an unread text and a read 0 count as different results.
    EXPECT_EQ(ScanDialogInt(GetParam().text), GetParam().value);
}

// A number needs a digit straight after the optional sign and ends at the first character that
// cannot continue it: "2.9" gives 2, "- 5" gives nothing. In the row with 62 spaces the 1 is
// character 63 and the 5 is character 64, so 1 comes back.
INSTANTIATE_TEST_SUITE_P(Texts, IntScan, ::testing::Values(
    IntCase{"plain", "1000", 1000},
    IntCase{"unitAfter", "20 s", 20},
    IntCase{"leadingSpace", " 15", 15},
    IntCase{"leadingTabAndNewline", "\t\n 8", 8},
    IntCase{"lettersAfter", "12abc", 12},
    IntCase{"plusSign", "+7", 7},
    IntCase{"minusSign", "-3", -3},
    IntCase{"leadingZeros", "007", 7},
    IntCase{"fractionIgnored", "2.9", 2},
    IntCase{"empty", "", std::nullopt},
    IntCase{"onlySpace", "   ", std::nullopt},
    IntCase{"letters", "abc", std::nullopt},
    IntCase{"signAlone", "-", std::nullopt},
    IntCase{"spaceAfterSign", "- 5", std::nullopt},
    IntCase{"doubleSign", "--5", std::nullopt},
    IntCase{"pointFirst", ".5", std::nullopt},
    IntCase{"beyond32Bits", "99999999999", 99999999999},
    IntCase{"beyond64BitsSaturates", "99999999999999999999999", kInt64Max},
    IntCase{"beyond64BitsNegative", "-99999999999999999999999", kInt64Min},
    // Only the first 63 characters count: the 64th digit is never read.
    IntCase{"digitPast63Ignored", std::string(62, ' ') + "15", 1},
    IntCase{"spacesPast63", std::string(63, ' ') + "15", std::nullopt}),
    RowName());

struct DoubleCase { const char* name; std::string text; std::optional<double> value; };

class DoubleScan : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleScan, ReadsLikePercentLf)
{
    const auto scanned = ScanDialogDouble(GetParam().text);
    // The ASSERT ends the test on a mismatch, so the expected value is not dereferenced while
    // empty.
    ASSERT_EQ(scanned.has_value(), GetParam().value.has_value());
    if (scanned) {
        EXPECT_EQ(*scanned, *GetParam().value);
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// An exponent counts only with digits in it, so "1e+x" is 1; "0x10" ends at the x and is 0.
// Overflow gives an infinity, yet the words inf and nan are refused. After 398 spaces the 2 is
// character 399 and the 5 is dropped.
INSTANTIATE_TEST_SUITE_P(Texts, DoubleScan, ::testing::Values(
    DoubleCase{"half", "0.5", 0.5},
    DoubleCase{"exponent", "1e1", 10.0},
    DoubleCase{"upperExponent", "2.5E-1", 0.25},
    DoubleCase{"signedExponent", "+1e+1", 10.0},
    DoubleCase{"negative", "-10", -10.0},
    DoubleCase{"noLeadingDigit", ".5", 0.5},
    DoubleCase{"noTrailingDigit", "5.", 5.0},
    DoubleCase{"leadingSpace", "  3", 3.0},
    DoubleCase{"unitAfter", "1.5 V", 1.5},
    DoubleCase{"bareExponentLeftAlone", "1e", 1.0},
    DoubleCase{"signedBareExponentLeftAlone", "1e+x", 1.0},
    DoubleCase{"commaEndsNumber", "1,5", 1.0},
    DoubleCase{"hexReadAsZero", "0x10", 0.0},
    DoubleCase{"tooLarge", "1e999", kInf},
    DoubleCase{"tooLargeNegative", "-1e999", -kInf},
    DoubleCase{"tooLargeWithoutExponent", std::string(350, '9'), kInf},
    DoubleCase{"tooSmall", "1e-999", 0.0},
    DoubleCase{"tooSmallFraction", "0.0001e-400", 0.0},
    DoubleCase{"zeroHugeExponent", "0e99999", 0.0},
    DoubleCase{"empty", "", std::nullopt},
    DoubleCase{"letters", "abc", std::nullopt},
    DoubleCase{"pointAlone", ".", std::nullopt},
    DoubleCase{"pointThenExponent", "-.e1", std::nullopt},
    DoubleCase{"doubleSign", "--1", std::nullopt},
    DoubleCase{"infinityWord", "inf", std::nullopt},
    DoubleCase{"nanWord", "nan", std::nullopt},
    // Only the first 399 characters count.
    DoubleCase{"digitPast399Ignored", std::string(398, ' ') + "25", 2.0}),
    RowName());

struct FormatCase { const char* name; double value; const char* text; };

class DoubleShown : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DoubleShown, FifteenDigitsShortest)
{
    EXPECT_EQ(FormatDialogDouble(GetParam().value), GetParam().text);
}

// Trailing zeros are dropped, so 10.0 shows as 10. The largest double at fifteen digits would be
// 1.79769313486232e+308, which is above it.
INSTANTIATE_TEST_SUITE_P(Values, DoubleShown, ::testing::Values(
    FormatCase{"half", 0.5, "0.5"},
    FormatCase{"lowerBound", -10.0, "-10"},
    FormatCase{"upperBound", 10.0, "10"},
    FormatCase{"tenth", 0.1, "0.1"},
    FormatCase{"fifteenDigits", 1.0 / 3.0, "0.333333333333333"},
    // Fifteen digits would round past the largest double and read back as
    // infinity (a fuzzer finding); seventeen keep it.
    FormatCase{"largestDouble", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    FormatCase{"lowestDouble", -std::numeric_limits<double>::max(), "-1.7976931348623157e+308"}),
    RowName());

// A Qt program runs with the user's locale in the C library; a comma locale
// must change neither reading nor showing.
TEST(DialogNumbersInCommaLocale, KeepFullStop)
{
    // Passing nullptr only asks for the current name. The copy is needed because a later setlocale
    // call may overwrite the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const auto scanned = ScanDialogDouble("0.25");
    const std::string shown = FormatDialogDouble(0.5);
    std::setlocale(LC_NUMERIC, previous.c_str());
    // A reader that followed the locale would stop at the full stop and give 0.
    EXPECT_EQ(scanned, 0.25);
    EXPECT_EQ(shown, "0.5");
}

} // namespace
