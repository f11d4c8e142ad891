#include "measurement/log/log_line.h"

#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vesk {

std::string FormatLogLine(double elapsedTime, double value)
{
    return FormatFixed(elapsedTime, 2) + "\ts\t" + FormatGeneral(value) + "\tOhm\r\n";
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool FromChars(std::string_view text, double& out)
{
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// The fast paths give the very double std::from_chars gives, the one
// nearest to the decimal, because every number they touch is exact in a
// double (53-bit significand, integers up to 2^53 ~ 9.007e15) and IEEE 754
// rounds one multiplication or division of exact operands correctly:
// - a time "W.dd" with at most 13 whole digits is N/100 with N < 10^15, so
//   N and 100 are exact and N / 100.0 is the nearest double to W.dd;
// - a value of at most 15 significant digits is M * 10^k with M < 10^15,
//   and 10^k is exact for |k| <= 22 (5^22 < 2^53), so M * 10^k or
//   M / 10^-k is the nearest double to it (Clinger's fast path).
// Anything else (a sign on a time, more digits, a larger power, "nan",
// "inf") goes to the full parse.
constexpr std::size_t kMaxTimeText = 13 + 3; // whole digits, ".dd"
constexpr int kMaxExactDigits = 15;
constexpr int kMaxExactPower = 22;

bool FastTime(std::string_view text, double& out)
{
    const std::size_t n = text.size();
    if (n < 4 || n > kMaxTimeText || text[n - 3] != '.' || !IsDigit(text[n - 2]) || !IsDigit(text[n - 1]))
        return false;
    std::int64_t hundredths = 0;
    for (std::size_t i = 0; i + 3 < n; ++i) {
        if (!IsDigit(text[i]))
            return false;
        hundredths = hundredths * 10 + (text[i] - '0');
    }
    hundredths = hundredths * 100 + (text[n - 2] - '0') * 10 + (text[n - 1] - '0');
    out = static_cast<double>(hundredths) / 100.0;
    return true;
}

// The digits of a decimal mantissa from i on, added to *mantissa; false past
// the exact digits. *scale counts the digits after the point.
bool TakeDigits(std::string_view text, std::size_t& i, bool fraction, std::int64_t& mantissa, int& digits,
                int& scale, bool& any)
{
    for (; i < text.size() && IsDigit(text[i]); ++i, any = true) {
        if (mantissa != 0 || text[i] != '0')
            ++digits;
        if (digits > kMaxExactDigits)
            return false;
        mantissa = mantissa * 10 + (text[i] - '0');
        if (fraction)
            --scale;
    }
    return true;
}

// "e+006", "E-5": added to *scale; false when malformed or far beyond a double.
bool TakeExponent(std::string_view text, std::size_t& i, int& scale)
{
    if (i == text.size() || (text[i] != 'e' && text[i] != 'E'))
        return true;
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int exponent = 0;
    const std::size_t first = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        exponent = exponent * 10 + (text[i] - '0');
        if (exponent > 1000)
            return false;
    }
    scale += negative ? -exponent : exponent;
    return i > first;
}

bool FastValue(std::string_view text, double& out)
{
    static constexpr double kPow10[kMaxExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    // No '+' in front: the full parse takes none, and both must agree.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    std::int64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool any = false;
    if (!TakeDigits(text, i, false, mantissa, digits, scale, any))
        return false;
    if (i < text.size() && text[i] == '.' && !TakeDigits(text, ++i, true, mantissa, digits, scale, any))
        return false;
    if (!any || !TakeExponent(text, i, scale) || i != text.size() || scale < -kMaxExactPower ||
        scale > kMaxExactPower)
        return false;
    const double v = static_cast<double>(mantissa);
    const double magnitude = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    out = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool ReadLogTime(std::string_view text, double& out)
{
    return FastTime(text, out) || FromChars(text, out);
}

bool ReadLogValue(std::string_view text, double& out)
{
    if (FastValue(text, out))
        return true;
    // The writer prints a NaN with its sign ("-nan"); a value that is no
    // reading has none, and every NaN is read as the same one.
    if (text == "nan" || text == "-nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return FromChars(text, out);
}

namespace {

// Values longer than this (leading zeros, say) go the general way.
constexpr std::size_t kMaxScannedValue = 48;

// The length of the text up to the next tab, within at most most bytes;
// npos when there is none there.
std::size_t ToTab(const char* data, std::size_t most)
{
    for (std::size_t i = 0; i < most; ++i)
        if (data[i] == '\t')
            return i;
    return std::string_view::npos;
}

} // namespace

std::size_t ScanLogLine(const char* data, std::size_t size, double& time, double& value)
{
    // The fields are found as SplitLogLine finds them and read by the same
    // fast paths, so a line read here reads as ParseLogLine reads it.
    const std::size_t timeSize = ToTab(data, std::min(size, kMaxTimeText + 1));
    if (timeSize == std::string_view::npos || size - timeSize < 3 || data[timeSize + 1] != 's' ||
        data[timeSize + 2] != '\t')
        return 0;
    const char* valueText = data + timeSize + 3;
    const char* end = data + size;
    const std::size_t valueSize = ToTab(valueText, std::min<std::size_t>(end - valueText, kMaxScannedValue + 1));
    if (valueSize == std::string_view::npos)
        return 0;
    const char* unit = valueText + valueSize; // at its tab
    if (end - unit < 5 || unit[1] != 'O' || unit[2] != 'h' || unit[3] != 'm')
        return 0;
    const char* lf = unit + 4;
    if (*lf == '\r' && ++lf == end)
        return 0;
    if (*lf != '\n' || !FastTime(std::string_view(data, timeSize), time) ||
        !FastValue(std::string_view(valueText, valueSize), value))
        return 0;
    return static_cast<std::size_t>(lf + 1 - data);
}

bool SplitLogLine(std::string_view line, std::string_view& time, std::string_view& value)
{
    // "TIME\ts\tVALUE\tOhm": found from both ends, a million times per
    // picture of a long run.
    const char* begin = line.data();
    const char* end = begin + line.size();
    if (end != begin && end[-1] == '\r')
        --end;
    if (end - begin < 9 || end[-4] != '\t' || end[-3] != 'O' || end[-2] != 'h' || end[-1] != 'm')
        return false;
    const char* valueEnd = end - 4;
    const auto* tab = static_cast<const char*>(std::memchr(begin, '\t', static_cast<std::size_t>(valueEnd - begin)));
    if (tab == nullptr || valueEnd - tab < 3 || tab[1] != 's' || tab[2] != '\t')
        return false;
    const char* valueBegin = tab + 3;
    const auto valueSize = static_cast<std::size_t>(valueEnd - valueBegin);
    if (std::memchr(valueBegin, '\t', valueSize) != nullptr)
        return false;
    time = std::string_view(begin, static_cast<std::size_t>(tab - begin));
    value = std::string_view(valueBegin, valueSize);
    return true;
}

bool ParseLogLine(std::string_view line, double& time, double& value)
{
    std::string_view timeText;
    std::string_view valueText;
    return SplitLogLine(line, timeText, valueText) && ReadLogTime(timeText, time) && std::isfinite(time) &&
           ReadLogValue(valueText, value);
}

} // namespace vesk
