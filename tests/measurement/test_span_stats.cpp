// The span's figures against plain loops written out here, over random
// logs with outages, failed samples and runs of equal values.
#include "common/sample_gaps.h"
#include "measurement/stats/span_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vesk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RandomLog {
    std::vector<double> t, v;
};

// A day-long run far from 0 s (as a continued run is), a sample a second
// with two-decimal times, a drift under noise, outages, NaN and inf values.
RandomLog MakeLog(unsigned seed, std::size_t n)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 0.02);
    RandomLog log;
    double t = 1e6 + 0.32;
    for (std::size_t i = 0; i < n; ++i) {
        if (unit(random) < 0.01)
            t += std::floor(unit(random) * 300) + 2; // an outage
        const double u = unit(random);
        log.t.push_back(std::round(t * 100) / 100);
        log.v.push_back(u < 0.02 ? kNaN : u < 0.025 ? std::numeric_limits<double>::infinity()
                                                    : 1500 + 1e-4 * (t - 1e6) + noise(random));
        t += 1;
    }
    return log;
}

// The figures as a reader would first write them: long double, one loop each.
SpanStats Reference(const RandomLog& log, double gapAfter, double from, double to)
{
    SpanStats s;
    std::vector<long double> t, v;
    double previous = kNaN;
    for (std::size_t i = 0; i < log.t.size(); ++i) {
        if (log.t[i] < from || log.t[i] > to)
            continue;
        ++s.count;
        if (s.count == 1)
            s.firstTime = log.t[i];
        s.lastTime = log.t[i];
        if (s.count > 1 && log.t[i] - previous > gapAfter) {
            ++s.gaps;
            s.gapSeconds += log.t[i] - previous;
        }
        previous = log.t[i];
        if (!std::isfinite(log.v[i])) {
            ++s.noValue;
            continue;
        }
        if (v.empty() || log.v[i] < s.min)
            s.min = log.v[i], s.minTime = log.t[i];
        if (v.empty() || log.v[i] > s.max)
            s.max = log.v[i], s.maxTime = log.t[i];
        t.push_back(log.t[i]);
        v.push_back(log.v[i]);
    }
    const long double n = static_cast<long double>(v.size());
    long double st = 0, sv = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        st += t[i], sv += v[i];
    if (v.empty())
        return s;
    s.mean = static_cast<double>(sv / n);
    long double vv = 0, tv = 0, tt = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        vv += (v[i] - sv / n) * (v[i] - sv / n);
        tv += (t[i] - st / n) * (v[i] - sv / n);
        tt += (t[i] - st / n) * (t[i] - st / n);
    }
    if (v.size() > 1)
        s.stdDev = static_cast<double>(std::sqrt(vv / (n - 1)));
    if (v.size() > 1 && tt > 0)
        s.driftPerHour = static_cast<double>(tv / tt * 3600);
    return s;
}

void ExpectClose(double got, double want, double tolerance, const char* what)
{
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << what << " is " << got << ", expected none";
    else
        EXPECT_NEAR(got, want, tolerance) << what;
}

void ExpectSame(const SpanStats& got, const SpanStats& want)
{
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.noValue, want.noValue);
    EXPECT_EQ(got.gaps, want.gaps);
    ExpectClose(got.gapSeconds, want.gapSeconds, 1e-6, "gap length");
    ExpectClose(got.firstTime, want.firstTime, 0, "first time");
    ExpectClose(got.lastTime, want.lastTime, 0, "last time");
    ExpectClose(got.min, want.min, 0, "minimum");
    ExpectClose(got.minTime, want.minTime, 0, "time of the minimum");
    ExpectClose(got.max, want.max, 0, "maximum");
    ExpectClose(got.maxTime, want.maxTime, 0, "time of the maximum");
    ExpectClose(got.mean, want.mean, 1e-9, "mean");
    ExpectClose(got.stdDev, want.stdDev, 1e-9, "standard deviation");
    ExpectClose(got.driftPerHour, want.driftPerHour, 1e-7, "drift");
}

struct Span {
    double from, to; // offsets from the log's first time; to < 0: past its end
};

TEST(SpanStatsTest, AgreesWithPlainLoopsOverWholeRunsAndSpans)
{
    const Span spans[] = {
        {-10, -1},      // the whole run and more
        {0, 0},         // the first sample alone: no spread, no drift
        {0.5, 0.9},     // between two samples: none
        {100, 2000},    // inside, across outages
        {-5000, -4000}, // before the first
        {3000.3, 3000.31},
    };
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const RandomLog log = MakeLog(seed, 5000);
        const double gapAfter = GapAfter(log.t.data(), log.t.size(), 0);
        ASSERT_NEAR(gapAfter, 1.5, 1e-6);
        for (const Span& span : spans) {
            const double from = log.t.front() + span.from;
            const double to = span.to < 0 ? log.t.back() - span.to : log.t.front() + span.to;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", span " << span.from << " to " << span.to);
            ExpectSame(ComputeSpanStats(log.t.data(), log.v.data(), log.t.size(), gapAfter, from, to),
                       Reference(log, gapAfter, from, to));
        }
    }
}

TEST(SpanStatsTest, SamplesWithoutAValueAreCountedApart)
{
    const std::vector<double> t = {0, 1, 2, 3, 10};
    const std::vector<double> v = {kNaN, 5, kNaN, 7, kNaN};
    const SpanStats s = ComputeSpanStats(t.data(), v.data(), t.size(), 1.5, 0, 10);
    EXPECT_EQ(s.count, 5u);
    EXPECT_EQ(s.noValue, 3u);
    EXPECT_EQ(s.gaps, 1u);
    EXPECT_EQ(s.gapSeconds, 7);
    EXPECT_EQ(s.mean, 6);
    EXPECT_EQ(s.driftPerHour, 3600);
    const SpanStats none = ComputeSpanStats(t.data(), v.data(), t.size(), 1.5, 2, 2);
    EXPECT_EQ(none.count, 1u);
    EXPECT_TRUE(std::isnan(none.min) && std::isnan(none.mean) && std::isnan(none.stdDev));
}

// Values of 10^3 with a spread of 10^-3: the sums of raw squares would
// cancel it away entirely.
TEST(SpanStatsTest, SmallSpreadOnALargeValueSurvives)
{
    std::vector<double> t, v;
    for (int i = 0; i < 100000; ++i) {
        t.push_back(1e7 + i);
        v.push_back(1000 + (i % 2 == 0 ? 1e-3 : -1e-3));
    }
    const SpanStats s = ComputeSpanStats(t.data(), v.data(), t.size(), 1.5, 0, 2e7);
    EXPECT_NEAR(s.stdDev, 1e-3 * std::sqrt(100000 / 99999.0), 1e-11); // the sample's: n - 1
    EXPECT_NEAR(s.driftPerHour, 0, 1e-6);
}

} // namespace
} // namespace vesk
