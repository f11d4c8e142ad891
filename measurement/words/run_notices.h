#pragma once
#include "measurement/record/run_account.h"
#include "measurement/run/start_failure.h"
#include "measurement/run_state.h"

#include <optional>
#include <string>

namespace vesk {

// The notices that tell the user what stands in the way of a run, chosen
// from its typed state: for the window's status bar and message boxes and
// for standard error without a window. Each is a function of values (the
// run's state, its account, a failed Start), so that it is checked without
// a run.

// A failed Start's message box: its short text, and the whole account
// behind "Show Details...", empty where it would only repeat the text.
struct MessageText {
    std::string text;
    std::string details;
};
MessageText StartFailureMessage(const StartFailure& failure);

// The whole account of a failed Start, e.g. "Can't open serial port COM3
// (/dev/ttyUSB0): another program is using it" or "Can't create file :
// /home/u/none/run.txt: No such file or directory".
std::string StartFailureNotice(const StartFailure& failure);

// What stands in the way of the run right now, or kept the last Start from
// running; empty when all is well and after a run (its end notice tells).
std::string RunNotice(const RunState& state, const RunAccount& account,
                      const std::optional<StartFailure>& failedStart);

// Shown before a sample that follows a silent one, while the window is
// held by the read.
std::string WaitingNotice(const RunPort& port);

// The log's lines that are not in its file, for example "3 log lines held
// for /data/run.txt: No space left on device, 12 dropped"; after they are
// written only the dropped count is left ("12 log lines dropped from
// /data/run.txt"). Empty when all is in the file.
std::string HeldLinesNotice(const LogLines& lines);

// "started 2026-12-15T13:05:01+01:00 on COM1 (/dev/ttyUSB0), every 1 s for
// 1000 s, log /home/u/run.txt": where and when a run began, to the second;
// "... every 1 s until stopped, ..." for a run without an end.
std::string StartNotice(const RunState& state, const RunAccount& account);

// "Run record /data/run.txt.json not written: Permission denied" while the
// latest write of the run's record failed; empty otherwise.
std::string RecordNotice(const RunAccount& account);

} // namespace vesk
