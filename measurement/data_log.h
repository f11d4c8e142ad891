#pragma once
#include "measurement/log_storage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

// The data log: a headerless text file, one line per sample:
// seconds (2 decimals), "s", ohms in the general form, "Ohm", tab-separated,
// CR LF at the end on every platform.
std::string FormatLogLine(double elapsedTime, double value);

// Creates the file or empties an existing one; false when it cannot be created.
bool CreateLogFile(const std::string& path);

// Opens, appends one line and closes, so other programs can read the file
// during a run and a deleted file comes back. The line is whole in the file
// or absent; one that cannot be written is lost, as nothing holds it here.
// A run keeps a DataLog instead.
void AppendLogLine(const std::string& path, double elapsedTime, double value);

// The data log of one run. The file is open only while lines are appended.
// A line is whole in the file or absent: each goes out in one write, and
// when that write or the close fails the file is cut back to the length it
// had just before. A line that cannot be written (disk full, directory
// missing, file locked) is held with its own time and value and written,
// oldest first, ahead of the next line at the first append that succeeds.
class DataLog {
public:
    // About a day at one sample per second; 16 bytes a line, about 1.7 MB
    // when full. Beyond it the oldest held lines are dropped and counted.
    static constexpr std::size_t kMaxHeld = 100000;

    DataLog(); // on the real file system
    explicit DataLog(ILogStorage& storage);

    // Binds the log to its file and creates or empties it, forgetting what
    // an earlier run held, dropped or wrote. False, with the system's reason
    // in *error (never empty), when it cannot be created.
    bool Create(const std::string& path, std::string* error);
    // Binds the log to a file as it is, for appending only.
    void Attach(const std::string& path);
    // Writes the held lines, then this one, each in its own write, stopping
    // at the first that fails. True when none is left held.
    bool AppendLogLine(double elapsedTime, double value);
    // Tries the held lines once more, as at the end of a run; true when none
    // is left held.
    bool FlushHeld();

    // The file the log is bound to.
    const std::string& Path() const { return m_path; }
    std::size_t HeldCount() const { return m_held.size(); }
    std::uint64_t DroppedCount() const { return m_dropped; }
    // Lines that have not reached the file: held still, or dropped for room.
    std::uint64_t UnwrittenCount() const { return HeldCount() + m_dropped; }
    // Lines that reached the file since Create.
    std::uint64_t WrittenCount() const { return m_written; }
    // The system's reason the latest attempt failed; empty once none is held.
    const std::string& HeldReason() const { return m_reason; }

private:
    struct Line {
        double time;  // s since Start
        double value; // Ohm
    };
    void Hold(Line line);
    std::size_t WriteHeld();
    std::size_t WriteLines();
    bool OpenFile(std::string* error);
    bool ApplyPendingCut(std::string* error);
    void CutBack(std::uint64_t length);

    std::unique_ptr<ILogStorage> m_ownStorage;
    ILogStorage& m_storage;
    std::deque<Line> m_held; // oldest first
    std::uint64_t m_dropped = 0;
    std::uint64_t m_written = 0;
    std::string m_reason;
    std::string m_path;
    // The length in bytes the file should have had when cutting it back
    // failed; the next opening cuts it before writing.
    std::optional<std::uint64_t> m_cut;
};

} // namespace vesk
