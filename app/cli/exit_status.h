#pragma once
// How vesk ends without a window, as its exit status. The manual page's EXIT
// STATUS table, --help and the service units' RestartPreventExitStatus= say
// the same; tests/app/cli/test_exit_status.cpp compares them with the table
// below.
#include <array>

namespace vesk {

// What a service manager (Restart=on-failure) may do after the status. A
// status prevents a restart when restarting cannot help: the settings are
// wrong, the disk is full or the instrument does not answer, and a person
// has to look first. A failed Start is restarted: after a boot the port may
// not be there yet. A degraded run is not: a restart cannot bring back the
// missing data, and continuing a run that has finished would only loop.
enum class Restart { Allowed, Prevented };

// One row per status: its name, number and restart, and what it means.
// Adding a status is one row here, then the documents the test reads.
#define VESK_EXIT_STATUSES(ROW)                                                                                    \
    ROW(Whole, 0, Restart::Allowed)             /* the run ended whole: every line in the file, none missing */    \
    ROW(StartFailed, 1, Restart::Allowed)       /* Start failed (file or port) */                                  \
    ROW(BadOptions, 2, Restart::Prevented)      /* bad options; an output that is a file beside a log */           \
    ROW(LinesNotWritten, 3, Restart::Prevented) /* log lines never reached the file */                             \
    ROW(NoSample, 4, Restart::Prevented)        /* not one good sample */                                          \
    ROW(Degraded, 5, Restart::Prevented)        /* ended as it should, but samples failed or the line was down */  \
    ROW(RunFinished, 6, Restart::Prevented)     /* --resume found the run finished: a new run needs a new name */

enum class ExitStatus : int {
#define VESK_EXIT_STATUS_NAME(name, number, restart) name = number,
    VESK_EXIT_STATUSES(VESK_EXIT_STATUS_NAME)
#undef VESK_EXIT_STATUS_NAME
};

struct ExitStatusRow {
    ExitStatus status;
    Restart restart;
};

// Every status, in the order of the table above.
inline constexpr std::array kExitStatuses = {
#define VESK_EXIT_STATUS_ROW(name, number, restart) ExitStatusRow{ExitStatus::name, restart},
    VESK_EXIT_STATUSES(VESK_EXIT_STATUS_ROW)
#undef VESK_EXIT_STATUS_ROW
};

// The number main() returns.
constexpr int ExitCode(ExitStatus status)
{
    return static_cast<int>(status);
}

} // namespace vesk
