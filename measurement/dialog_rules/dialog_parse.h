#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// How the Setup dialog reads its number edits: the way "%d" and "%lf" read a
// text, but with a full stop as decimal point whatever the user's locale.
// Leading white space is skipped, the number is read as far as it goes and the
// rest of the text is ignored ("20 s" gives 20). No number at all gives
// nullopt.

// Only the first kMaxIntChars characters of an integer edit are read: the
// text is cut there before it is scanned (a view of it, nothing is copied),
// so an overlong paste reads as its start, the same on every platform, and
// white space or digits past the cut count for nothing.
inline constexpr std::size_t kMaxIntChars = 63;
// Likewise the first kMaxDoubleChars characters of a number edit.
inline constexpr std::size_t kMaxDoubleChars = 399;

// A value beyond 64 bits saturates, so any overflow stays out of every range
// the dialog checks instead of wrapping into it.
std::optional<std::int64_t> ScanDialogInt(std::string_view text);

// Decimal form only: optional sign, digits with an optional fraction, then an
// optional exponent. Too large gives +-infinity, too small +-0.
std::optional<double> ScanDialogDouble(std::string_view text);

// A double as an edit shows it: 15 significant digits in the shortest general
// form (0.5 shows as "0.5"), as every general-form number of the program.
std::string FormatDialogDouble(double value);

} // namespace vesk
