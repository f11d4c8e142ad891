#pragma once
#include "app/alarm/alarm_relay.h"
#include "app/headless/error_stream.h"
#include "app/headless/headless_run.h"
#include "app/headless/watch_check.h"

#include <memory>

namespace vesk {

// The run's limits set, and each event told on standard error (the journal:
// a warning when it starts, a notice when it ends) and to the command.
std::unique_ptr<AlarmRelay> WatchWithoutWindow(HeadlessRun& run, const WatchSetup& setup, const ErrorStream& err);

} // namespace vesk
