/*
 * Runs a program to its end through fork and execvp with its standard output sent to /dev/null,
 * and builds an Outcome from its wait status, the steady clock and the resource usage wait4
 * reports for that one child.
 */
#include "bench/support/timed_command.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::bench {

Outcome TimeCommand(const std::vector<std::string>& command)
{
    std::fflush(stdout); // or the child writes what is buffered once more
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit leaves without flushing stdio buffers copied from
        // the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    (void)wait4(child, &status, 0, &usage);
    Outcome out;
    out.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A child ended by signal 9 gives 137.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peakMB = usage.ru_maxrss / 1024.0;
    return out;
}

} // namespace vesk::bench
