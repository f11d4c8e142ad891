/*
 * Appends a fixed suffix to the log's path as given, resolving nothing, so two spellings of one
 * log give two sets of names.
 */
#include "measurement/log/log_family.h"

namespace vesk {

std::string RecordPathFor(const std::string& logPath)
{
    return logPath + ".json";
}

std::string LockPathFor(const std::string& logPath)
{
    return logPath + ".lock";
}

std::string NotesPathFor(const std::string& logPath)
{
    return logPath + ".notes";
}

std::string HeldPathFor(const std::string& logPath)
{
    return logPath + ".held";
}

std::vector<std::string> LogFamily(const std::string& logPath)
{
    // A suffix added above must join this list too, or callers walking the family miss that file.
    return {logPath, RecordPathFor(logPath), LockPathFor(logPath), NotesPathFor(logPath), HeldPathFor(logPath)};
}

} // namespace vesk
