#include "app/alarm/process_group.h"

#include <QProcess>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

// What /proc/PID/stat says of a process: "PID (NAME) STATE PPID PGRP ...".
struct ProcessStat {
    char state;
    long long group;
};

// None when the process ended since its folder was listed.
std::optional<ProcessStat> ReadStat(const char* pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    (void)::close(fd); // read only: a failed close loses nothing
    if (got <= 0)
        return std::nullopt;
    text[got] = '\0';
    const char* name = std::strrchr(text, ')'); // a name may hold spaces and ')'
    ProcessStat stat{};
    long long parent = 0;
    if (!name || std::sscanf(name + 1, " %c %lld %lld", &stat.state, &parent, &stat.group) != 3)
        return std::nullopt;
    return stat;
}

enum class Members { None, Ended, Living };

// The group's members as /proc lists them; Living when it cannot be read.
Members ListedMembers(long long group)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return Members::Living;
    Members found = Members::None;
    while (found != Members::Living) {
        errno = 0;
        const dirent* entry = ::readdir(proc);
        if (!entry) {
            if (errno != 0)
                found = Members::Living; // the listing broke off: not known to have ended
            break;
        }
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const auto stat = ReadStat(entry->d_name);
        if (stat && stat->group == group)
            found = stat->state == 'Z' || stat->state == 'X' ? Members::Ended : Members::Living;
    }
    (void)::closedir(proc); // a folder read: nothing to lose
    return found;
}

} // namespace

void LeadOwnSession(QProcess& process)
{
    // A child of fork() never leads a group, so setsid() cannot fail here.
    process.setChildProcessModifier([] { (void)::setsid(); });
}

bool GroupLives(qint64 group)
{
    if (group <= 0 || (::kill(-group, 0) != 0 && errno == ESRCH))
        return false;
    // The group is there; Members::None: all of it hidden from this process.
    return ListedMembers(group) != Members::Ended;
}

bool SignalGroup(qint64 group, int signal)
{
    return group > 0 && ::kill(-group, signal) == 0;
}

} // namespace vesk
