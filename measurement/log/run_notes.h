#pragma once
// The notes beside a log, LOG.notes: one line a note,
// "SECONDS<TAB>ISO<TAB>TEXT\r\n", appended and flushed.
#include <string>
#include <vector>

namespace vesk {

struct RunNote {
    double seconds = 0;  // seconds since the run's Start
    std::string instant; // ISO 8601 UTC instant as written, e.g. 2026-12-18T01:02:03.456Z
    std::string text;    // one line: tabs and line breaks were made spaces when written
};

std::string NotesPathFor(const std::string& logPath); // LOG + ".notes"
// Appends one line in one write, flushed; false with the reason.
bool AppendNote(const std::string& logPath, const RunNote& note, std::string* error);
// The notes in file order, sorted by seconds; a missing or unreadable file gives none, bad lines are skipped.
std::vector<RunNote> ReadNotes(const std::string& logPath);

} // namespace vesk
