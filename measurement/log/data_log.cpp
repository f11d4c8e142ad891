#include "measurement/log/data_log.h"

#include "measurement/log/file_log_storage.h"
#include "measurement/log/output_file.h"
#include "measurement/log/log_line.h"
#include "measurement/log/whole_file_writer.h"

namespace vesk {
namespace {

// Shown to the user: never empty after a failure.
bool Failed(std::string* error)
{
    if (error->empty())
        *error = "the file cannot be created";
    return false;
}

} // namespace

bool CreateLogFile(const std::string& path)
{
    std::string ignored; // the caller asks only whether
    return DataLog().Create(path, &ignored);
}

void AppendLogLine(const std::string& path, double elapsedTime, double value)
{
    DataLog log;
    log.Attach(path);
    // A line that cannot be written goes with this short-lived log; the
    // sample still reaches the window.
    (void)log.AppendLogLine(elapsedTime, value);
}

DataLog::DataLog() : m_ownStorage(std::make_unique<FileLogStorage>()), m_storage(*m_ownStorage) {}

DataLog::DataLog(ILogStorage& storage) : m_storage(storage) {}

DataLog::~DataLog()
{
    CloseStream();
}

bool DataLog::Open(const std::string& path, std::string* error)
{
    // Bound once: every word and record that names the log shows this form,
    // and a later change of the current directory cannot move it.
    Attach(FullPath(path));
    error->clear();
    m_created = m_storage.KindOf(m_path) == FileKind::Missing;
    if (!m_storage.Open(m_path, error)) {
        m_created = false; // nothing was made
        return Failed(error);
    }
    if (m_stream) {
        m_streamOpen = true;
        return true;
    }
    if (m_storage.Close(error))
        return true;
    Abandon();
    return Failed(error);
}

bool DataLog::Empty(std::string* error)
{
    error->clear();
    if (m_stream)
        return true;
    std::string ignored; // the first failure's reason is the one to show
    if (!m_storage.Open(m_path, error))
        return Failed(error);
    const bool emptied = m_storage.Truncate(0, error) && m_storage.Sync(error);
    const bool closed = m_storage.Close(emptied ? error : &ignored);
    // The folder too: a new file's name, an old one's length.
    if (emptied && closed && m_storage.SyncFolder(m_path, error))
        return true;
    return Failed(error);
}

void DataLog::Abandon()
{
    CloseStream();
    std::string ignored; // a file that cannot be removed stays empty, as the Start left it
    if (m_created)
        (void)m_storage.Remove(m_path, &ignored);
    m_created = false;
}

bool DataLog::Create(const std::string& path, std::string* error)
{
    if (!Open(path, error))
        return false;
    if (Empty(error))
        return true;
    Abandon();
    return false;
}

bool DataLog::ContinueAfter(std::uint64_t keepBytes, std::string* error)
{
    error->clear();
    m_created = false; // a continued log is never removed
    if (m_stream)
        return true;
    if (!m_storage.Open(m_path, error))
        return Failed(error);
    std::uint64_t size = 0; // bytes
    std::string ignored; // the first failure's reason is the one to show
    const bool cut = m_storage.Size(&size, error) &&
                     (size <= keepBytes || (m_storage.Truncate(keepBytes, error) && m_storage.Sync(error)));
    const bool closed = m_storage.Close(cut ? error : &ignored);
    return (cut && closed) || Failed(error);
}

void DataLog::CountEarlier(const LogLines& earlier)
{
    m_written = earlier.written;
    m_dropped = earlier.dropped;
    m_saved = earlier.saved;
    m_savedPath = earlier.savedTo;
}

bool DataLog::Lock(const std::string& path, std::string* refused, std::string* error)
{
    const std::string full = FullPath(path);
    *refused = full;
    // Without a name, Open gives the reason; a stream is no file to share.
    if (full.empty() || m_storage.KindOf(full) == FileKind::Stream)
        return true;
    return m_storage.LockLog(full, refused, error) || Failed(error);
}

void DataLog::Unlock()
{
    m_storage.UnlockLog();
}

LogLines DataLog::Lines() const
{
    return {m_path, m_written, m_held.size(), m_dropped, m_saved, m_savedPath, m_reason, m_lockNotice};
}

void DataLog::Attach(const std::string& path)
{
    CloseStream();
    m_path = path;
    m_stream = m_storage.KindOf(path) == FileKind::Stream;
    m_created = false;
    m_held.clear();
    m_dropped = 0;
    m_written = 0;
    m_saved = 0;
    m_savedPath.clear();
    m_reason.clear();
    m_lockNotice.clear();
    m_cut.reset();
}

bool DataLog::AppendLogLine(double elapsedTime, double value)
{
    Hold(Line{elapsedTime, value});
    return FlushHeld();
}

bool DataLog::FlushHeld()
{
    if (m_held.empty())
        return true;
    const std::size_t written = WriteHeld();
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(written));
    m_written += written;
    if (m_held.empty())
        m_reason.clear();
    return m_held.empty();
}

