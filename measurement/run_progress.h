#pragma once
#include <cstdint>
#include <string>

namespace vesk {

class MeasurementRun;

// How far a run has come, in the status bar's words.
struct RunProgress {
    std::string samples;  // "1 sample", "42 samples": samples taken
    std::string path;     // the log's full path
    std::string timeLeft; // "0:16:40 left"
};

RunProgress ProgressOf(const MeasurementRun& run);

// How the latest run ended, when it ended at all.
enum class RunEnd { None, TimeUp, Stopped };

// "Run finished: 600 lines in /home/u/run.txt" (time up) or "Run stopped:
// ..." (Stop); empty for RunEnd::None. Counts the lines in the file, not
// those held or dropped.
std::string RunEndNotice(const MeasurementRun& run, RunEnd end);

// Lines of this run that reached the log file.
std::uint64_t LinesWritten(const MeasurementRun& run);

// Seconds as h:mm:ss; hours are not bounded (a run may last 2777 h).
std::string FormatHms(std::int64_t seconds);

// A name as the log file is opened by it: a relative one is taken from the
// current directory.
std::string FullPath(const std::string& path);

} // namespace vesk
