#pragma once
// A log as CSV, one row per log line, read and written a piece at a time so
// that a log of any length goes through in little memory:
//   time_utc,time_local,elapsed_s,resistance_ohm,note
// The elapsed time and the value are the log line's own texts.
#include "measurement/log/run_notes.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct CsvExport {
    std::optional<double> from, to; // s since Start: the rows kept
    QDateTime started;              // 0 s of the log; invalid: the time columns stay empty
    QTimeZone zone = QTimeZone::systemTimeZone(); // of time_local
    std::vector<RunNote> notes;     // in order of time
};

struct CsvOutcome {
    bool read = false;     // false: the log could not be read (error says why)
    std::size_t rows = 0;  // written, header aside
    std::size_t lines = 0; // log lines in the whole file
    std::string error;
};

// Reads the log at path and hands the CSV to write in pieces, the header
// with the first row: a log without a row in the span writes nothing. A
// write that fails (returns false) ends the export.
CsvOutcome ExportCsv(const std::string& path, const CsvExport& request,
                     const std::function<bool(std::string_view)>& write);

// The header line, with its CR LF.
std::string_view CsvHeader();

} // namespace vesk
