/*
 * Checks typed text or an already read value against an inclusive range, answering with the
 * message to show or with nothing when it is accepted. The text check hands its scanned number to
 * the value check, so both word a refusal alike.
 */
#include "measurement/dialog_rules/field_rules.h"

#include "measurement/dialog_rules/dialog_parse.h"

namespace vesk {

std::optional<std::string> CheckIntField(std::string_view text, IntRange range, int* value)
{
    // Kept at 64 bits until the range check has passed: 4294967306 is refused, where an earlier
    // cast to int would turn it into 10.
    const auto scanned = ScanDialogInt(text);
    if (!scanned)
        return "Please enter an integer.";
    // A text beyond 32 bits is out of every range: it gets the range message.
    if (auto refused = CheckIntValue(*scanned, range))
        return refused;
    *value = static_cast<int>(*scanned);
    return std::nullopt;
}

std::optional<std::string> CheckIntValue(std::int64_t value, IntRange range)
{
    if (value >= range.min && value <= range.max)
        return std::nullopt;
    return "Please enter an integer between " + std::to_string(range.min) + " and " + std::to_string(range.max) + ".";
}

std::optional<std::string> CheckNumberValue(double value, NumberRange range)
{
    if (value >= range.min && value <= range.max) // false for a NaN
        return std::nullopt;
    return "Please enter a number between " + FormatDialogDouble(range.min) + " and " +
           FormatDialogDouble(range.max) + ".";
}

} // namespace vesk
