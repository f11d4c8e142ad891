/*
 * Extracts numbers from a raw reply in two steps: FilterReply strips foreign characters, then
 * ParseReply walks the result with ScanDouble, which advances a shared pointer past each number.
 */
#include "measurement/line/reply_parse.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace vesk {
namespace {

constexpr int kMaxFilteredBytes = 250;
constexpr const char* kKeep = "0123456789.,;-+Ee";

// A number in the "%lf" manner (overflow gives infinity, as the runtime
// does), read with a full stop whatever the user's locale.
bool ScanDouble(const char*& p, double* out)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
#ifdef _WIN32
    static const _locale_t c = _create_locale(LC_NUMERIC, "C");
    char* end = nullptr;
    const double v = _strtod_l(p, &end, c);
#else
    // Created on the first call and kept for reuse by later ones.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    char* end = nullptr;
    const double v = strtod_l(p, &end, c);
#endif
    // No characters consumed means no number, so *out stays untouched.
    if (end == p)
        return false;
    *out = v;
    p = end;
    return true;
}

} // namespace

std::string FilterReply(const char* reply)
{
    std::string kept;
    // The carriage return is dropped here, so EndsReply needs the unfiltered buffer.
    for (int i = 0; i < kMaxFilteredBytes && reply[i] != '\0'; ++i) {
        if (std::strchr(kKeep, reply[i]))
            kept += reply[i];
    }
    return kept;
}

int ParseReply(const std::string& filtered, double reading[4])
{
    const char* p = filtered.c_str();
    int assigned = 0;
    while (assigned < 4) {
        if (assigned > 0) {
            // For "1.5,0.001;7" the semicolon stops the loop after two fields, and 2 is returned.
            if (*p != ',')
                break;
            ++p;
        }
        if (!ScanDouble(p, &reading[assigned]))
            break;
        ++assigned;
    }
    return assigned;
}

} // namespace vesk
