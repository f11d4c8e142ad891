#include "app/results/csv_fields.h"

#include <QDateTime>

#include <cstdlib>

namespace vesk {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kMsPerQuarter = 900000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The number in exactly width digits, zeros in front.
void AppendDigits(std::string& out, std::int64_t value, int width)
{
    char digits[20];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out.append(digits, static_cast<std::size_t>(width));
}

// "YYYY-MM-DDTHH:MM:SS.mmm" of an instant on a clock ms ahead of the epoch.
void AppendClock(std::string& out, std::int64_t ms)
{
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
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

} // namespace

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
    if (quarter != m_quarter) {
        m_quarter = quarter;
        m_offset = m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    AppendClock(out, ms + std::int64_t{m_offset} * 1000);
    const int minutes = std::abs(m_offset) / 60;
    out += m_offset < 0 ? '-' : '+';
    AppendDigits(out, minutes / 60, 2);
    out += ':';
    AppendDigits(out, minutes % 60, 2);
}

} // namespace vesk
