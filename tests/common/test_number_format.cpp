/*
 * Checks the text FormatGeneral and FormatFixed give: general values against a table of plain and
 * exponent forms, fixed ones at two decimals, and both again under a comma-decimal locale.
 */
#include "common/number_format.h"

#include <clocale>
#include "tests/support/row_name.h"
#include <limits>
#include <gtest/gtest.h>

using vesk::FormatFixed;
using vesk::FormatGeneral;

struct GeneralCase { const char* name; double value; const char* text; };

class GeneralForm : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralForm, MatchesTheLogForm)
{
    EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().text);
}

// Six significant digits: 999999 just fits and stays plain, while 9999995 rounds up to
// 1.00000e+007 and loses its trailing zeros.
INSTANTIATE_TEST_SUITE_P(Values, GeneralForm, ::testing::Values(
    GeneralCase{"whole", 1500.0, "1500"},
    GeneralCase{"fraction", 1234.5, "1234.5"},
    GeneralCase{"millions", 2.5e6, "2.5e+006"},
    GeneralCase{"small", 1e-5, "1e-005"},
    GeneralCase{"large", 9.91e40, "9.91e+040"},
    GeneralCase{"hundredExp", 1e100, "1e+100"},
    GeneralCase{"negative", -1500.25, "-1500.25"},
    GeneralCase{"negativeExp", -2.5e-7, "-2.5e-007"},
    GeneralCase{"sixDigits", 12.3456789, "12.3457"},
    GeneralCase{"edgeOfPlain", 999999.0, "999999"},
    GeneralCase{"roundsToExp", 9999995.0, "1e+007"},
    GeneralCase{"smallPlain", 0.0025, "0.0025"},
    GeneralCase{"zero", 0.0, "0"},
    GeneralCase{"infinity", std::numeric_limits<double>::infinity(), "inf"}),
    vesk::test::RowName());

TEST(FixedForm, TwoDecimals)
{
    EXPECT_EQ(FormatFixed(12.3456, 2), "12.35");
    EXPECT_EQ(FormatFixed(7.0, 2), "7.00");
    EXPECT_EQ(FormatFixed(-0.5, 2), "-0.50");
    EXPECT_EQ(FormatFixed(0.004, 2), "0.00");
}

TEST(NumberForm, IgnoresTheUserLocale)
{
    // A comma-decimal locale must not leak into files or the display.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = had ? had : "C";
    // A failed setlocale changes nothing, so the skip has no locale to put back.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(FormatGeneral(1234.5), "1234.5");
    EXPECT_EQ(FormatFixed(12.3456, 2), "12.35");
    // The locale is process-wide and would reach later tests; EXPECT, unlike ASSERT, still gets
    // here after a mismatch.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
