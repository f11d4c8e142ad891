#pragma once
// Pointer positions on the whole-run chart as times, and the spans a drag
// or the wheel makes of them.
#include "chart/whole_run_chart.h"

namespace vesk {

// The time at the middle of pixel column x.
double TimeAtPixel(const WholeRunLayout& layout, int x);

// Whether x lies on the data area, between the first and the last column.
bool OnDataArea(const WholeRunLayout& layout, int x);

// The span from one pointer column to another, both columns taken whole,
// in either order; none when they are too close for a drag.
std::optional<TimeSpan> SpanOfDrag(const WholeRunLayout& layout, int x0, int x1);

// The span shrunk (factor below 1) or grown about time t, which keeps its
// place, and moved inside whole: the wheel never shows time before the
// first sample or after the last. None once it is as long as whole, so that
// the view shows the whole run again.
std::optional<TimeSpan> ZoomAbout(const TimeSpan& span, double t, double factor, const TimeSpan& whole);

// The span moved by the given seconds (later when positive), no further
// than whole's ends; its length stays.
TimeSpan PanBy(const TimeSpan& span, double seconds, const TimeSpan& whole);

// Drags shorter than this many columns are clicks.
constexpr int kMinDragPixels = 4;
// Spans never shrink below this: samples are a second apart at the most.
constexpr double kMinSpanSeconds = 0.5;

} // namespace vesk
