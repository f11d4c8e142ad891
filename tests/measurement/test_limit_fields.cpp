/*
 * Checks the rules for the three limit texts of a run: low, high and stale time. Each row gives
 * the texts and either the limits they must produce or the field and message of the refusal, and
 * the one test body takes a different path for each kind.
 */
#include "measurement/limits/limit_fields.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using vesk::CheckLimitTexts;
using vesk::LimitField;
using vesk::LimitTexts;
using vesk::RunLimits;

namespace {

struct Case {
    const char* name;
    LimitTexts texts;
    std::optional<LimitField> refused; // none: accepted
    std::string message;
    RunLimits limits = {};
};

class LimitTextCheck : public ::testing::TestWithParam<Case> {};

// Interval 5 s: the stale time must be 10 s at least.
TEST_P(LimitTextCheck, DialogRulesAndWords)
{
    const Case& c = GetParam();
    // Differs from the limits of every accepted row, so the test shows whether the output was
    // written: replaced as a whole on acceptance, left alone on refusal.
    const RunLimits before{1.0, 2.0, 30};
    RunLimits limits = before;
    const auto refusal = CheckLimitTexts(c.texts, 5, &limits);
    if (!c.refused) {
        ASSERT_FALSE(refusal) << refusal->message;
        EXPECT_EQ(limits, c.limits);
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, *c.refused);
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(limits, before);
}

// "2000 Ohm" gives 2000 and a lone space counts as empty. Low must be strictly below high, so 5
// and 5 is refused at Low; a stale time of 9 is below 2 x 5 s = 10.
INSTANTIATE_TEST_SUITE_P(Texts, LimitTextCheck, ::testing::Values(
    Case{"allEmpty", {"", " ", ""}, {}, "", RunLimits{}},
    Case{"allGiven", {"1e3", "2000 Ohm", "10"}, {}, "", RunLimits{1000.0, 2000.0, 10}},
    Case{"highOnly", {"", "1500.5", ""}, {}, "", RunLimits{std::nullopt, 1500.5, std::nullopt}},
    Case{"negativeLow", {"-3", "", ""}, {}, "", RunLimits{-3.0, std::nullopt, std::nullopt}},
    Case{"lowNotANumber", {"abc", "", ""}, LimitField::Low, "Please enter a number."},
    Case{"highBeyondRange", {"", "1e13", ""}, LimitField::High,
         "Please enter a number between -1000000000000 and 1000000000000."},
    Case{"lowEqualsHigh", {"5", "5", ""}, LimitField::Low, vesk::kLowNotBelowHigh},
    Case{"lowAboveHigh", {"6", "5", ""}, LimitField::Low, vesk::kLowNotBelowHigh},
    Case{"staleNotANumber", {"", "", "soon"}, LimitField::Stale, "Please enter an integer."},
    Case{"staleBelowTwoIntervals", {"", "", "9"}, LimitField::Stale,
         "Please enter an integer between 10 and 10000000."}),
    vesk::test::RowName());

} // namespace
