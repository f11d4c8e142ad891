/*
 * Puts the limits that are set into one line of text, in the fixed order low, high, stale time.
 */
#include "measurement/limits/run_limits.h"

#include "measurement/dialog_rules/dialog_parse.h"

namespace vesk {

std::string RunLimits::Described() const
{
    std::string text;
    // The separator is added only after an earlier part, so a lone high limit has no leading
    // comma.
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (low)
        add("low " + FormatDialogDouble(*low) + " Ohm");
    if (high)
        add("high " + FormatDialogDouble(*high) + " Ohm");
    if (staleSeconds)
        add("silent after " + std::to_string(*staleSeconds) + " s");
    return text.empty() ? std::string("none") : text;
}

} // namespace vesk
