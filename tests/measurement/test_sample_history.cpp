/*
 * Checks that the sample history keeps the latest 100 samples, oldest first, and fills from index
 * zero again once the run's count is reset. The values are derived from the sample's number, so an
 * entry that is shifted or in the wrong channel shows.
 */
#include "measurement/run/sample_history.h"

#include <gtest/gtest.h>
#include "tests/support/row_name.h"

using namespace vesk;

namespace {
// Sample i (from 1) has time i and channel k value i * 10 + k.
void AddSamples(RunState& run, SampleHistory& history, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        run.elapsedTime = i;
        for (int k = 0; k < 4; ++k)
            run.reading[k] = i * 10 + k;
        // Takes the sample from run, so time and readings must be set first. Sample 12 has 123 in
        // channel 3.
        AppendSample(run, history);
    }
}
} // namespace

// first and last are sample numbers, not indexes: of 250 samples the last 100 remain, from 250 -
// 100 + 1 = 151.
struct WindowCase { const char* name; int samples; int count; int first; int last; };

class HistoryWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HistoryWindow, KeepsTheLatestHundredInTimeOrder)
{
    const auto& c = GetParam();
    RunState run;
    auto history = std::make_unique<SampleHistory>();
    AddSamples(run, *history, 1, c.samples);
    ASSERT_EQ(run.sampleCount, c.count);
    EXPECT_EQ(history->time[0], c.first);
    EXPECT_EQ(history->time[c.count - 1], c.last);
    for (int i = 0; i < c.count; ++i) {
        const int sample = c.first + i;
        ASSERT_EQ(history->time[i], sample) << "entry " << i;
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(history->channel[k][i], sample * 10 + k) << "entry " << i << " channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, HistoryWindow, ::testing::Values(
    WindowCase{"one", 1, 1, 1, 1},
    WindowCase{"full", 100, 100, 1, 100},
    WindowCase{"firstDrop", 101, 100, 2, 101},
    WindowCase{"long", 250, 100, 151, 250}),
    vesk::test::RowName());

TEST(HistoryRestart, NewRunWritesFromIndexZero)
{
    RunState run;
    auto history = std::make_unique<SampleHistory>();
    AddSamples(run, *history, 1, 100);
    // Only the count goes back; the history object is still the full one, and sample 500 must
    // replace its entry 0.
    run.sampleCount = 0; // what a new Start does
    AddSamples(run, *history, 500, 500);
    EXPECT_EQ(run.sampleCount, 1);
    EXPECT_EQ(history->time[0], 500);
    EXPECT_EQ(history->channel[3][0], 5003);
}
