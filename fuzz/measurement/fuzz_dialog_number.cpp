// The Setup dialog's number edits: the text read as an integer and as a
// double, checked against the C library's "%d"/"%lf" reading in the "C"
// locale, and the shown form of a double read back.
//
// Input: the edit's text; its first 8 bytes are also taken as a double to show.
#include "measurement/dialog_rules/dialog_parse.h"
#include "fuzz/measurement/fuzz_check.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using vesk::fuzz::Check;

// The "C" locale's white space, which is what the fuzzer runs under.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtoll in base 10 is "%d" without the wrap-around: it saturates as the
// dialog does.
void CheckInt(std::string_view text)
{
    const std::string seen(text.substr(0, vesk::kMaxIntChars));
    char* end = nullptr;
    errno = 0;
    const long long expected = std::strtoll(seen.c_str(), &end, 10);
    const std::optional<std::int64_t> scanned = vesk::ScanDialogInt(text);
    Check(scanned.has_value() == (end != seen.c_str()), "ScanDialogInt finds a number where strtoll does");
    if (scanned)
        Check(*scanned == expected, "ScanDialogInt reads the value strtoll reads");
}

// Words and hexadecimal that strtod takes and the dialog leaves alone.
bool StrtodReadsMore(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::string_view rest = text.substr(pos);
    if (rest.empty())
        return false;
    const char first = rest[0];
    if (first == 'i' || first == 'I' || first == 'n' || first == 'N')
        return true;
    return rest.size() >= 2 && first == '0' && (rest[1] == 'x' || rest[1] == 'X');
}

std::optional<double> CheckDouble(std::string_view text)
{
    const std::optional<double> scanned = vesk::ScanDialogDouble(text);
    const std::string seen(text.substr(0, vesk::kMaxDoubleChars));
    if (StrtodReadsMore(seen))
        return scanned;
    char* end = nullptr;
    const double expected = std::strtod(seen.c_str(), &end);
    Check(scanned.has_value() == (end != seen.c_str()), "ScanDialogDouble finds a number where strtod does");
    if (scanned) {
        // Bit for bit: the sign of a zero counts too.
        Check(std::bit_cast<std::uint64_t>(*scanned) == std::bit_cast<std::uint64_t>(expected),
              "ScanDialogDouble reads the value strtod reads");
    }
    return scanned;
}

// What the edit shows reads back as a value that shows the same, within the
// 15 significant digits shown.
void CheckShown(double value)
{
    if (!std::isfinite(value))
        return;
    const std::string shown = vesk::FormatDialogDouble(value);
    const std::optional<double> back = vesk::ScanDialogDouble(shown);
    Check(back.has_value(), "a shown double reads back");
    Check(vesk::FormatDialogDouble(*back) == shown, "a shown double reads back as itself");
    const double tolerance = 5.2e-15 * std::fabs(value) + std::numeric_limits<double>::denorm_min();
    Check(std::fabs(*back - value) <= tolerance, "a shown double is within 15 digits of the value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckInt(text);
    if (const std::optional<double> scanned = CheckDouble(text))
        CheckShown(*scanned);
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        CheckShown(raw);
    }
    return 0;
}