void DataLog::Finish()
{
    (void)FlushHeld(); // what stays held is reported by the caller
    CloseStream();
}

bool DataLog::SaveHeldTo(const std::string& path, std::string* error, AtALink links)
{
    error->clear();
    std::string text;
    for (const Line& line : m_held)
        text += FormatLogLine(line.time, line.value);
    if (!WriteWholeFile(m_storage, path, text, error, links))
        return Failed(error);
    m_saved += m_held.size();
    m_savedPath = path;
    m_held.clear();
    return true;
}

void DataLog::Hold(Line line)
{
    if (m_held.size() >= kMaxHeld) {
        m_held.pop_front();
        ++m_dropped;
    }
    m_held.push_back(line);
}

std::size_t DataLog::WriteHeld()
{
    return m_stream ? WriteToStream() : WriteToFile();
}

// Open from the first line to the end of the run; a failed write closes
// it, and the next line opens it again.
std::size_t DataLog::WriteToStream()
{
    if (!m_streamOpen && !(m_streamOpen = m_storage.Open(m_path, &m_reason)))
        return 0;
    std::size_t written = 0;
    for (const Line& line : m_held) {
        if (!m_storage.Write(FormatLogLine(line.time, line.value), &m_reason)) {
            CloseStream();
            break;
        }
        ++written;
    }
    return written;
}

// One opening of the file for as many held lines as it takes; returns how
// many of them, from the oldest, are now on the disk to stay.
std::size_t DataLog::WriteToFile()
{
    if (!OpenFile(&m_reason))
        return 0;
    std::uint64_t start = 0; // bytes
    const bool sized = m_storage.Size(&start, &m_reason);
    std::size_t written = sized ? WriteLines() : 0;
    // A line counts once it is on the disk; what the flush could not put
    // there is cut, all of it, and stays held.
    if (written > 0 && !m_storage.Sync(&m_reason)) {
        CutBack(start);
        written = 0;
    }
    if (m_storage.Close(&m_reason) || !sized)
        return written;
    // What this opening wrote may not have reached the disk: cut all of it
    // and keep the lines held. When the file cannot be opened for that now,
    // the next opening does it.
    m_cut = start;
    std::string ignored; // the close's reason is the one to show
    if (OpenFile(&ignored))
        (void)m_storage.Close(&ignored); // opening made the cut; nothing was written to lose
    return 0;
}

std::size_t DataLog::WriteLines()
{
    std::size_t written = 0;
    for (const Line& line : m_held) {
        // The length is read from the file each time: it may have been
        // emptied, deleted or appended to since the last line.
        std::uint64_t before = 0; // bytes
        if (!m_storage.Size(&before, &m_reason))
            break;
        if (!m_storage.Write(FormatLogLine(line.time, line.value), &m_reason)) {
            CutBack(before);
            break;
        }
        ++written;
    }
    return written;
}

bool DataLog::OpenFile(std::string* error)
{
    const bool opened = m_storage.Open(m_path, error);
    if (std::string notice = m_storage.LockNotice(); !notice.empty())
        m_lockNotice = std::move(notice);
    if (!opened)
        return false;
    if (ApplyPendingCut(error))
        return true;
    std::string ignored; // the failed cut's reason is the one to show
    (void)m_storage.Close(&ignored);
    return false;
}

bool DataLog::ApplyPendingCut(std::string* error)
{
    if (!m_cut)
        return true;
    std::uint64_t length = 0; // bytes
    if (!m_storage.Size(&length, error))
        return false;
    // A file no longer than the cut was emptied or made anew meanwhile; the
    // cut-off line went with it.
    if (length > *m_cut && !m_storage.Truncate(*m_cut, error))
        return false;
    m_cut.reset();
    return true;
}

void DataLog::CutBack(std::uint64_t length)
{
    std::string ignored; // the failed write's reason is the one to show
    if (!m_storage.Truncate(length, &ignored))
        m_cut = length;
}

void DataLog::CloseStream()
{
    if (!m_streamOpen)
        return;
    m_streamOpen = false;
    std::string ignored; // nothing is buffered here; the lines were counted as written
    (void)m_storage.Close(&ignored);
}

} // namespace vesk
