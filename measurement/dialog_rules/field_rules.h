#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// The ranges of the Setup dialog's fields and how a text or a value is
// checked against them: shared by the dialog, the command line and the run
// record read back.
struct IntRange {
    int min;
    int max;
};

struct NumberRange {
    double min;
    double max;
};

inline constexpr IntRange kMeasurementTimeRange{10, 10000000}; // s
inline constexpr IntRange kIntervalRange{1, 1000};             // s between samples
inline constexpr NumberRange kOutputVoltageRange{-10.0, 10.0}; // V
// The View menu's Channel 1 to Channel 4, as the run counts them.
inline constexpr IntRange kChartChannelRange{0, 3};

// Reads text as the dialog reads its edit. On success stores the number in
// *value and returns nothing; otherwise returns the dialog's message and
// leaves *value as it was.
std::optional<std::string> CheckIntField(std::string_view text, IntRange range, int* value);

// A whole number already read: the dialog's message when it is out of range.
std::optional<std::string> CheckIntValue(std::int64_t value, IntRange range);

// A number already read, by a number edit's rule: "Please enter a number
// between -10 and 10." when it is out of range (or not a number at all).
std::optional<std::string> CheckNumberValue(double value, NumberRange range);

} // namespace vesk
