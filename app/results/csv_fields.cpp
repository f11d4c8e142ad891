/*
 * Appends the parts of a CSV row to a string the caller owns: quoted fields, and instants as ISO
 * 8601 text. Free text is first tested for a formula start and, if needed, given an apostrophe,
 * then takes the same quoting path as a plain field. Both kinds of instant are printed by
 * AppendClock, the local one after its zone offset has been added. The offset kept in
 * LocalInstants is the sole state that lasts between calls.
 */
#include "app/results/csv_fields.h"

#include <QDateTime>

#include <cstdlib>

namespace vesk {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kMsPerQuarter = 900000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Division in C++ rounds toward zero; taking off one when the signs differ and a remainder is
    // left rounds down instead. So -1 ms belongs to day -1, not day 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Counts from 0000-03-01, so that a leap day is the last day of its year. Day 0 becomes
    // 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1970-01-01.
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next civil
    // year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The number in exactly width digits, zeros in front.
void AppendDigits(std::string& out, std::int64_t value, int width)
{
    // Filled from the right. The value must not be negative, as its remainders would give
    // characters below '0', and width must not exceed 20.
    char digits[20];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out.append(digits, static_cast<std::size_t>(width));
}

// "YYYY-MM-DDTHH:MM:SS.mmm" of an instant on a clock ms ahead of the epoch.
void AppendClock(std::string& out, std::int64_t ms)
{
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    // Never negative, because days was rounded down: -1 ms gives 86399999, printed as
    // 1969-12-31T23:59:59.999.
    const std::int64_t inDay = ms - days * kMsPerDay;
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    AppendDigits(out, year, 4);
    out += '-';
    AppendDigits(out, month, 2);
    out += '-';
    AppendDigits(out, day, 2);
    out += 'T';
    AppendDigits(out, inDay / 3600000, 2);
    out += ':';
    AppendDigits(out, inDay / 60000 % 60, 2);
    out += ':';
    AppendDigits(out, inDay / 1000 % 60, 2);
    out += '.';
    AppendDigits(out, inDay % 1000, 3);
}

// The sign-led texts that a spreadsheet reads as written: a plain number,
// alone or followed by a space and words, where no formula can hide (a
// formula that does harm needs parentheses, "|" or "!" at least).
bool SignedNumberAndWords(std::string_view text)
{
    const auto digitsAt = [&text](std::size_t i) {
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - i;
    };
    std::size_t i = 1; // past the sign
    const std::size_t whole = digitsAt(i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = digitsAt(i + 1);
        i += 1 + fraction;
    }
    // Digits on one side of the point are enough: "-5." and "-.5" pass, "-." does not.
    if (whole + fraction == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // An "e" without digits after it is not consumed, so "-5e" fails the test for a space
        // below.
        if (const std::size_t exponent = digitsAt(j); exponent > 0)
            i = j + exponent;
    }
    if (i == text.size())
        return true;
    if (text[i] != ' ')
        return false;
    for (; i < text.size(); ++i) {
        // Unsigned, since a plain char may be negative for UTF-8 bytes and would then miss the
        // 0x80 test.
        const auto c = static_cast<unsigned char>(text[i]);
        const bool word = c >= 0x80 || c == ' ' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z');
        if (!word)
            return false;
    }
    return true;
}

bool ReadAsFormula(std::string_view text)
{
    if (text.empty())
        return false;
    // The full-width forms, which some spreadsheets take as the ASCII ones.
    for (const std::string_view wide : {"\xEF\xBC\x9D", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xEF\xBC\xA0"})
        if (text.substr(0, wide.size()) == wide)
            return true;
    switch (text[0]) {
    case '=':
    case '@':
    case '\t':
    case '\r':
    case '\n':
        return true;
    case '+':
    case '-':
        return !SignedNumberAndWords(text);
    default:
        return false;
    }
}

} // namespace

void AppendCsvText(std::string& out, std::string_view text)
{
    if (!ReadAsFormula(text)) {
        AppendCsvField(out, text);
        return;
    }
    // The apostrophe is added before quoting, so it ends up inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    std::string quoted = "'";
    quoted += text;
    AppendCsvField(out, quoted);
}

void AppendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendUtcInstant(std::string& out, std::int64_t ms)
{
    AppendClock(out, ms);
    out += 'Z';
}

void LocalInstants::Append(std::string& out, std::int64_t ms)
{
    const std::int64_t quarter = FloorDiv(ms, kMsPerQuarter);
    // The initial INT64_MIN can't equal a quotient by 900000, so the first call always looks the
    // offset up.
    if (quarter != m_quarter) {
        m_quarter = quarter;
        m_offset = m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    AppendClock(out, ms + std::int64_t{m_offset} * 1000);
    // The sign is written apart from the digits: -12600 s is 210 minutes, hence -03:30.
    const int minutes = std::abs(m_offset) / 60;
    out += m_offset < 0 ? '-' : '+';
    AppendDigits(out, minutes / 60, 2);
    out += ':';
    AppendDigits(out, minutes % 60, 2);
}

} // namespace vesk
