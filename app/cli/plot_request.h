#pragma once
// What `vesk --plot` was asked to draw.
#include <optional>
#include <string>

namespace vesk {

struct PlotRequest {
    std::string log;
    std::string png;
    int width = 1600;
    int height = 900;
    std::optional<double> from; // s since Start; the first sample when not given
    std::optional<double> to;   // the last sample when not given
    bool clock = false;         // the time axis in local clock time, from the run record
};

} // namespace vesk
