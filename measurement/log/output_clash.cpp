#include "measurement/log/output_clash.h"

#include "measurement/log/final_path.h"
#include "measurement/log/log_family.h"

#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace vesk {

namespace fs = std::filesystem;

namespace {

using PathFor = std::string (*)(const std::string& logPath);

std::string ItselfFor(const std::string& logPath)
{
    return logPath;
}

// Each file of the family, the log first, and how a refusal names it.
struct Member {
    FamilyRole role;
    PathFor pathFor;
    const char* noun; // followed by the log's name; the log's own is the command's to say
};

constexpr Member kMembers[] = {
    {FamilyRole::Log, ItselfFor, nullptr},
    {FamilyRole::Record, RecordPathFor, "the run record of "},
    {FamilyRole::Lock, LockPathFor, "the lock of "},
    {FamilyRole::Notes, NotesPathFor, "the notes of "},
    {FamilyRole::Held, HeldPathFor, "the held lines of "},
};

std::optional<std::pair<dev_t, ino_t>> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt; // not there (or not to be looked at): compared by name
    return std::pair{st.st_dev, st.st_ino};
}

// Where writing to path lands, as the writer finds it (final_path.h), with
// the folder resolved and the last name. Empty when the folder is not there.
std::string WhereNameLands(const std::string& path)
{
    const fs::path at(FinalPathOf(path));
    std::error_code error;
    const fs::path name = at.filename();
    if (name.empty() || name == "." || name == "..") {
        const fs::path whole = fs::weakly_canonical(at, error);
        return error ? std::string() : whole.string();
    }
    const fs::path folder = fs::canonical(at.has_parent_path() ? at.parent_path() : fs::path("."), error);
    return error ? std::string() : (folder / name).string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    const auto first = IdentityOf(a);
    const auto second = IdentityOf(b);
    if (first && second)
        return *first == *second;
    const std::string landing = WhereNameLands(a);
    return !landing.empty() && landing == WhereNameLands(b);
}

// One name written two ways ("./run.txt", "/data/run.txt"), links aside.
bool SameSpelling(const std::string& a, const std::string& b)
{
    std::error_code error;
    const fs::path first = fs::absolute(a, error).lexically_normal();
    const fs::path second = fs::absolute(b, error).lexically_normal();
    return !error && first == second;
}

// The names a log goes by: as given and, when links lead elsewhere, as
// resolved.
std::vector<std::string> NamesOf(const std::string& log)
{
    std::vector<std::string> names{log};
    std::error_code error;
    const fs::path resolved = fs::canonical(log, error);
    if (!error && !SameSpelling(resolved.string(), log))
        names.push_back(resolved.string());
    return names;
}

std::optional<OutputClash> FamilyClash(const std::string& output, const std::string& log, bool withLog)
{
    for (const std::string& name : NamesOf(log))
        for (const Member& m : kMembers)
            if (const std::string member = m.pathFor(name);
                (withLog || m.role != FamilyRole::Log) && SameFile(output, member))
                return OutputClash{m.role, member, name};
    return std::nullopt;
}

// The log whose file pathFor would name path; empty when path has not that
// form.
std::string StemOf(const std::string& path, PathFor pathFor)
{
    const std::size_t added = pathFor(std::string()).size(); // what the family adds to a log's name
    if (path.size() <= added)
        return {};
    std::string stem = path.substr(0, path.size() - added);
    return pathFor(stem) == path ? stem : std::string();
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::optional<OutputClash> OutputIsInput(const std::string& output, const std::string& log)
{
    return FamilyClash(output, log, true);
}

// A log is a regular file, and only one of those has a family worth
// keeping; a stem that is not there, or a folder, leaves the name free.
std::optional<OutputClash> RunOutputClash(const std::string& output)
{
    for (const std::string& name : {output, WhereNameLands(output)})
        for (const Member& m : kMembers)
            if (const std::string stem = m.role == FamilyRole::Log ? std::string() : StemOf(name, m.pathFor);
                !stem.empty() && IsRegularFile(stem))
                return OutputClash{m.role, name, stem};
    return FamilyClash(output, output, false);
}

std::string ClashSentence(const std::string& option, const std::string& output, const OutputClash& clash,
                          const std::string& logRole)
{
    std::string what = logRole;
    for (const Member& m : kMembers)
        if (m.role == clash.role && m.noun)
            what = m.noun + clash.log;
    if (!SameSpelling(output, clash.member))
        what = clash.member + ", " + what;
    return (option.empty() ? std::string() : option + " ") + output + " is " + what + ": choose another name";
}

std::string RefusedOutput(const std::string& option, const std::string& output, const std::string& log,
                          const std::string& logRole)
{
    const auto clash = OutputIsInput(output, log);
    return clash ? ClashSentence(option, output, *clash, logRole) : std::string();
}

std::string RefusedRunOutput(const std::string& option, const std::string& output)
{
    const auto clash = RunOutputClash(output);
    return clash ? ClashSentence(option, output, *clash, "the log being written") : std::string();
}

} // namespace vesk
