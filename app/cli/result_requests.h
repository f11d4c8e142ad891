#pragma once
// What `vesk --stats` and `vesk --export` were asked for.
#include <optional>
#include <string>

namespace vesk {

struct StatsRequest {
    std::string log;
    std::optional<double> from; // s since Start; the first sample when not given
    std::optional<double> to;   // the last sample when not given
    bool json = false;
};

struct ExportRequest {
    std::string log;
    std::string csv; // "-": standard output
    std::optional<double> from;
    std::optional<double> to;
};

} // namespace vesk
