#include "measurement/log/word_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vesk {

namespace {

constexpr std::uint64_t kEach(std::uint8_t byte)
{
    return 0x0101010101010101ULL * byte;
}

// Eight bytes from p, the first in the lowest byte.
std::uint64_t Load8(const char* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// How many of the word's bytes, from the first, are '0' to '9'. A byte is
// one when its high nibble is 3 both as it is and with 6 added; a carry out
// of a byte comes only from a byte of 0xfa or more, which ends the count
// before the byte that it spoils.
int LeadingDigits(std::uint64_t word)
{
    const std::uint64_t high = word & kEach(0xf0);
    const std::uint64_t raised = (word + kEach(0x06)) & kEach(0xf0);
    const std::uint64_t other = (high ^ kEach(0x30)) | (raised ^ kEach(0x30));
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The number that the first n (1 to 8) bytes of the word spell: shifted up,
// the bytes below them read as leading zeros, and three multiplications sum
// pairs, fours and all eight.
std::uint64_t DigitsValue(std::uint64_t word, int n)
{
    std::uint64_t digits = (word - kEach('0')) << (8 * (8 - n));
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kPairs = 0x000000ff000000ffULL;
    digits = ((digits & kPairs) * (100 + (1000000ULL << 32)) + ((digits >> 16) & kPairs) * (1 + (10000ULL << 32))) >>
             32;
    return digits & 0xffffffffULL;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

#if defined(__GNUC__)
#define VESK_INLINE [[gnu::always_inline]] inline
#else
#define VESK_INLINE inline
#endif

// One to eight digits at p, and not a ninth; n is their count. Inline: it
// is most of a line's work, three times a line.
VESK_INLINE bool TakeDigits(const char* p, std::uint64_t& number, int& n)
{
    const std::uint64_t word = Load8(p);
    n = LeadingDigits(word);
    if (n == 0 || (n == 8 && IsDigit(p[8])))
        return false;
    number = DigitsValue(word, n);
    return true;
}

} // namespace

std::size_t WordScanLogLine(const char* data, double& time, double& value)
{
    // "W.dd\ts\t": W/100 as the byte-wise scan makes it, N / 100.0.
    const char* p = data;
    std::uint64_t whole = 0;
    int n = 0;
    if (!TakeDigits(p, whole, n))
        return 0;
    p += n;
    if (p[0] != '.' || !IsDigit(p[1]) || !IsDigit(p[2]) || p[3] != '\t' || p[4] != 's' || p[5] != '\t')
        return 0;
    const std::uint64_t hundredths = whole * 100 + static_cast<std::uint64_t>((p[1] - '0') * 10 + (p[2] - '0'));
    p += 6;
    // "I[.F]": at most 15 digits in all, so the mantissa and the power are
    // exact and the one division rounds as the byte-wise scan's does.
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    int digits = 0;
    if (!TakeDigits(p, mantissa, digits))
        return 0;
    p += digits;
    int fraction = 0;
    if (*p == '.') {
        std::uint64_t part = 0;
        if (!TakeDigits(p + 1, part, fraction) || digits + fraction > 15)
            return 0;
        mantissa = mantissa * static_cast<std::uint64_t>(kExactPowersOf10[fraction]) + part;
        p += 1 + fraction;
    }
    if (p[0] != '\t' || p[1] != 'O' || p[2] != 'h' || p[3] != 'm')
        return 0;
    p += 4;
    p += *p == '\r' ? 1 : 0;
    if (*p != '\n')
        return 0;
    time = static_cast<double>(hundredths) / 100.0;
    const double magnitude = static_cast<double>(mantissa) / kExactPowersOf10[fraction];
    value = negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(p + 1 - data);
}

std::size_t CountLineEnds(const char* data, std::size_t size)
{
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        // A byte of x is 0 at each LF; adding 0x7f to its low seven bits
        // sets its high bit exactly when the byte is not 0, with no carry
        // into the next byte. The zero bytes' ones are then summed by one
        // multiplication into the top byte (a popcount instruction is not
        // in the baseline instruction set).
        const std::uint64_t x = Load8(data + i) ^ kEach('\n');
        const std::uint64_t zero = ~((((x & kEach(0x7f)) + kEach(0x7f)) | x)) & kEach(0x80);
        count += static_cast<std::size_t>(((zero >> 7) * kEach(1)) >> 56);
    }
    for (; i < size; ++i)
        count += data[i] == '\n' ? 1 : 0;
    return count;
}

} // namespace vesk
