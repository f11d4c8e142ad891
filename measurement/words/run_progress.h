#pragma once
#include "measurement/record/run_account.h"
#include "measurement/run_state.h"

#include <string>

namespace vesk {

// How far a run has come and how it ended, in the status bar's and the
// terminal's words: functions of the run's state and its account.
struct RunProgress {
    std::string samples;  // "1 sample", "42 samples": samples taken
    std::string path;     // the log's full path, as messages print it
    std::string timeLeft; // "0:16:40 left", or "until stopped" for a run without an end
};

RunProgress ProgressOf(const RunState& state, const RunAccount& account);

// "Started 2026-12-15T13:05:01+01:00" and, once the run is over, ", ended
// 2026-12-15T13:21:41+01:00": the wall clock of the latest run, to the
// second, in the user's time zone. Empty before the first run.
std::string RunTimes(const RunAccount& account);

// How the latest run ended, when it ended at all.
enum class RunEnd { None, TimeUp, Stopped };

// "Run finished: 600 lines in /home/u/run.txt" (time up) or "Run stopped:
// ..." (Stop), then what went wrong, if anything (RunTrouble); empty for
// RunEnd::None. Counts the lines in the file, not those held or dropped.
std::string RunEndNotice(const RunAccount& account, RunEnd end);

// What kept the latest run short of a whole log, "; "-separated: "10
// samples failed: no usable reply from the instrument", "disconnected for
// 57 s", "9 samples skipped while waiting for the instrument", "12 lines
// could not be written: No space left on device", and a run record that
// could not be written. Empty when nothing did.
std::string RunTrouble(const RunAccount& account);

// The terminal's last line: "600 samples written, 3 failed, 0 not written,
// log /home/u/run.txt", then RunTrouble's account. Lines held, dropped or
// saved elsewhere all count as not written; while any are, the line adds
// that every sample's line went to standard output.
std::string RunSummary(const RunAccount& account);

} // namespace vesk
