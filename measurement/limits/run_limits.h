#pragma once
#include <optional>
#include <string>

namespace vesk {

// What a run is watched for, each part optional: a low and a high limit on
// the logged value (Ohm), and the longest time without a good sample (s).
// Limits only watch: they never change what is sampled or logged.
struct RunLimits {
    std::optional<double> low;
    std::optional<double> high;
    std::optional<int> staleSeconds;

    bool Any() const { return low || high || staleSeconds; }
    // As the user typed them (15 digits): "low 1000 Ohm, high 2000 Ohm, silent after 60 s", or "none".
    std::string Described() const;
    bool operator==(const RunLimits&) const = default;
};

} // namespace vesk
