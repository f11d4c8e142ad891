#pragma once
// The span's figures as the Whole Run window and `vesk --stats` show them:
// lines of text, or JSON with its own key names.
#include "measurement/stats/span_stats.h"

#include <QDateTime>

#include <string>

namespace vesk {

// Figures of the samples with from <= time <= to (interval: s between
// samples as recorded, 0 when unknown).
SpanStats StatsOfSpan(const double* time, const double* value, std::size_t count, int interval, double from,
                      double to);

// Times in s since Start and, where started (the record's 0 s) is valid,
// as ISO 8601 UTC instants.
std::string StatsText(const SpanStats& stats, const QDateTime& started);
std::string StatsJson(const SpanStats& stats, const QDateTime& started, const std::string& log);

} // namespace vesk
