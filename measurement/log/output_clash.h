#pragma once
// An output is never an input: before a command or the window writes a
// file, it asks here whether that file is the log it reads or a file beside
// that log (log_family.h), whatever name, link or spelling leads to it.
#include <optional>
#include <string>

namespace vesk {

// What a file of a log's family is to the log.
enum class FamilyRole {
    Log,    // the log itself
    Record, // its run record
    Lock,   // the lock of its one writer
    Notes,  // notes on its timeline
    Held,   // lines its run held, saved beside it
};

// The file of a log's family that an output would write over.
struct OutputClash {
    FamilyRole role;
    std::string member; // that file, named from the log
    std::string log;    // the log it goes with
};

// The first file of the log's family that writing to output would write
// over. An output that exists is the same file as a member that exists
// when both have one device and inode (links followed): a symbolic or hard
// link to the log matches. Otherwise the two are compared by where their
// names land (symbolic links followed by their text, the folder resolved,
// plus the last name), so that "./run.txt.lock" matches a lock still to
// come. The family of the log's resolved name counts as well as that of the
// name given.
std::optional<OutputClash> OutputIsInput(const std::string& output, const std::string& log);

// A run's output that would write over another log's file: its name is what
// the family gives a record, lock, notes or held lines (say "run.txt.json")
// beside a regular file of the stem's name, or a file beside it of its own
// family is the same file as it (a hard link run.txt.notes to run.txt).
std::optional<OutputClash> RunOutputClash(const std::string& output);

// The refusal, naming both: "--csv run.txt is the log being exported:
// choose another name", "--csv run.txt.json is the run record of run.txt:
// ...", and when the output is another name of the file, that file too:
// "--png pic.png is run.txt, the log being drawn: ...". option is the
// output's option, or empty where none was typed (the window); logRole says
// what the log is to the command ("the log being exported").
std::string ClashSentence(const std::string& option, const std::string& output, const OutputClash& clash,
                          const std::string& logRole);

// The refusal of an output that is a file of the log's family; empty when it
// is none of them.
std::string RefusedOutput(const std::string& option, const std::string& output, const std::string& log,
                          const std::string& logRole);
// The refusal of a run's output that is another log's file; empty when it is
// free.
std::string RefusedRunOutput(const std::string& option, const std::string& output);

} // namespace vesk
