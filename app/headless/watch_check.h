#pragma once
#include "app/cli/watch_options.h"
#include "measurement/limits/run_limits.h"

#include <QStringList>

#include <optional>
#include <string>

namespace vesk {

// The run's limits and alarm command, from the command line.
struct WatchSetup {
    RunLimits limits;
    std::optional<QStringList> command; // program and arguments
};

// Checks --low, --high and --stale as the Limits dialog does, and splits
// --on-alarm; the message of the first refused one ("--high abc: Please
// enter a number."), if any.
std::optional<std::string> ReadWatchOptions(const WatchOptions& options, int interval, WatchSetup* setup);

} // namespace vesk
