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

// A cell of free text (the notes) that opens as text in a spreadsheet, as
// OWASP advises against CSV injection: a text that a spreadsheet would take
// for a formula gets a single quote in front, then the field as
// AppendCsvField writes it. A formula is a text that starts with "=", "@",
// a tab, a CR or an LF (or the full-width "＝", "＋", "－", "＠"), or with
// "+" or "-" unless a number follows the sign, alone or with a space and
// words after it (letters, digits, spaces, full stops and any non-ASCII
// letter or sign): "-5", "-5 V bias" and "+3.5 dB gain" stay as written,
// as a spreadsheet reads them as a number or as text, while "-1+2",
// "-foo" and "+cmd|' /C calc'!A0" are written "'-1+2" and so on.
void AppendCsvText(std::string& out, std::string_view text);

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
