#pragma once
#include "measurement/limits/run_limits.h"

#include <optional>
#include <string>

namespace vesk {

// The limits as typed (the Limits dialog's edits, or the command line's
// values); an empty or blank text leaves that limit unset.
struct LimitTexts {
    std::string low;
    std::string high;
    std::string stale;
};

// Which text a refusal is about, so that the dialog can focus its edit.
enum class LimitField { Low, High, Stale };

struct LimitRefusal {
    LimitField field;
    std::string message;
};

// The limits' bounds, in Ohm: a limit is a number the instrument can give.
inline constexpr double kLimitMin = -1e12;
inline constexpr double kLimitMax = 1e12;

// Checks the texts with the Setup dialog's rules and words: a limit is read
// as its number edits are, the stale time as its integers are and at least
// twice the interval (one late sample is not silence). A low limit not below
// the high one is refused. On success fills *limits and returns nothing;
// otherwise the first refusal, and *limits is left as it was.
std::optional<LimitRefusal> CheckLimitTexts(const LimitTexts& texts, int interval, RunLimits* limits);

// The message for a low limit that is not below the high one.
inline constexpr const char* kLowNotBelowHigh = "The low limit must be below the high limit.";

} // namespace vesk
