#pragma once
// The fields of the CSV export: RFC 4180 quoting and the instants of a
// sample, written by hand because Qt's formatting of a date costs more than
// all the rest of a row at millions of rows.
#include <QTimeZone>

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The field as RFC 4180 writes it: in quotes, with its quotes doubled, when
// it holds a comma, a quote or a line break; else as it is.
void AppendCsvField(std::string& out, std::string_view field);

// An instant, ms since 1970-01-01T00:00:00Z, in ISO 8601 to the millisecond:
// "2026-12-18T01:02:03.456Z".
void AppendUtcInstant(std::string& out, std::int64_t ms);

// The same instant on the local clock of a time zone, with its offset:
// "2026-12-18T02:02:03.456+01:00". The offset is looked up once per quarter
// of an hour, which is as finely as zones change theirs.
class LocalInstants {
public:
    explicit LocalInstants(QTimeZone zone = QTimeZone::systemTimeZone()) : m_zone(std::move(zone)) {}
    void Append(std::string& out, std::int64_t ms);

private:
    QTimeZone m_zone;
    std::int64_t m_quarter = INT64_MIN; // the quarter of an hour whose offset is known
    int m_offset = 0;                   // s east of UTC
};

} // namespace vesk
