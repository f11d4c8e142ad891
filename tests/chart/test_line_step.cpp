// Where a line's pixel lies across its longer axis when the line starts
// part-way along: exact at the extremes of int coordinates, where
// 2 * i * minor no longer fits in 64 bits. Expected values are
// floor((2*i*minor + major) / (2*major)) and its remainder, worked out in
// exact integer arithmetic.
#include "chart/image_dc.h"
#include "tests/support/row_name.h"
#include "chart/line_step.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

using namespace vesk;

namespace {

constexpr long long kLongest = 4294967295LL; // INT_MIN to INT_MAX, in steps

struct StepCase {
    const char* name;
    long long i;
    long long minor;
    long long major;
    long long q;
    long long r;
};

class LineSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LineSteps, ExactQuotientAndRemainder)
{
    const StepCase& c = GetParam();
    const LineStep step = LineStepAt(c.i, c.minor, c.major);
    EXPECT_EQ(step.q, c.q);
    EXPECT_EQ(step.r, c.r);
}

INSTANTIATE_TEST_SUITE_P(Extremes, LineSteps, ::testing::Values(
    StepCase{"diagonalEnteringAtZero", 2147483648LL, kLongest, kLongest, 2147483648LL, kLongest},
    StepCase{"diagonalLastStep", kLongest - 1, kLongest, kLongest, kLongest - 1, kLongest},
    StepCase{"largestProduct", kLongest - 1, kLongest - 1, kLongest, 4294967293LL, 4294967297LL},
    StepCase{"nearlyDiagonalJustBelowHalf", 2147483648LL, kLongest - 1, kLongest, 2147483647LL, 8589934589LL},
    StepCase{"firstStepSteepest", 1, kLongest - 1, kLongest, 1, 4294967293LL},
    StepCase{"justBeforeTheMidpoint", 2147483647LL, 1, kLongest, 0, 8589934589LL},
    StepCase{"atTheMidpoint", 2147483648LL, 1, kLongest, 1, 1},
    StepCase{"exactHalfGoesAwayFromTheStart", 2147483647LL, 1, kLongest - 1, 1, 0},
    StepCase{"flat", kLongest - 1, 0, kLongest, 0, kLongest},
    StepCase{"smallExactHalf", 5, 3, 10, 2, 0}),
    vesk::test::RowName());

struct FarLineCase {
    const char* name;
    POINT from;
    POINT to;
    int rowOffset; // every visible pixel is (x, x + rowOffset)
};

class FarLines : public ::testing::TestWithParam<FarLineCase> {};

// Lines across the whole int range whose slope is a hair off 1: where they
// cross the image the true line lies just off half a pixel from a pixel
// centre, so only exact arithmetic picks the right row.
TEST_P(FarLines, CrossTheImageOnTheNearestRow)
{
    const FarLineCase& c = GetParam();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    {
        CImageDC dc(&image);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
    }
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < 20; ++x)
        if (x + c.rowOffset >= 0 && x + c.rowOffset < 20)
            expected.insert({x, x + c.rowOffset});
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixel(x, y) != 0xFFFFFFFF)
                drawn.insert({x, y});
    EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(Extremes, FarLines, ::testing::Values(
    FarLineCase{"startRowPlusOne", {INT_MIN, INT_MIN + 1}, {INT_MAX, INT_MAX}, 0},
    FarLineCase{"startRowPlusOneBackward", {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 1}, 0},
    FarLineCase{"endRowMinusOne", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 1}, -1}),
    vesk::test::RowName());

} // namespace
