// Tick choice: the step, the first and last tick and the room the labels
// need, for one axis at a time.
#include "chart/graph.h"
#include "chart/graph_ticks.h"

#include "common/number_format.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// A range narrower than this part of its magnitude cannot be stepped
// through in doubles; it is drawn as if it were empty.
constexpr double kNarrow = 1e-12;

} // namespace

void WidenEmptyRange(double& lower, double& upper)
{
    const bool narrow = upper > lower && upper - lower <= kNarrow * std::max(std::fabs(lower), std::fabs(upper));
    if (upper == lower || narrow) {
        upper = upper + (std::fabs(upper) + 1);
        lower = lower - (std::fabs(lower) + 1);
    }
}

std::string TickLabel(double t, double tol)
{
    return FormatGeneral(std::fabs(t) < tol ? 0.0 : t);
}

int CGraph::CalcTicks(int nAxis, int nMinIntervals, double& dLower, double& dUpper, double& dFirst,
                      double& dLast, double& dStep)
{
    const double n = nMinIntervals;
    const double span = dUpper - dLower;
    if (nMinIntervals < 1 || !std::isfinite(span) || !(span > 0) ||
        span <= kNarrow * std::max(std::fabs(dLower), std::fabs(dUpper)))
        return -1;
    const double e = std::pow(10.0, std::floor(std::log10(span / n)));
    if (!(e > 0) || !std::isfinite(span / e))
        return -1;
    double step = e;
    if (span / e > 5 * n)
        step = 5 * e;
    else if (span / e > 2 * n)
        step = 2 * e;

    // The highest multiple of the step no more than step / 1.9 above the lower end.
    double first = std::floor(dLower / step + 2) * step;
    int guard = 0;
    while (std::fabs(dLower - first) > step / 1.9) {
        first = first - step;
        if (++guard > kMaxTickSteps)
            return -1;
    }
    double last = first;
    guard = 0;
    while (std::fabs(dUpper - last) > step / 1.9) {
        last = last + step;
        if (++guard > kMaxTickSteps)
            return -1;
    }
    // Ends near the largest doubles can be widened to ticks whose span no
    // double holds (-8e307 to 8e307 gets ticks at -1e308 and 1e308).
    const double lower = std::min(dLower, first);
    const double upper = std::max(dUpper, last);
    if (!std::isfinite(upper - lower))
        return -1;
    dLower = lower;
    dUpper = upper;
    dFirst = first;
    dLast = last;
    dStep = step;

    int m = 0;
    guard = 0;
    for (double t = first; t < last + step / 2 && guard <= kMaxTickSteps; t += step, ++guard) {
        const SIZE ext = m_pDC->GetTextExtent(TickLabel(t, step / 4));
        m = std::max(m, nAxis == kAxisX ? ext.cy : ext.cx);
    }
    // No label is wider than a placement may be; the layout sums stay in range.
    return std::min(m, kMaxChartCoord) + 6;
}

} // namespace vesk
