/*
 * Checks how a raw instrument reply becomes numbers: FilterReply first drops characters such as
 * letters and spaces, then ParseReply stores up to four leading comma-separated fields in the
 * caller's array and returns how many it stored.
 */
#include "measurement/line/reply_parse.h"

#include <cmath>
#include "tests/support/row_name.h"
#include <gtest/gtest.h>

using namespace vesk;

struct ParseCase {
    const char* name;
    const char* reply;
    const char* filtered;
    int fields;
    double expect[4]; // previous values are 7, 8, 9, 10
};

class ReplyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReplyParse, FiltersThenReadsUpToFourFields)
{
    const auto& c = GetParam();
    // Distinct starting values show which fields were left alone: twoFields stores 1 and 2 and
    // must still find 9 and 10 behind them.
    double reading[4] = {7, 8, 9, 10};
    const std::string filtered = FilterReply(c.reply);
    EXPECT_EQ(filtered, c.filtered);
    EXPECT_EQ(ParseReply(filtered, reading), c.fields);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(reading[k], c.expect[k]) << "field " << k + 1;
}

// Parsing ends at the first empty field, so "1,,3" stores only the 1 and its 3 is not reached.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyParse, ::testing::Values(
    ParseCase{"instrumentReply", "+1.5E+00,+2.0E-03,+3.0E+03,+4.0E+01,+5.0E+00\r",
              "+1.5E+00,+2.0E-03,+3.0E+03,+4.0E+01,+5.0E+00", 4, {1.5, 0.002, 3000, 40}},
    ParseCase{"spacesAndUnits", "1.5 V, 2 A, 3 Ohm, 4 s\r\n", "1.5,2,3,4", 4, {1.5, 2, 3, 4}},
    ParseCase{"droppedLettersJoin", "1x2,3", "12,3", 2, {12, 3, 9, 10}},
    ParseCase{"semicolonStops", "1.0;2.0,3.0", "1.0;2.0,3.0", 1, {1.0, 8, 9, 10}},
    ParseCase{"twoFields", "+1.0E+00,+2.0E+00\r", "+1.0E+00,+2.0E+00", 2, {1, 2, 9, 10}},
    ParseCase{"empty", "", "", 0, {7, 8, 9, 10}},
    ParseCase{"garbageOnly", "?!xyz#\r", "", 0, {7, 8, 9, 10}},
    ParseCase{"leadingComma", ",1,2", ",1,2", 0, {7, 8, 9, 10}},
    ParseCase{"emptySecondField", "1,,3", "1,,3", 1, {1, 8, 9, 10}}),
    vesk::test::RowName());

TEST(ReplyParseLimits, OverflowGivesInfinityAsAField)
{
    double reading[4] = {0, 0, 0, 0};
    // Out-of-range numbers still count as fields, the underflow to zero included, hence 3.
    EXPECT_EQ(ParseReply(FilterReply("1E999,-1E999,1E-999\r"), reading), 3);
    EXPECT_TRUE(std::isinf(reading[0]) && reading[0] > 0);
    EXPECT_TRUE(std::isinf(reading[1]) && reading[1] < 0);
    EXPECT_EQ(reading[2], 0.0);
}

TEST(ReplyParseLimits, FilterLooksAtNoMoreThan250Bytes)
{
    // Each byte is a digit the filter keeps, so the result's length tells how many of the 300 were
    // read.
    std::string reply(300, '1');
    EXPECT_EQ(FilterReply(reply.c_str()).size(), 250u);
}
