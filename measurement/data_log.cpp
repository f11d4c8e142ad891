#include "measurement/data_log.h"

#include "common/number_format.h"
#include "measurement/qt_log_storage.h"

namespace vesk {

std::string FormatLogLine(double elapsedTime, double value)
{
    return FormatFixed(elapsedTime, 2) + "\ts\t" + FormatGeneral(value) + "\tOhm\r\n";
}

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

DataLog::DataLog() : m_ownStorage(std::make_unique<QtLogStorage>()), m_storage(*m_ownStorage) {}

DataLog::DataLog(ILogStorage& storage) : m_storage(storage) {}

bool DataLog::Create(const std::string& path, std::string* error)
{
    Attach(path);
    error->clear();
    if (m_storage.Open(path, error)) {
        const bool emptied = m_storage.Truncate(0, error);
        if (m_storage.Close(error) && emptied)
            return true;
    }
    // Shown to the user: never empty after a failure.
    if (error->empty())
        *error = "the file cannot be created";
    return false;
}

void DataLog::Attach(const std::string& path)
{
    m_path = path;
    m_held.clear();
    m_dropped = 0;
    m_written = 0;
    m_reason.clear();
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

void DataLog::Hold(Line line)
{
    if (m_held.size() >= kMaxHeld) {
        m_held.pop_front();
        ++m_dropped;
    }
    m_held.push_back(line);
}

// One opening of the file for as many held lines as it takes; returns how
// many of them, from the oldest, are now in the file to stay.
std::size_t DataLog::WriteHeld()
{
    if (!OpenFile(&m_reason))
        return 0;
    std::uint64_t start = 0; // bytes
    const bool sized = m_storage.Size(&start, &m_reason);
    const std::size_t written = sized ? WriteLines() : 0;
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
    if (!m_storage.Open(m_path, error))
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

} // namespace vesk
