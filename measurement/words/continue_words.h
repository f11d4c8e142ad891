#pragma once
// What the user reads about a run that is continued: the terminal's line
// at the continued start, and the window's question before it.
#include "measurement/record/run_account.h"
#include "measurement/run/run_continuation.h"
#include "measurement/run_state.h"

#include <string>

namespace vesk {

// "continued the run started 2026-12-15T13:05:01+01:00 on COM1
// (/dev/ttyUSB0) after 0:05:12 without it (the process had died), every 1 s
// until 2026-12-22T13:05:01+01:00, log /data/run.txt".
std::string ContinuedNotice(const RunState& state, const RunAccount& account);

// "cut a torn last line off /data/run.txt: the run ended in the middle of
// writing it", or the NUL bytes of padding cut with it.
std::string TornLineNotice(const std::string& logPath, const LogExtent& extent);

// Why a Start without a window that may not empty its output (no --force)
// keeps it: a record that cannot be read, or a run cut short, is named, and
// --force only said for what it does: "the run in /data/run.txt cannot be
// continued (--force replaces its 25 lines): /data/run.txt.json is not a
// readable run record: ...". Any other data gets "/data/run.txt already
// holds data: add --force to replace it". resume: --resume was given.
std::string KeptDataText(const Continuation& plan, const std::string& fullPath, bool resume);

// The window's question when Start's file holds a run that can be
// continued: what Continue will do (the recorded settings, when the run
// will end), Replace and No.
std::string ContinueQuestionText(const std::string& fullPath, const Continuation& plan);

} // namespace vesk
