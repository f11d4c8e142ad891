#pragma once
// The whole-run chart as an image: what the window shows and what
// `vesk --plot` writes, pixel for pixel.
#include "chart/whole_run_chart.h"

#include <QImage>

namespace vesk {

// Paints image white and draws the chart over all of it.
WholeRunLayout PaintWholeRun(QImage& image, const RunSamples& samples, const std::optional<TimeSpan>& span,
                             WholeRunCache* cache);

} // namespace vesk
