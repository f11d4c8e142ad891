#pragma once
#include "app/cli/command_line.h"

namespace vesk {

// The program without a window: checks the run's values as the Setup dialog
// does, runs on a QCoreApplication (no display needed) and returns the exit
// status (ExitStatus, app/cli/exit_status.h).
int RunWithoutWindow(CommandLine commandLine, int& argc, char** argv);

} // namespace vesk
