/*
 * Walks the name once, copying or escaping one character per step. Utf8Length tells how many bytes
 * belong together; on 0 the loop escapes a single byte and tries again at the next, so a bad byte
 * doesn't take the good ones after it along.
 */
#include "common/printable_name.h"

#include <cstddef>

namespace vesk {

namespace {

void AppendHex(std::string& out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// The length of the UTF-8 character at name[i], or 0 where its bytes are
// not UTF-8 (a stray continuation byte, an overlong or cut-off form).
std::size_t Utf8Length(std::string_view name, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(name[i]);
    std::size_t length = 0;
    unsigned int min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only codes beyond 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (name.size() - i < length)
        return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2
    // 82 AC thus gives 0x20AC.
    unsigned int code = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(name[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E0 80 80 decodes to 0, below its minimum of 0x800, so it is refused as overlong; ED A0 80 is
    // refused as surrogate 0xD800.
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::string PrintableName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += name[i++];
            continue;
        }
        if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            ++i;
            continue;
        }
        // ASCII controls and DEL also get 0 and so are escaped as one byte.
        const std::size_t length = c >= 0x80 ? Utf8Length(name, i) : 0;
        // U+0080 to U+009F: C1 controls, which a terminal may act on.
        const bool control = length == 0 || (length == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0);
        if (control) {
            // C2 85 becomes "\xC2\x85"; a stray FF becomes "\xFF".
            for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k)
                AppendHex(out, static_cast<unsigned char>(name[i + k]));
            i += length == 0 ? 1 : length;
        } else {
            out.append(name.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace vesk
