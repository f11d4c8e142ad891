#pragma once
// The files that sit beside a log and go with it, named after the log as it
// was given: "run.txt" -> "run.txt.json" and so on. Every name of the family
// comes from here, so that a reader, a writer and a check that an output is
// no input agree on them.
#include <string>
#include <vector>

namespace vesk {

// The run record (run_record.h).
std::string RecordPathFor(const std::string& logPath);
// The lock of the one writer (log_lock.h).
std::string LockPathFor(const std::string& logPath);
// Notes on the run's timeline (run_notes.h).
std::string NotesPathFor(const std::string& logPath);
// Lines a run held when it had to end without asking where they go.
std::string HeldPathFor(const std::string& logPath);

// The log's family with the log itself first.
std::vector<std::string> LogFamily(const std::string& logPath);

} // namespace vesk
