#pragma once
#include <string>

namespace vesk {

// "hh:mm:ss  value": the latest sample's time rounded to whole seconds (hours
// not wrapped at 24) and its reading in the log's number form.
std::string FormatClockLine(double elapsedTime, double reading);

} // namespace vesk
