#include "chart/chart_zoom.h"

#include <algorithm>
#include <cstdlib>

namespace vesk {

double TimeAtPixel(const WholeRunLayout& layout, int x)
{
    return layout.xMin + (x + 0.5 - layout.xOrg) / layout.xScale;
}

bool OnDataArea(const WholeRunLayout& layout, int x)
{
    const double last = layout.xOrg + (layout.xMax - layout.xMin) * layout.xScale;
    return layout.drawn && x >= layout.xOrg && x <= last;
}

std::optional<TimeSpan> SpanOfDrag(const WholeRunLayout& layout, int x0, int x1)
{
    if (!layout.drawn || std::abs(x1 - x0) < kMinDragPixels)
        return std::nullopt;
    const int left = std::min(x0, x1);
    const int right = std::max(x0, x1);
    const TimeSpan span{layout.xMin + (left - layout.xOrg) / layout.xScale,
                        layout.xMin + (right + 1 - layout.xOrg) / layout.xScale};
    if (span.to - span.from < kMinSpanSeconds) {
        const double middle = (span.from + span.to) / 2;
        return TimeSpan{middle - kMinSpanSeconds / 2, middle + kMinSpanSeconds / 2};
    }
    return span;
}

std::optional<TimeSpan> ZoomAbout(const TimeSpan& span, double t, double factor, const TimeSpan& whole)
{
    TimeSpan zoomed{t - (t - span.from) * factor, t + (span.to - t) * factor};
    if (zoomed.to - zoomed.from >= whole.to - whole.from || (zoomed.from <= whole.from && zoomed.to >= whole.to))
        return std::nullopt;
    // A span that would reach past the run's ends is moved back inside, its
    // length kept: each notch out then grows the span until it is the run.
    zoomed = PanBy(zoomed, 0, whole);
    if (zoomed.to - zoomed.from < kMinSpanSeconds) {
        const double share = span.to > span.from ? (t - span.from) / (span.to - span.from) : 0.5;
        zoomed.from = t - share * kMinSpanSeconds;
        zoomed.to = zoomed.from + kMinSpanSeconds;
    }
    return zoomed;
}

TimeSpan PanBy(const TimeSpan& span, double seconds, const TimeSpan& whole)
{
    const double length = span.to - span.from;
    double from = span.from + seconds;
    from = std::min(from, whole.to - length);
    from = std::max(from, whole.from); // a span longer than the run starts with it
    return TimeSpan{from, from + length};
}

} // namespace vesk
