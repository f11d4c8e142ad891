#pragma once
// `vesk --export`, and the Whole Run window's Export Span...: a log, or a
// span of it, written as CSV with its notes, to a file or standard output.
#include "app/cli/result_requests.h"

#include <string>

namespace vesk {

// Writes the CSV; false with the reason when the log cannot be read, has
// no row to write or the output cannot be written. A file is written to a
// temporary beside it and renamed over it at the end, so that a failure
// leaves no half file. *warning says when the time columns are empty (no
// run record beside the log).
bool ExportLog(const ExportRequest& request, std::string* error, std::string* warning);

// The refusal of a CSV file that is the log or a file beside it, before
// anything is written; empty when the output is free. option is "--csv", or
// empty where none was typed (the window).
std::string ExportClash(const ExportRequest& request, const std::string& option);

// The program's --export: exit status 0 when written, 2 when the output is
// the log or a file beside it, else 1.
int RunExport(const ExportRequest& request);

} // namespace vesk
