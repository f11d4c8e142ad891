#include "measurement/stats/span_stats.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// The first pass: counts, gaps, extremes and the sums for the means.
struct FirstPass {
    std::size_t values = 0;
    double sumT = 0, sumV = 0;
};

FirstPass CountAndBound(const double* t, const double* v, std::size_t first, std::size_t end, double gapAfter,
                        SpanStats& s)
{
    FirstPass p;
    for (std::size_t i = first; i < end; ++i) {
        if (i > first && gapAfter > 0 && t[i] - t[i - 1] > gapAfter) {
            ++s.gaps;
            s.gapSeconds += t[i] - t[i - 1];
        }
        const double x = v[i];
        if (!std::isfinite(x))
            continue;
        if (p.values == 0 || x < s.min) {
            s.min = x;
            s.minTime = t[i];
        }
        if (p.values == 0 || x > s.max) {
            s.max = x;
            s.maxTime = t[i];
        }
        ++p.values;
        p.sumT += t[i];
        p.sumV += x;
    }
    return p;
}

// The second pass about the means: sums of products of small numbers,
// where sums of squares of the raw ones (times of 10^6 s, values of 10^3
// Ohm) would cancel away the spread.
void SpreadAndDrift(const double* t, const double* v, std::size_t first, std::size_t end, const FirstPass& p,
                    SpanStats& s)
{
    const double n = static_cast<double>(p.values);
    const double meanT = p.sumT / n;
    const double meanV = p.sumV / n;
    double vv = 0, tv = 0, tt = 0;
    double dv = 0; // the first pass's rounding of the mean, taken back
    for (std::size_t i = first; i < end; ++i) {
        if (!std::isfinite(v[i]))
            continue;
        const double x = v[i] - meanV;
        const double y = t[i] - meanT;
        dv += x;
        vv += x * x;
        tv += y * x;
        tt += y * y;
    }
    s.mean = meanV + dv / n;
    if (p.values < 2)
        return;
    s.stdDev = std::sqrt(std::max(0.0, (vv - dv * dv / n) / (n - 1)));
    if (tt > 0)
        s.driftPerHour = tv / tt * 3600;
}

} // namespace

SpanStats ComputeSpanStats(const double* time, const double* value, std::size_t count, double gapAfter,
                           double from, double to)
{
    SpanStats s;
    const std::size_t first = static_cast<std::size_t>(std::lower_bound(time, time + count, from) - time);
    const std::size_t end = static_cast<std::size_t>(std::upper_bound(time, time + count, to) - time);
    if (end <= first)
        return s;
    s.count = end - first;
    s.firstTime = time[first];
    s.lastTime = time[end - 1];
    const FirstPass p = CountAndBound(time, value, first, end, gapAfter, s);
    s.noValue = s.count - p.values;
    if (p.values > 0)
        SpreadAndDrift(time, value, first, end, p, s);
    return s;
}

} // namespace vesk
