#include "chart/whole_run_chart.h"

#include "chart/clock_ticks.h"
#include "chart/graph.h"
#include "chart/graph_ticks.h"
#include "common/sample_gaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vesk {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Square markers, as on the live chart, while samples are at least this
// many pixels apart; closer, they would merge into a band.
constexpr double kPixelsPerMarker = 8;

std::size_t IndexAtOrAfter(const RunSamples& s, double t)
{
    return static_cast<std::size_t>(std::lower_bound(s.time, s.time + s.count, t) - s.time);
}

std::size_t IndexAfter(const RunSamples& s, double t)
{
    return static_cast<std::size_t>(std::upper_bound(s.time, s.time + s.count, t) - s.time);
}

// The finite values of [first, end) widen [low, high], as the chart's own
// ranging does; have says whether one was found yet.
const MinMaxPyramid* PyramidOf(const RunSamples& s)
{
    return s.pyramid != nullptr && s.pyramid->Describes(s.count, s.generation) ? s.pyramid : nullptr;
}

void TakeValues(const RunSamples& s, std::size_t first, std::size_t end, bool& have, double& low, double& high)
{
    if (const MinMaxPyramid* pyramid = PyramidOf(s)) {
        pyramid->TakeValues(s.value, first, end, have, low, high);
        return;
    }
    // In locals: the samples could alias the ends, which would keep them
    // in memory through the loop.
    bool found = have;
    double lower = low, upper = high;
    for (std::size_t i = first; i < end; ++i)
        TakeIntoRange(s.value[i], found, lower, upper);
    have = found;
    low = lower;
    high = upper;
}

// A run's limits are on its chart even where no value reaches them.
void WidenByLimits(const RunSamples& s, bool& have, double& low, double& high)
{
    if (s.overlay)
        TakeLimitsIntoRange(*s.overlay, have, low, high);
}

struct PlotStep {
    const RunSamples* samples = nullptr;
    const WholeRunLook* look = nullptr;
    ColumnReduction* columns = nullptr;
    bool layoutOnly = false;
    bool everySample = false;
    double gap = 0;
    std::size_t first = 0, end = 0;
    WholeRunLayout* layout = nullptr;
};

// Runs between the axes and the series: the columns are known only now.
void FitSeriesToColumns(CGraph* g, void* context)
{
    const PlotStep& step = *static_cast<const PlotStep*>(context);
    WholeRunLayout& layout = *step.layout;
    layout.drawn = true;
    layout.xMin = g->m_dXMin;
    layout.xMax = g->m_dXMax;
    layout.xScale = g->m_dXScale;
    layout.xOrg = g->m_nXOrg;
    layout.frame = g->m_rcPlot;
    layout.yMin = g->m_dYMin;
    layout.yScale = g->m_dYScale;
    layout.yOrg = g->m_nYOrg;
    layout.first = step.first;
    layout.end = step.end;
    layout.labelsApart = g->m_bLabelsOverlap == 0;
    if (!step.layoutOnly && step.samples->overlay)
        DrawRunOverlay(*g, *step.samples->overlay); // under the samples
    if (!step.layoutOnly && step.samples->notes)
        DrawNoteMarkers(*g, *step.samples->notes, step.look->noteTexts);
    GraphSeries& series = g->m_series[0];
    if (step.layoutOnly || step.end <= step.first) {
        series.nPoints = 0;
        return;
    }
    const double width = (g->m_dXMax - g->m_dXMin) * g->m_dXScale;
    const bool squares = static_cast<double>(step.end - step.first) * kPixelsPerMarker <= width;
    series.nStyle = squares ? GS_LINES + GM_SQUARE : GS_LINES + GM_PIXEL;
    const ColumnReduction::Key key{g->m_dXMin, g->m_dXScale,          g->m_nXOrg,
                                   step.gap,   step.first,            step.samples->generation,
                                   squares || step.everySample};
    step.columns->Use(key, step.end);
    step.columns->Extend(*g, step.samples->time, step.samples->value, step.end, PyramidOf(*step.samples));
    series.nPoints = static_cast<int>(std::min<std::size_t>(step.columns->X().size(), INT32_MAX));
    series.pXData = step.columns->X().data();
    series.pYData = step.columns->Y().data();
}

// About one clock label per this many pixels of the axis.
constexpr int kPixelsPerClockLabel = 110;

// Clock ticks over seconds since Start.
bool ClockTicksInSeconds(void* context, double lower, double upper, int pixels, AxisTicks& ticks)
{
    const ClockAxis& clock = *static_cast<const ClockAxis*>(context);
    if (!(std::fabs(lower) < 1e12 && std::fabs(upper) < 1e12))
        return false;
    const auto from = clock.startUtcMs + static_cast<std::int64_t>(std::ceil(lower * 1000));
    const auto to = clock.startUtcMs + static_cast<std::int64_t>(std::floor(upper * 1000));
    const int most = std::clamp(pixels / kPixelsPerClockLabel, 1, 8);
    for (const ClockTick& tick : ClockTicks(from, to, clock.zone, most)) {
        ticks.at.push_back(static_cast<double>(tick.utcMs - clock.startUtcMs) / 1000);
        ticks.labels.push_back(tick.label.toStdString());
    }
    return true;
}

