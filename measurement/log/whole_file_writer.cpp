/*
 * Puts a file's new content in place through an ILogStorage. Open picks between writing into a
 * stream and filling a temporary file, Write opens on first use, and Commit flushes, closes and
 * renames in that order. Failed steps before the rename end in Abandon, which the destructor also
 * runs.
 */
#include "measurement/log/whole_file_writer.h"

namespace vesk {

WholeFile::WholeFile(ILogStorage& storage, std::string path, AtALink links)
    : m_storage(storage), m_path(std::move(path)), m_links(links)
{
}

WholeFile::~WholeFile()
{
    Abandon();
}

bool WholeFile::Open(std::string* error)
{
    m_target = m_links == AtALink::Follow ? m_storage.FinalPath(m_path) : m_path;
    if (m_links == AtALink::Follow && m_storage.KindOf(m_target) == FileKind::Stream)
        m_open = m_storage.Open(m_target, error);
    else
        m_open = m_storage.OpenNew(m_target, &m_temporary, error);
    return m_open;
}

bool WholeFile::Write(std::string_view data, std::string* error)
{
    if (!m_open && !Open(error))
        return Fail();
    return m_storage.Write(data, error) || Fail();
}

bool WholeFile::Commit(std::string* error)
{
    // A Commit without any Write still opens, and so puts an empty file in place.
    if (!m_open && !Open(error))
        return Fail();
    // Cleared before closing, so that Abandon after a failure does not close a second time.
    m_open = false;
    std::string ignored; // the first failure's reason is the one to show
    if (m_temporary.empty())
        return m_storage.Close(error) || Fail();
    const bool flushed = m_storage.Sync(error);
    const bool closed = m_storage.Close(flushed ? error : &ignored);
    const bool placed = flushed && closed &&
                        (m_links == AtALink::Keep ? m_storage.RenameToFreeName(m_temporary, m_target, error)
                                                  : m_storage.Rename(m_temporary, m_target, error));
    if (!placed)
        return Fail();
    // The temporary name no longer belongs to this object, so Abandon must not remove it. From
    // here a failure skips Fail, since the new file already stands.
    m_temporary.clear();
    return m_storage.SyncFolder(m_target, error); // only the rename's survival of a power cut is in doubt
}

void WholeFile::Abandon()
{
    std::string ignored; // the failed step's reason is the one to show
    if (m_open)
        (void)m_storage.Close(&ignored);
    m_open = false;
    if (!m_temporary.empty())
        (void)m_storage.Remove(m_temporary, &ignored); // one we made: no one else's file
    m_temporary.clear();
}

bool WholeFile::Fail()
{
    Abandon();
    return false;
}

bool WriteWholeFile(ILogStorage& storage, const std::string& path, std::string_view data, std::string* error,
                    AtALink links)
{
    WholeFile file(storage, path, links);
    return file.Write(data, error) && file.Commit(error);
}

} // namespace vesk
