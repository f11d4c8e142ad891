// Tick choice: the step, the first and last tick and the room the labels
// need, for one axis at a time.
#include "chart/graph.h"
#include "chart/graph_ticks.h"

#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

std::string TickLabel(double t, double tol, int precision)
{
    return FormatGeneral(std::fabs(t) < tol ? 0.0 : t, precision);
}

namespace {

// More digits than this tell any two doubles apart.
constexpr int kMaxPrecision = 17;

bool AnyAlike(std::vector<std::string> labels)
{
    std::sort(labels.begin(), labels.end());
    return std::adjacent_find(labels.begin(), labels.end()) != labels.end();
}

// The labels of the ticks first, first + step, ... up to last, summed as the
// axes step through them; with six digits, or the fewest more that make
// them all differ.
void LabelTicks(AxisTicks& ticks)
{
    std::vector<double> at;
    int guard = 0;
    for (double t = ticks.first; t < ticks.last + ticks.step / 2 && guard <= kMaxTickSteps; t += ticks.step, ++guard)
        at.push_back(t);
    const auto label = [&](int precision) {
        std::vector<std::string> labels;
        labels.reserve(at.size());
        for (double t : at)
            labels.push_back(TickLabel(t, ticks.step / 4, precision));
        return labels;
    };
    ticks.precision = 6;
    ticks.labels = label(ticks.precision);
    while (ticks.precision < kMaxPrecision && AnyAlike(ticks.labels))
        ticks.labels = label(++ticks.precision);
}

} // namespace

int CGraph::CalcTicks(int nAxis, int nMinIntervals, double& dLower, double& dUpper, double& dFirst,
                      double& dLast, double& dStep)
{
    AxisTicks ticks;
    const int room = ChooseTicks(*this, nAxis, nMinIntervals, dLower, dUpper, ticks);
    if (room >= 0) {
        dFirst = ticks.first;
        dLast = ticks.last;
        dStep = ticks.step;
    }
    return room;
}

int ChooseTicks(CGraph& g, int nAxis, int nMinIntervals, double& dLower, double& dUpper, AxisTicks& ticks)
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
    ticks.first = first;
    ticks.last = last;
    ticks.step = step;
    LabelTicks(ticks);

    int m = 0;
    for (const std::string& label : ticks.labels) {
        const SIZE ext = g.m_pDC->GetTextExtent(label);
        m = std::max(m, nAxis == kAxisX ? ext.cy : ext.cx);
    }
    // No label is wider than a placement may be; the layout sums stay in range.
    return std::min(m, kMaxChartCoord) + 6;
}

int ChooseGivenXTicks(CGraph& g, AxisTicks& ticks)
{
    ticks = AxisTicks{};
    const double span = g.m_dXMax - g.m_dXMin;
    if (!std::isfinite(span) || !(span > 0))
        return -1;
    const int pixels = g.m_rcArea.right - g.m_rcArea.left;
    if (!g.m_pfnXTicks(g.m_pXTicksContext, g.m_dXMin, g.m_dXMax, pixels, ticks))
        return -1;
    ticks.given = true;
    ticks.labels.resize(ticks.at.size());
    // The band under the frame keeps its height when no tick falls in the range.
    int m = g.m_pDC->GetTextExtent("0").cy;
    for (const std::string& label : ticks.labels)
        m = std::max(m, g.m_pDC->GetTextExtent(label).cy);
    return std::min(m, kMaxChartCoord) + 6;
}

} // namespace vesk
