/*
 * Turns the three typed texts into a set of limits, or into the first refusal together with the
 * field it concerns. The checks run in a fixed order: low, high, the two against each other, then
 * the stale time. They fill a local copy, so the caller's limits change only once all have passed.
 */
#include "measurement/limits/limit_fields.h"

#include "measurement/dialog_rules/dialog_parse.h"
#include "measurement/dialog_rules/field_rules.h"

namespace vesk {
namespace {

bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// A number edit's rule and words, as the Setup dialog's output voltage.
std::optional<std::string> CheckNumber(const std::string& text, std::optional<double>* value)
{
    // Tested before the scan, which gives nothing for blank text and for text without a number
    // alike; only the latter is refused.
    if (Blank(text)) {
        value->reset();
        return std::nullopt;
    }
    const auto scanned = ScanDialogDouble(text);
    if (!scanned)
        return std::string("Please enter a number.");
    if (auto refused = CheckNumberValue(*scanned, {kLimitMin, kLimitMax}))
        return refused;
    *value = *scanned;
    return std::nullopt;
}

std::optional<std::string> CheckStale(const std::string& text, int interval, std::optional<int>* value)
{
    if (Blank(text)) {
        value->reset();
        return std::nullopt;
    }
    int seconds = 0;
    // With 5 s between samples, the stale time may be 10 to 10000000 s.
    const IntRange range{2 * interval, kMeasurementTimeRange.max};
    if (auto refused = CheckIntField(text, range, &seconds))
        return refused;
    *value = seconds;
    return std::nullopt;
}

} // namespace

std::optional<LimitRefusal> CheckLimitTexts(const LimitTexts& texts, int interval, RunLimits* limits)
{
    RunLimits checked;
    if (auto refused = CheckNumber(texts.low, &checked.low))
        return LimitRefusal{LimitField::Low, *refused};
    if (auto refused = CheckNumber(texts.high, &checked.high))
        return LimitRefusal{LimitField::High, *refused};
    // Equal limits are refused too, and the refusal points at the low field. With only one limit
    // set there is nothing to compare.
    if (checked.low && checked.high && !(*checked.low < *checked.high))
        return LimitRefusal{LimitField::Low, kLowNotBelowHigh};
    if (auto refused = CheckStale(texts.stale, interval, &checked.staleSeconds))
        return LimitRefusal{LimitField::Stale, *refused};
    *limits = checked;
    return std::nullopt;
}

} // namespace vesk