// One drawing of the chart over times [x0, x1] and values [low, high].
void DrawOnce(CDC* pDC, const RECT& area, double x0, double x1, bool haveValues, double low, double high,
              PlotStep& step)
{
    // Two corner points give the engine its ranges; the series that is
    // plotted replaces them once the axes are laid out.
    const double xs[2] = {x0, x1};
    const double ys[2] = {haveValues ? low : kNaN, haveValues ? high : kNaN};
    CGraph graph(pDC, area);
    graph.AddSeries(2, xs, ys, GS_LINES + GM_PIXEL, GV_F64, GV_F64, 1, 1);
    const WholeRunLook& look = *step.look;
    graph.m_dTextScale = look.textScale;
    if (look.clock) {
        graph.m_pfnXTicks = ClockTicksInSeconds;
        graph.m_pXTicksContext = const_cast<ClockAxis*>(&*look.clock);
    }
    graph.SetTitles(look.clock ? ClockAxisTitle(look.clock->zone).toStdString() : "Time [s]", "Resistance [Ohm]");
    graph.m_pfnBeforePlot = FitSeriesToColumns;
    graph.m_pBeforePlotContext = &step;
    (void)graph.Draw();
}

// The whole run's span rounded up to two significant digits. The scale then
// stays while a log grows by up to a tenth, and the columns kept from the
// frames before stay valid: following costs the new samples only, with one
// redrawing of all of them each time the run outgrows its room.
double RoomToGrow(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return span;
    const double grain = std::pow(10.0, std::floor(std::log10(span)) - 1);
    const double room = std::ceil(span / grain) * grain;
    return std::isfinite(room) && room >= span ? room : span;
}

} // namespace

double WholeRunTextScale(int width, int height)
{
    return std::clamp(std::min(width / 1280.0, height / 720.0), 1.0, 1.25);
}

RECT WholeRunArea(int width, int height)
{
    return RECT{3, 3, width - 4, height - 5};
}

double GapAfter(const RunSamples& s)
{
    return GapAfter(s.time, s.count, s.interval);
}

WholeRunLayout DrawWholeRun(CDC* pDC, const RECT& area, const RunSamples& s, const std::optional<TimeSpan>& span,
                            WholeRunCache* cache, const WholeRunLook& look)
{
    WholeRunLayout layout;
    WholeRunCache local;
    WholeRunCache& kept = cache != nullptr ? *cache : local;
    if (kept.generation != s.generation || kept.scanned > s.count) {
        kept.generation = s.generation;
        kept.scanned = 0;
        kept.haveRange = false;
    }
    PlotStep step;
    step.samples = &s;
    step.look = &look;
    step.columns = &kept.columns;
    step.everySample = cache == nullptr;
    step.gap = GapAfter(s);
    step.layout = &layout;
    if (s.count == 0) {
        step.layoutOnly = true;
        DrawOnce(pDC, area, kNaN, kNaN, false, 0, 0, step);
        return layout;
    }
    if (!span) {
        // The whole run: its value range grows with the samples read since.
        TakeValues(s, kept.scanned, s.count, kept.haveRange, kept.low, kept.high);
        kept.scanned = s.count;
        step.end = s.count;
        const double start = s.time[0];
        bool have = kept.haveRange;
        double low = kept.low, high = kept.high;
        WidenByLimits(s, have, low, high);
        DrawOnce(pDC, area, start, start + RoomToGrow(s.time[s.count - 1] - start), have, low, high, step);
        return layout;
    }
    // A span: the axes widen it to their ticks, and the samples in the
    // widened span are the ones shown, so the values are fitted to them.
    bool have = false;
    double low = 0, high = 0;
    TakeValues(s, IndexAtOrAfter(s, span->from), IndexAfter(s, span->to), have, low, high);
    WidenByLimits(s, have, low, high);
    step.layoutOnly = true;
    DrawOnce(pDC, area, span->from, span->to, have, low, high, step);
    if (!layout.drawn)
        return layout;
    const double from = layout.xMin;
    const double to = layout.xMax;
    step.first = IndexAtOrAfter(s, from);
    step.end = IndexAfter(s, to);
    have = false;
    TakeValues(s, step.first, step.end, have, low, high);
    WidenByLimits(s, have, low, high);
    step.layoutOnly = false;
    layout = WholeRunLayout{};
    DrawOnce(pDC, area, from, to, have, low, high, step);
    return layout;
}

} // namespace vesk
