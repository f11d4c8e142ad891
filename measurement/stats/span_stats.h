#pragma once
// The figures of a span of a log's samples: how many, where they break off,
// their extremes, mean, spread and drift. Exact over every sample of the
// span, whatever a chart draws of it.
#include <cstddef>
#include <limits>

namespace vesk {

struct SpanStats {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    std::size_t count = 0;    // samples in the span, with or without a value
    std::size_t noValue = 0;  // of them, those whose value is not a number (NaN, inf): left out below
    std::size_t gaps = 0;     // steps between samples longer than the gap rule allows
    double gapSeconds = 0;    // their total length
    double firstTime = kNone; // s since Start of the span's first and last sample
    double lastTime = kNone;
    // Over the samples with a value; none (NaN) when there are too few.
    double min = kNone, minTime = kNone; // the first sample at the extreme
    double max = kNone, maxTime = kNone;
    double mean = kNone;
    double stdDev = kNone;       // sample standard deviation (n - 1): two or more values
    double driftPerHour = kNone; // least-squares slope of value on time, per 3600 s
};

// The samples with from <= time <= to of times in order (never
// decreasing); gapAfter is the longest step that is not a gap (0: none is).
SpanStats ComputeSpanStats(const double* time, const double* value, std::size_t count, double gapAfter,
                           double from, double to);

} // namespace vesk
