/*
 * Checks the parts that replies are built from as plain function calls, with no terminal or client
 * involved. Number formatting and query recognition run from tables whose rows name the tests. The
 * resistor model is given its sample times, so even the reading at one day needs no waiting, and
 * the fault names are checked by parsing the printed list back.
 */
#include "tools/sim_reply.h"

#include <gtest/gtest.h>
#include "tests/support/row_name.h"

using namespace vesk::sim;

struct NumberCase { const char* name; double value; const char* text; };

class InstrumentNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(InstrumentNumber, HasTheInstrumentForm)
{
    EXPECT_EQ(FormatInstrumentNumber(GetParam().value), GetParam().text);
}

// Each text is 13 characters: sign, digit, point, six decimals, E, exponent sign and two exponent
// digits. At six decimals 9.9999999 rounds to ten, so the exponent must go up with it.
INSTANTIATE_TEST_SUITE_P(Values, InstrumentNumber, ::testing::Values(
    NumberCase{"volts", 1.5, "+1.500000E+00"},
    NumberCase{"milliamps", 1e-3, "+1.000000E-03"},
    NumberCase{"statusWord", 21508.0, "+2.150800E+04"},
    NumberCase{"negative", -0.25, "-2.500000E-01"},
    NumberCase{"zero", 0.0, "+0.000000E+00"},
    NumberCase{"overflowMark", 9.91e37, "+9.910000E+37"},
    NumberCase{"roundsUp", 9.9999999, "+1.000000E+01"}),
    vesk::test::RowName());

struct QueryCase { const char* name; const char* line; bool isRead; };

class ReadQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ReadQuery, IsRecognised)
{
    EXPECT_EQ(IsReadQuery(GetParam().line), GetParam().isRead);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadQuery, ::testing::Values(
    QueryCase{"asSent", ":READ?", true},
    QueryCase{"lowerCase", ":read?", true},
    QueryCase{"noColon", "READ?", true},
    QueryCase{"strayNewline", "\n:READ?", true},
    QueryCase{"noQuestionMark", ":READ", false},
    QueryCase{"trailingText", ":READ?X", false},
    QueryCase{"otherCommand", ":OUTP ON", false},
    QueryCase{"empty", "", false}),
    vesk::test::RowName());

TEST(ResistorModel, ReadsAboutFifteenHundredOhmsAtOneMilliamp)
{
    ResistorModel model(7);
    for (double t : {0.0, 150.0, 450.0, 86400.0}) {
        const Reading r = model.Sample(t);
        EXPECT_NEAR(r.voltage * 1000.0, 1500.0, 10.0) << "at " << t << " s";
        EXPECT_DOUBLE_EQ(r.current, 1e-3);
        EXPECT_DOUBLE_EQ(r.resistance, r.voltage / r.current);
        EXPECT_DOUBLE_EQ(r.timestamp, t);
    }
}

TEST(ResistorModel, SeedMakesNoiseReproducible)
{
    ResistorModel a(3), b(3), c(4);
    const double first = a.Sample(1.0).voltage;
    EXPECT_EQ(first, b.Sample(1.0).voltage);
    EXPECT_NE(first, c.Sample(1.0).voltage);
    // Sampled at the same time as the first draw, so drift over time cannot explain the
    // difference.
    EXPECT_NE(first, a.Sample(1.0).voltage) << "noise must vary from sample to sample";
}

TEST(FaultNames, EveryListedNameIsKnownAndOthersAreNot)
{
    const std::string names = FaultNames();
    std::size_t start = 0;
    int count = 0;
    while (start < names.size()) {
        // The last name has no separator after it, so npos is cut to the end of the string, and
        // start then lands past it and ends the loop. For "a, bc" the pieces end at 1 and 5.
        const std::size_t end = std::min(names.find(", ", start), names.size());
        EXPECT_TRUE(FaultFromName(names.substr(start, end - start))) << names.substr(start, end - start);
        start = end + 2;
        ++count;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(FaultFromName("hang-up"), Fault::HangUp);
    EXPECT_FALSE(FaultFromName("fire"));
    EXPECT_FALSE(FaultFromName("Silent")) << "names are exact";
}
