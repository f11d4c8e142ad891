#pragma once
#include "measurement/log/log_lines.h"
#include "measurement/log/log_storage.h"
#include "measurement/log/whole_file_writer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

// The data log: a headerless text file, one line per sample, in the form
// of log_line.h.

// Creates the file or empties an existing one; false when it cannot be created.
bool CreateLogFile(const std::string& path);

// Opens, appends one line and closes, so other programs can read the file
// during a run and a deleted file comes back. The line is whole in the file
// or absent; one that cannot be written is lost, as nothing holds it here.
// A run keeps a DataLog instead.
void AppendLogLine(const std::string& path, double elapsedTime, double value);

// The data log of one run, bound to its one file. A regular file is open
// only while lines are appended. A line is whole in the file or absent: each
// goes out in one write, is flushed to the disk before the file is closed,
// and when the write, the flush or the close fails the file is cut back to
// the length it had just before. A line that cannot be written (disk full,
// directory missing, file locked) is held with its own time and value and
// written, oldest first, ahead of the next line at the first append that
// succeeds. A device, FIFO or socket is never emptied, sized or cut back; it
// stays open from Start to the end of the run, so that a reader sees one
// stream.
class DataLog {
public:
    // About a day at one sample per second; 16 bytes a line, about 1.7 MB
    // when full. Beyond it the oldest held lines are dropped and counted.
    static constexpr std::size_t kMaxHeld = 100000;

    DataLog(); // on the real file system
    explicit DataLog(ILogStorage& storage);
    ~DataLog();
    DataLog(const DataLog&) = delete;
    DataLog& operator=(const DataLog&) = delete;

    // Start in steps, so that a Start that fails changes no file. Open binds
    // the log to its file by its full path (a relative name is taken from the
    // current directory, once), forgetting what an earlier run held, dropped or
    // wrote, and checks that it can be written: a missing file is created,
    // nothing is emptied. Empty then empties a regular file and puts that on
    // the disk, folder included; Abandon instead removes a file that Open
    // created. False, with the system's reason in *error (never empty), when
    // the file cannot be opened or emptied.
    bool Open(const std::string& path, std::string* error);
    bool Empty(std::string* error);
    void Abandon();
    // Open and Empty at once.
    bool Create(const std::string& path, std::string* error);
    // Binds the log to a file as it is, for appending only.
    void Attach(const std::string& path);
    // A continued run, in place of Empty: keeps the file's lines, cut back
    // to keepBytes when it is longer (a torn last line), and puts that on
    // the disk.
    bool ContinueAfter(std::uint64_t keepBytes, std::string* error);
    // Counts on from a run's earlier part: its written, dropped and saved lines.
    void CountEarlier(const LogLines& earlier);

    // The one writer of the log at path (its full path), from Start to the
    // end of the run; a stream takes no lock. False, with the file refused
    // (the log or its lock file) and the reason naming the process that
    // writes it, when another one does. At every append the lock is
    // confirmed: lines are held while another process holds it.
    bool Lock(const std::string& path, std::string* refused, std::string* error);
    void Unlock();

    // Writes the held lines, then this one, each in its own write, stopping
    // at the first that fails. True when none is left held.
    bool AppendLogLine(double elapsedTime, double value);
    // Tries the held lines once more; true when none is left held.
    bool FlushHeld();
    // The run is over: held lines get their last try and a stream is closed.
    void Finish();
    // Writes the held lines, whole and in order, to another file (replaced
    // whole, see WriteWholeFile) and keeps only their count and where they
    // went. False, with the reason, when that fails.
    bool SaveHeldTo(const std::string& path, std::string* error, AtALink links = AtALink::Follow);

    // The file the log is bound to: after Open, its full path.
    const std::string& Path() const { return m_path; }
    // Its counts and names at this moment, as one value.
    LogLines Lines() const;
    std::size_t HeldCount() const { return m_held.size(); }
    std::uint64_t DroppedCount() const { return m_dropped; }
    // Lines that have not reached the file: held still, dropped for room, or
    // saved elsewhere.
    std::uint64_t UnwrittenCount() const { return HeldCount() + m_dropped + m_saved; }
    std::uint64_t SavedCount() const { return m_saved; }
    const std::string& SavedPath() const { return m_savedPath; }
    // Lines that reached the file (on the disk, for a regular one) since Open.
    std::uint64_t WrittenCount() const { return m_written; }
    // The system's reason the latest attempt failed; empty once all held
    // lines are in the file.
    const std::string& HeldReason() const { return m_reason; }
    // A device, FIFO or socket rather than a file on a disk.
    bool IsStream() const { return m_stream; }

private:
    struct Line {
        double time;  // s since Start
        double value; // Ohm
    };

    void Hold(Line line);
    std::size_t WriteHeld();
    std::size_t WriteToStream();
    std::size_t WriteToFile();
    std::size_t WriteLines();
    bool OpenFile(std::string* error);
    bool ApplyPendingCut(std::string* error);
    void CutBack(std::uint64_t length);
    void CloseStream();

    std::unique_ptr<ILogStorage> m_ownStorage;
    ILogStorage& m_storage;
    std::deque<Line> m_held; // oldest first
    std::uint64_t m_dropped = 0;
    std::uint64_t m_written = 0;
    std::uint64_t m_saved = 0;
    std::string m_savedPath;
    std::string m_reason;
    std::string m_lockNotice; // the lock was lost and taken again: said for the rest of the run
    std::string m_path;
    bool m_stream = false;
    bool m_streamOpen = false;
    bool m_created = false; // by Open, so Abandon removes it
    // The length in bytes the file should have had when cutting it back
    // failed; the next opening cuts it before writing.
    std::optional<std::uint64_t> m_cut;
};

} // namespace vesk
