#include "measurement/log/log_line.h"

#include "common/number_format.h"
#include "measurement/log/word_scan.h"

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
constexpr int kMaxWholeDigits = 13;
constexpr int kMaxExactDigits = 15;

// Reads one field from p on and never at or past end: a read there sees
// '\0', which no field takes. The fast paths read a field's text through
// it, and the scan of a line reads the line through it, so both take the
// same texts to the same doubles.
struct Cursor {
    const char* p;
    const char* end;
    char Peek() const { return p < end ? *p : '\0'; }
    bool AtEnd() const { return p == end; }
};

// "W.dd" with 1 to kMaxWholeDigits whole digits.
bool TakeTime(Cursor& c, double& out)
{
    const char* first = c.p;
    std::int64_t hundredths = 0;
    for (; IsDigit(c.Peek()) && c.p - first <= kMaxWholeDigits; ++c.p)
        hundredths = hundredths * 10 + (*c.p - '0');
    const auto whole = c.p - first;
    if (whole == 0 || whole > kMaxWholeDigits || c.Peek() != '.')
        return false;
    ++c.p;
    for (int i = 0; i < 2; ++i, ++c.p) {
        if (!IsDigit(c.Peek()))
            return false;
        hundredths = hundredths * 10 + (*c.p - '0');
    }
    out = static_cast<double>(hundredths) / 100.0;
    return true;
}

// The digits of a decimal mantissa from the cursor on, added to *mantissa;
// false past the exact digits. *scale counts the digits after the point.
bool TakeDigits(Cursor& c, bool fraction, std::int64_t& mantissa, int& digits, int& scale, bool& any)
{
    for (; IsDigit(c.Peek()); ++c.p, any = true) {
        if (mantissa != 0 || *c.p != '0')
            ++digits;
        if (digits > kMaxExactDigits)
            return false;
        mantissa = mantissa * 10 + (*c.p - '0');
        if (fraction)
            --scale;
    }
    return true;
}

// "e+006", "E-5": added to *scale; false when malformed or far beyond a double.
bool TakeExponent(Cursor& c, int& scale)
{
    if (c.Peek() != 'e' && c.Peek() != 'E')
        return true;
    ++c.p;
    const bool negative = c.Peek() == '-';
    if (c.Peek() == '-' || c.Peek() == '+')
        ++c.p;
    int exponent = 0;
    const char* first = c.p;
    for (; IsDigit(c.Peek()); ++c.p) {
        exponent = exponent * 10 + (*c.p - '0');
        if (exponent > 1000)
            return false;
    }
    scale += negative ? -exponent : exponent;
    return c.p > first;
}

bool TakeValue(Cursor& c, double& out)
{
    // No '+' in front: the full parse takes none, and both must agree.
    const bool negative = c.Peek() == '-';
    if (negative)
        ++c.p;
    std::int64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool any = false;
    if (!TakeDigits(c, false, mantissa, digits, scale, any))
        return false;
    if (c.Peek() == '.') {
        ++c.p;
        if (!TakeDigits(c, true, mantissa, digits, scale, any))
            return false;
    }
    if (!any || !TakeExponent(c, scale) || scale < -kMaxExactPower || scale > kMaxExactPower)
        return false;
    const double v = static_cast<double>(mantissa);
    const double magnitude = scale < 0 ? v / kExactPowersOf10[-scale] : v * kExactPowersOf10[scale];
    out = negative ? -magnitude : magnitude;
    return true;
}

bool FastTime(std::string_view text, double& out)
{
    Cursor c{text.data(), text.data() + text.size()};
    return TakeTime(c, out) && c.AtEnd();
}

bool FastValue(std::string_view text, double& out)
{
    Cursor c{text.data(), text.data() + text.size()};
    return TakeValue(c, out) && c.AtEnd();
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

// Longer lines (a value with many leading zeros, say) go the general way.
constexpr std::size_t kMaxScannedLine = 96;

bool Take(Cursor& c, char expected)
{
    if (c.Peek() != expected)
        return false;
    ++c.p;
    return true;
}

} // namespace

std::size_t ScanLogLine(const char* data, std::size_t size, double& time, double& value)
{
    if (size >= kWordScanBytes)
        if (const std::size_t taken = WordScanLogLine(data, time, value))
            return taken;
    // The fields in the order SplitLogLine finds them, each read by the fast
    // path ParseLogLine reads it by, in one pass.
    Cursor c{data, data + std::min(size, kMaxScannedLine)};
    if (!TakeTime(c, time) || !Take(c, '\t') || !Take(c, 's') || !Take(c, '\t') || !TakeValue(c, value) ||
        !Take(c, '\t') || !Take(c, 'O') || !Take(c, 'h') || !Take(c, 'm'))
        return 0;
    (void)Take(c, '\r');
    return Take(c, '\n') ? static_cast<std::size_t>(c.p - data) : 0;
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

namespace {

bool AllOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// Field k of a line cut inside it: what that field can start with.
bool BegunField(std::size_t k, std::string_view text)
{
    constexpr std::string_view kEnd = "Ohm\r";
    switch (k) {
    case 0: return AllOf(text, "0123456789.");
    case 1: return text.empty() || text == "s";
    case 2: return AllOf(text, "0123456789.-+einaf"); // "%g", "nan", "inf"
    default: return kEnd.substr(0, text.size()) == text;
    }
}

// Field k of a line, whole before its tab.
bool WholeField(std::size_t k, std::string_view text)
{
    double number = 0.0;
    switch (k) {
    case 0: return ReadLogTime(text, number);
    case 1: return text == "s";
    default: return ReadLogValue(text, number);
    }
}

} // namespace

bool IsTornLogLine(std::string_view bytes)
{
    // A line without its LF at least.
    if (bytes.size() >= kLongestLogLine)
        return false;
    for (std::size_t k = 0;; ++k) {
        const std::size_t tab = bytes.find('\t');
        if (tab == std::string_view::npos || k == 3)
            return BegunField(k, bytes);
        if (!WholeField(k, bytes.substr(0, tab)))
            return false;
        bytes.remove_prefix(tab + 1);
    }
}

bool ParseLogLine(std::string_view line, double& time, double& value)
{
    std::string_view timeText;
    std::string_view valueText;
    return SplitLogLine(line, timeText, valueText) && ReadLogTime(timeText, time) && std::isfinite(time) &&
           ReadLogValue(valueText, value);
}

} // namespace vesk
