#pragma once
#include "app/cli/command_line.h"

namespace vesk {

// The program without a window: checks the run's values as the Setup dialog
// does, runs on a QCoreApplication (no display needed) and returns the exit
// status: 0 run ended with every line in the file and at least one sample,
// 1 Start failed, 2 bad values, 3 log lines never reached the file, 4 not
// one good sample.
int RunWithoutWindow(CommandLine commandLine, int& argc, char** argv);

} // namespace vesk
