#pragma once
// A run whose record says it ended as the user or its time wanted (time up,
// Stop, the window closed): there is nothing to continue, and a Start that
// would continue it says so, with what replacing it would cost.
#include "measurement/record/run_account.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

struct FinishedRun {
    RunEndReason end = RunEndReason::TimeUp;
    QDateTime ended;         // invalid when the record does not say
    std::uint64_t lines = 0; // in its log now
};

// The run in the log at logPath and its record, if it has finished; none
// for a run cut short (continuable), or a log without a readable record.
std::optional<FinishedRun> FinishedRunOf(const std::string& logPath);

} // namespace vesk
