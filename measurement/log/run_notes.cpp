/*
 * Keeps a run's notes as tab-separated lines in a file beside the log. A new note goes from
 * NoteAt, which cleans its text, to AppendNote, which opens and checks the file, locks it and adds
 * one line or cuts the file back. Reading runs from ReadNotes to ParseNotes, which takes lines off
 * a view of the bytes, keeps those that ParseNote accepts and sorts them by seconds. No state is
 * held between calls.
 */
#include "measurement/log/run_notes.h"

#include "common/number_format.h"
#include "measurement/log/small_file_read.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

constexpr std::size_t kMaxNotesFile = 64u << 20; // far beyond any hand-written notes

// Must run before another call can change errno. The constant false lets a caller return it
// directly or chain it with ||.
bool Fail(std::string* error)
{
    if (error)
        *error = std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO is put there to give Fail a reason to report.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The append itself, under the file's lock: another writer's note can
// neither land inside this one nor be cut by taking this one back.
bool AppendLocked(int fd, const std::string& line, std::string* error)
{
    struct stat info {};
    // The length is read under the lock: an earlier reading could predate another writer's note,
    // and cutting back to it would remove that note.
    if (::fstat(fd, &info) != 0)
        return Fail(error);
    if (WriteAll(fd, line) && ::fdatasync(fd) == 0)
        return true;
    // The reason is saved first, because ftruncate may overwrite errno; failed is simply Fail's
    // false.
    const bool failed = Fail(error);
    (void)::ftruncate(fd, info.st_size);
    return failed;
}

std::string_view NextLine(std::string_view* rest)
{
    const std::size_t end = rest->find('\n');
    std::string_view line = rest->substr(0, end);
    // A last line without LF consumes everything left, which ends the loop in ParseNotes. From
    // "a\r\nb", the first call gives "a" and leaves "b".
    rest->remove_prefix(end == std::string_view::npos ? rest->size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool ParseNote(std::string_view line, RunNote* note)
{
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos)
        return false;
    double seconds = 0;
    const char* end = line.data() + tab1;
    const auto [ptr, ec] = std::from_chars(line.data(), end, seconds);
    // The number must fill the whole field, so "12x" is refused. from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds))
        return false;
    note->seconds = seconds;
    note->instant = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
    // Only the first two tabs divide the line; later ones stay in the text.
    note->text = std::string(line.substr(tab2 + 1));
    return true;
}

} // namespace

std::string NoteText(const std::string& typed)
{
    std::string text = typed;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For "  a b ", first is 2 and the last non-space is at 4, so 3 characters are kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

RunNote NoteAt(const QDateTime& started, const QDateTime& now, const std::string& text)
{
    return RunNote{static_cast<double>(started.msecsTo(now)) / 1000.0,
                   now.toUTC().toString(Qt::ISODateWithMs).toStdString(), NoteText(text)};
}

bool AppendNote(const std::string& logPath, const RunNote& note, std::string* error)
{
    // The text is cleaned again because a RunNote can be filled in without NoteAt, and a line
    // break in it would split the note in two.
    const std::string line = FormatFixed(note.seconds, 3) + '\t' + note.instant + '\t' + NoteText(note.text) + "\r\n";
    // Appended to by every note, from the window and from a shell, so an
    // existing file is opened rather than made new (no O_EXCL). O_NOFOLLOW
    // and the checks below keep a link, a FIFO or a second name of another
    // file planted at the notes' name from leading a note elsewhere.
    const int fd = ::open(NotesPathFor(logPath).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    // O_NOFOLLOW reports a link at the name as ELOOP, whose system text would not tell the user
    // what is wrong.
    if (fd < 0 && errno == ELOOP) {
        if (error)
            *error = "a symbolic link, not a notes file";
        return false;
    }
    if (fd < 0)
        return Fail(error);
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 || Fail(error);
    if (ok && !S_ISREG(info.st_mode)) {
        ok = false;
        if (error)
            *error = "not a regular file";
    } else if (ok && info.st_nlink != 1) {
        ok = false;
        if (error)
            *error = "a file with other names, not a notes file";
    }
    if (ok && ::flock(fd, LOCK_EX) != 0)
        ok = Fail(error);
    ok = ok && AppendLocked(fd, line, error);
    ::close(fd); // frees the lock
    return ok;
}

std::vector<RunNote> ParseNotes(const std::string& bytes)
{
    std::vector<RunNote> notes;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        RunNote note;
        if (ParseNote(NextLine(&rest), &note))
            notes.push_back(std::move(note));
    }
    // Notes stand in the file in the order they were appended, which need not be time order. The
    // comparison needs values without NaN, which ParseNote ensures.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const RunNote& a, const RunNote& b) { return a.seconds < b.seconds; });
    return notes;
}

std::vector<RunNote> ReadNotes(const std::string& logPath)
{
    SmallFile file;
    std::string reason;
    if (!ReadSmallFile(NotesPathFor(logPath), kMaxNotesFile, &file, &reason))
        return {};
    return ParseNotes(file.bytes);
}

} // namespace vesk
