#pragma once
#include <string>

namespace vesk {

class MeasurementRun;

// The whole account of the last confirmed Start that did not run: which
// file or port and why, for the status bar and a message box's details.
// The message box itself keeps its short text. Empty after a good Start
// or a cancel.
std::string StartFailureNotice(const MeasurementRun& run);

} // namespace vesk
