#include "common/number_format.h"

#include <cstdio>

#include <charconv>
#include <cmath>

namespace vesk {
namespace {

// std::to_chars writes as few exponent digits as the value needs, at least
// two ("e+06"); the log's form has at least three ("e+006").
std::string WidenExponent(std::string text)
{
    const auto e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size())
        return text;
    const auto digits = text.size() - (e + 2); // after 'e' and the sign
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
    return text;
}

} // namespace

std::string FormatGeneral(double value, int precision)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buf[64];
    // to_chars never consults the locale, unlike printf after setlocale().
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                   precision < 1 ? 1 : precision);
    return WidenExponent(std::string(buf, res.ptr));
}

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return FormatGeneral(value);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return FormatGeneral(value);
    return std::string(buf, res.ptr);
}

std::string Counted(std::uint64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string FormatHms(std::int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace vesk
