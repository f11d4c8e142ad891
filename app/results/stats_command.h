#pragma once
// `vesk --stats`: the figures of a log, or of a span of it, on standard
// output.
#include "app/cli/result_requests.h"

#include <string>

namespace vesk {

// The figures as text or JSON; false with the reason when the log cannot be
// read or has no sample in the span.
bool StatsOfLog(const StatsRequest& request, std::string* out, std::string* error);

// Exit status 0 when printed, else 1.
int RunStats(const StatsRequest& request);

} // namespace vesk
