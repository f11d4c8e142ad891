/*
 * Replaces a file whole by writing a temporary one beside it and renaming that over the old.
 * ReplaceFile sets the order of the steps; FileRecordSteps carries them out with one storage
 * object, whose file stays open from WriteFile to FlushFile. m_open records that, so Discard knows
 * whether there is a file to close.
 */
#include "measurement/record/run_record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vesk {

bool FileRecordSteps::WriteFile(const std::string& path, std::string_view data, std::string* error)
{
    m_open = m_file.Open(path, error);
    return m_open && m_file.Truncate(0, error) && m_file.Write(data, error);
}

bool FileRecordSteps::FlushFile(std::string* error)
{
    const bool synced = m_file.Sync(error);
    // The close gets a text of its own so that it cannot overwrite the reason of a failed sync,
    // which came first.
    std::string closeError;
    m_open = false;
    const bool closed = m_file.Close(&closeError);
    if (synced && !closed)
        *error = closeError;
    return synced && closed;
}

bool FileRecordSteps::Rename(const std::string& from, const std::string& to, std::string* error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    *error = std::strerror(errno);
    return false;
}

bool FileRecordSteps::FlushFolder(const std::string& path, std::string* error)
{
    return m_file.SyncFolder(path, error);
}

void FileRecordSteps::Discard(const std::string& path)
{
    std::string ignored; // the failed step's reason is the one to show
    if (m_open)
        (void)m_file.Close(&ignored); // the file goes next
    m_open = false;
    (void)m_file.Remove(path, &ignored); // a stale temporary is emptied by the next write anyway
}

bool ReplaceFile(IRecordSteps& steps, const std::string& path, std::string_view data, std::string* error)
{
    const std::string temporary = path + ".tmp";
    // The data must be on the disk before the rename, or a power cut could leave the final name on
    // an unfinished file. After the rename there is no temporary to discard, so a failed
    // FlushFolder gives false although path already names the new data.
    if (steps.WriteFile(temporary, data, error) && steps.FlushFile(error) && steps.Rename(temporary, path, error))
        return steps.FlushFolder(path, error);
    steps.Discard(temporary);
    return false;
}

} // namespace vesk
