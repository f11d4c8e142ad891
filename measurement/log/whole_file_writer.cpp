#include "measurement/log/whole_file_writer.h"

namespace vesk {
namespace {

// Open, write, close: no emptying, sizing or flushing, which a stream has
// not.
bool WriteStream(ILogStorage& storage, const std::string& path, std::string_view data, std::string* error)
{
    if (!storage.Open(path, error))
        return false;
    const bool written = storage.Write(data, error);
    std::string ignored; // the failed write's reason is the one to show
    const bool closed = storage.Close(written ? error : &ignored);
    return written && closed;
}

// The temporary file with data and nothing else, on the disk and closed.
bool WriteTemporary(ILogStorage& storage, const std::string& temporary, std::string_view data, std::string* error)
{
    if (!storage.Open(temporary, error))
        return false;
    // Emptied first: a crash may have left one behind.
    const bool written = storage.Truncate(0, error) && storage.Write(data, error) && storage.Sync(error);
    std::string ignored; // the first failure's reason is the one to show
    const bool closed = storage.Close(written ? error : &ignored);
    return written && closed;
}

} // namespace

std::string TemporaryFileFor(const std::string& path)
{
    return path + ".tmp";
}

bool WriteWholeFile(ILogStorage& storage, const std::string& path, std::string_view data, std::string* error)
{
    const std::string target = storage.FinalPath(path);
    if (storage.KindOf(target) == FileKind::Stream)
        return WriteStream(storage, target, data, error);
    const std::string temporary = TemporaryFileFor(target);
    if (WriteTemporary(storage, temporary, data, error) && storage.Rename(temporary, target, error))
        return storage.SyncFolder(target, error); // only the rename's survival of a power cut is in doubt
    std::string ignored; // the failed step's reason is the one to show; a stale temporary is emptied next time
    (void)storage.Remove(temporary, &ignored);
    return false;
}

} // namespace vesk
