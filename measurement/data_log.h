#pragma once
#include <string>

namespace vesk {

// The data log: a headerless text file, one line per sample:
// seconds (2 decimals), "s", ohms in the general form, "Ohm", tab-separated,
// CR LF at the end on every platform.
std::string FormatLogLine(double elapsedTime, double value);

// Creates the file or empties an existing one; false when it cannot be created.
bool CreateLogFile(const std::string& path);

// Opens, appends one line and closes, so other programs can read the file
// during a run and a deleted file comes back. A file that cannot be opened
// loses this line silently; the run goes on.
void AppendLogLine(const std::string& path, double elapsedTime, double value);

} // namespace vesk
