#pragma once
// What the user reads when a Start finds a log that holds data: a finished
// run says that it is finished, when and why, and what replacing it costs.
#include "measurement/run/finished_run.h"

#include <optional>
#include <string>

namespace vesk {

// "/data/run.txt holds a finished run: its measurement time was up at
// 2026-12-22T13:05:01+01:00".
std::string FinishedRunText(const std::string& fullPath, const FinishedRun& run);

// A Start without a window that was to continue it: the facts and what to
// do, newName the setting that names a run ("VESK_RUN", "--output name"):
// "... There is nothing to continue: a new run needs a new VESK_RUN, or
// --force replaces its 25 lines".
std::string FinishedRunRefusal(const std::string& fullPath, const FinishedRun& run, const std::string& newName);

// The window's question before Start empties a file that holds data:
// "/data/run.txt already holds data. Replace it?", or for a finished run
// its facts and "Replace its 25 lines?".
std::string ReplaceQuestionText(const std::string& fullPath, const std::optional<FinishedRun>& finished);

} // namespace vesk
