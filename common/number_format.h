#pragma once
#include <cstdint>
#include <string>

namespace vesk {

// The general number form ("%g" with the given precision) with a full stop
// as decimal point whatever the locale, and an exponent of at least three
// digits ("2.5e+006"): the data log's readers parse this form, and the
// display and the chart labels show the same text as the log.
std::string FormatGeneral(double value, int precision = 6);

// Fixed-point with the given number of decimals ("%.2f"), locale-independent.
std::string FormatFixed(double value, int decimals);

// A count with its noun, singular for one: "1 sample", "3 log lines".
std::string Counted(std::uint64_t count, const char* one, const char* many);

// Seconds as h:mm:ss; hours are not bounded (a run may last 2777 h).
std::string FormatHms(std::int64_t seconds);

} // namespace vesk
