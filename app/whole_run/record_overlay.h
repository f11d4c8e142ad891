#pragma once
#include "chart/run_overlay.h"

#include <string>

namespace vesk {

// The limits and events that the run record beside a log gives, for its
// chart: an event still open runs to lastTime (the log's last sample).
// Empty when there is no record or it says nothing of limits.
RunOverlay ReadRecordOverlay(const std::string& logPath, double lastTime);

} // namespace vesk
