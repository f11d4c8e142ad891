#pragma once
#include "measurement/log/log_family.h"
#include <string>

namespace vesk {

// The output file already holds data that a Start would empty: it exists
// and is not empty, or the record of a run stands beside it. Asked before replacing it, so that no earlier run is
// lost by accident.
bool HoldsData(const std::string& path);

// A name as the log file is opened by it: a relative one is taken from the
// current directory. Empty stays empty.
std::string FullPath(const std::string& path);

} // namespace vesk
