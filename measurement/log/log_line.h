#pragma once
// The data log's line, written and read in one place:
//   "12.00\ts\t1499.83\tOhm\r\n"
// seconds since Start with 2 decimals, "s", ohms in the general form ("%g",
// exponent of at least three digits), "Ohm", tab-separated, CR LF at the end
// on every platform. A full stop is the decimal point whatever the locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

std::string FormatLogLine(double elapsedTime, double value);

// The longest line FormatLogLine writes, CR LF included: a time of 13 whole
// digits ("9999999999999.99", some 300,000 years), the tabs and "s", a
// value as long as "-1.23457e-100" and "Ohm".
inline constexpr std::size_t kLongestLogLine = 16 + 3 + 13 + 4 + 2; // bytes

// The start of a log line as a write cut short leaves it: shorter than the
// longest line, each field before the last complete, the last one begun
// as a field of its kind can begin ("3.00\ts\t15", "3.00\ts\t1502\tOhm\r").
// Empty bytes are no line at all, and torn.
bool IsTornLogLine(std::string_view bytes);

// One log line with or without its CR (and without its LF): false for
// anything else. The numbers are the doubles their texts denote; "nan",
// "-nan", "inf" and "-inf" are values, the time must be finite.
bool ParseLogLine(std::string_view line, double& time, double& value);

// The two number fields of a log line, unread: false when the line does not
// have the log's form.
bool SplitLogLine(std::string_view line, std::string_view& time, std::string_view& value);

// A line at the start of data in the writer's own form, "W.dd\ts\tVALUE\tOhm"
// and CR LF or LF, read in one pass where both numbers take the fast paths:
// the bytes read with the LF, or 0 when the line is left to ParseLogLine.
// What it reads, ParseLogLine reads to the same doubles; a long log is
// almost all such lines.
std::size_t ScanLogLine(const char* data, std::size_t size, double& time, double& value);

// Each field as ParseLogLine reads it: the fast path where it is exact, the
// full parse (std::from_chars) elsewhere.
bool ReadLogTime(std::string_view text, double& out);
bool ReadLogValue(std::string_view text, double& out);

} // namespace vesk
