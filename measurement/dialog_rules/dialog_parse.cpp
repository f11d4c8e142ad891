#include "measurement/dialog_rules/dialog_parse.h"

#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vesk {
namespace {

// White space as the "C" locale's isspace sees it; other locales do not count.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// An optional sign at pos, stepped over; true when it is a minus.
bool ReadSign(std::string_view text, std::size_t* pos)
{
    if (*pos >= text.size() || (text[*pos] != '+' && text[*pos] != '-'))
        return false;
    return text[(*pos)++] == '-';
}

// Where a decimal number lies: whole digits from intStart to intEnd, then an
// optional fraction, up to end (the exponent not included).
struct DecimalExtent {
    std::size_t intStart;
    std::size_t intEnd;
    std::size_t end;
};

// Found by hand, so that only the decimal form is taken (no "inf", "nan" or
// hexadecimal); nullopt when neither part has a digit.
std::optional<DecimalExtent> ScanDecimal(std::string_view text, std::size_t pos)
{
    const std::size_t intEnd = SkipDigits(text, pos);
    std::size_t end = intEnd;
    std::size_t fracDigits = 0;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = SkipDigits(text, end + 1);
        fracDigits = fracEnd - (end + 1);
        end = fracEnd;
    }
    if (intEnd == pos && fracDigits == 0)
        return std::nullopt;
    return DecimalExtent{pos, intEnd, end};
}

// An exponent belongs to the number only when it has digits ("1e" is 1):
// where the number ends with it, and its value (from 100000 on, only its
// sign matters).
std::size_t ScanExponent(std::string_view text, std::size_t end, long* exponent)
{
    *exponent = 0;
    if (end >= text.size() || (text[end] != 'e' && text[end] != 'E'))
        return end;
    std::size_t expPos = end + 1;
    const bool expNegative = ReadSign(text, &expPos);
    const std::size_t expEnd = SkipDigits(text, expPos);
    if (expEnd == expPos)
        return end;
    for (std::size_t i = expPos; i < expEnd && *exponent < 100000; ++i)
        *exponent = *exponent * 10 + (text[i] - '0');
    if (expNegative)
        *exponent = -*exponent;
    return expEnd;
}

// A number beyond the range of a double: infinity or zero, decided by its
// decimal magnitude, the position of the first significant digit plus the
// exponent.
double BeyondRange(std::string_view mantissa, std::size_t intDigits, long exponent)
{
    const std::size_t firstSignificant = mantissa.find_first_not_of("0.");
    if (firstSignificant == std::string_view::npos)
        return 0.0;
    const long digitsBeforePoint = static_cast<long>(intDigits) - static_cast<long>(firstSignificant);
    return exponent + digitsBeforePoint > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

std::optional<std::int64_t> ScanDialogInt(std::string_view text)
{
    text = text.substr(0, kMaxIntChars);
    std::size_t pos = SkipSpace(text, 0);
    const bool negative = ReadSign(text, &pos);
    const std::size_t end = SkipDigits(text, pos);
    if (end == pos)
        return std::nullopt;

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (std::size_t i = pos; i < end; ++i) {
        const int digit = text[i] - '0';
        if (magnitude > (kMax - digit) / 10)
            return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<double> ScanDialogDouble(std::string_view text)
{
    text = text.substr(0, kMaxDoubleChars);
    std::size_t pos = SkipSpace(text, 0);
    const bool negative = ReadSign(text, &pos);
    const std::optional<DecimalExtent> decimal = ScanDecimal(text, pos);
    if (!decimal)
        return std::nullopt;
    long exponent = 0;
    const std::size_t end = ScanExponent(text, decimal->end, &exponent);

    double value = 0.0;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(text.data() + decimal->intStart, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mantissa = text.substr(decimal->intStart, decimal->end - decimal->intStart);
        value = BeyondRange(mantissa, decimal->intEnd - decimal->intStart, exponent);
    } else if (ec != std::errc() || ptr != last) {
        return std::nullopt; // cannot happen for the extent found above
    }
    return negative ? -value : value;
}

std::string FormatDialogDouble(double value)
{
    const std::string shown = FormatGeneral(value, 15);
    // Rounded to 15 digits, the four largest doubles pass the largest one and
    // would read back as infinity; 17 digits always read back exactly.
    if (std::isfinite(value) && !std::isfinite(ScanDialogDouble(shown).value_or(0.0)))
        return FormatGeneral(value, 17);
    return shown;
}

} // namespace vesk
