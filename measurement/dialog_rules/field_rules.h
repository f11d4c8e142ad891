#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// The ranges of the Setup dialog's whole-number fields and how a text is
// checked against them: shared by the dialog and the command line.
struct IntRange {
    int min;
    int max;
};

inline constexpr IntRange kMeasurementTimeRange{10, 10000000}; // s
inline constexpr IntRange kIntervalRange{1, 1000};             // s between samples

// Reads text as the dialog reads its edit. On success stores the number in
// *value and returns nothing; otherwise returns the dialog's message and
// leaves *value as it was.
std::optional<std::string> CheckIntField(std::string_view text, IntRange range, int* value);

} // namespace vesk
