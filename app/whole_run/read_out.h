#pragma once
// The line under the whole-run chart: what the pointer is over.
#include "chart/whole_run_chart.h"

#include <QDateTime>
#include <QString>

#include <cstddef>

namespace vesk {

struct ReadOut {
    QString time;      // since Start: "3723.50 s (1:02:04)"
    QString wallClock; // "2026-12-15T13:07:05+01:00"; empty without a record
    QString value;     // the nearest sample: "1499.83 Ohm at 3723.00 s"
    QString skipped;   // "2 lines skipped"; empty when none were
};

// At time t of samples whose 0 s was started (invalid when unknown).
ReadOut ReadOutAt(const RunSamples& samples, const QDateTime& started, double t, std::size_t skipped);

// The parts that are there, in one line.
QString ReadOutLine(const ReadOut& readOut);

// The sample nearest to t in time; 0 when there is none.
std::size_t NearestSample(const RunSamples& samples, double t);

} // namespace vesk
