#include "measurement/dialog_rules/field_rules.h"

#include "measurement/dialog_rules/dialog_parse.h"

namespace vesk {

std::optional<std::string> CheckIntField(std::string_view text, IntRange range, int* value)
{
    const auto scanned = ScanDialogInt(text);
    if (!scanned)
        return "Please enter an integer.";
    // A text beyond 32 bits is out of every range: it gets the range message.
    if (*scanned < range.min || *scanned > range.max)
        return "Please enter an integer between " + std::to_string(range.min) + " and " +
               std::to_string(range.max) + ".";
    *value = static_cast<int>(*scanned);
    return std::nullopt;
}

} // namespace vesk
