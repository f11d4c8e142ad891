#pragma once
// The chart of a whole run, or of a span of it, in the live chart's style:
// every sample of a log drawn through the chart engine, each pixel column
// cut down to the samples it can show. The window and the picture drawn
// without a display both come here, so they draw the same pixels.
#include "chart/column_reduction.h"
#include "chart/dc.h"
#include "chart/min_max_pyramid.h"
#include "chart/note_markers.h"
#include "chart/run_overlay.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vesk {

// Samples of one log, in time order: times never decrease.
struct RunSamples {
    const double* time = nullptr;
    const double* value = nullptr;
    std::size_t count = 0;
    std::uint64_t generation = 0; // changes when the samples were read afresh
    int interval = 0;             // s between samples when known, else 0
    const RunOverlay* overlay = nullptr; // limits and events from the run record, if any
    const std::vector<ChartNote>* notes = nullptr; // notes on the run's timeline, by time
    // Blocks of these samples, kept by whoever keeps them: a zoom or pan
    // then costs the pixels, not the samples. Used only while it describes
    // them; without one every sample is read.
    const MinMaxPyramid* pyramid = nullptr;
};

struct TimeSpan {
    double from = 0;
    double to = 0;
};

// The time axis in wall-clock time: 0 s of the samples is startUtcMs.
struct ClockAxis {
    std::int64_t startUtcMs = 0;
    QTimeZone zone;
};

// How the chart is dressed: text sized for the picture (WholeRunTextScale)
// and the time axis in seconds since Start or on the clock.
struct WholeRunLook {
    double textScale = 1;
    std::optional<ClockAxis> clock;
    bool noteTexts = false; // the notes' texts beside their markers
};

// Text a little larger on large pictures, never the live chart's four times:
// labels of 12 pixels up to 1280x720, 15 from 1600x900.
double WholeRunTextScale(int width, int height);

// Where the chart went: what a pointer position means.
struct WholeRunLayout {
    bool drawn = false;
    double xMin = 0;   // time at the data area's left edge
    double xMax = 1;
    double xScale = 1; // pixels per second
    int xOrg = 0;      // pixel column of xMin
    double yMin = 0;   // value at yOrg
    double yScale = 1; // pixels per unit, upward
    int yOrg = 0;      // pixel row of yMin
    RECT frame{};      // the plot's frame
    std::size_t first = 0, end = 0; // the samples drawn
    bool labelsApart = true;        // no two tick labels of an axis touch
};

// What one window keeps between frames, so that following a growing log
// costs its new samples only.
struct WholeRunCache {
    ColumnReduction columns;
    std::uint64_t generation = 0;
    std::size_t scanned = 0; // samples whose values are in low and high
    double low = 0, high = 0;
    bool haveRange = false;
};

// The chart's placement in an image of this size: inset so that the
// background the chart paints around its placement stays on the image.
RECT WholeRunArea(int width, int height);

// Steps in time longer than this are gaps: one and a half sampling
// intervals, as recorded or as the first steps of the log show.
double GapAfter(const RunSamples& samples);

// Draws the samples in span (all of them when there is none) into area.
// With a cache the columns are cut down and kept in it for the next frame;
// without one every sample is drawn.
WholeRunLayout DrawWholeRun(CDC* pDC, const RECT& area, const RunSamples& samples,
                            const std::optional<TimeSpan>& span, WholeRunCache* cache,
                            const WholeRunLook& look = {});

} // namespace vesk
