#pragma once
// Where a log's samples have a gap: the one rule that the whole-run chart
// (which breaks its line there) and the span's figures (which count them) use.
#include <cstddef>

namespace vesk {

// Steps in time longer than this are gaps: one and a half sampling
// intervals, as recorded (interval > 0, in s) or as the first steps of the
// times show. 0 when there is no step to measure.
double GapAfter(const double* time, std::size_t count, int interval);

} // namespace vesk
