#pragma once
#include "app/cli/command_line.h"
#include "measurement/record/run_record.h"

#include <QString>
#include <optional>

namespace vesk {

// --resume with a run to continue: the run keeps its recorded settings and
// port. A given --interval, --time or --port that differs from the record is
// refused, naming the option, the given value and the recorded one. Else
// the line takes the record's port and binds it to the recorded device,
// unless --port bound it (to that same device) or it is the simulated
// instrument's, whose pseudo-terminal is new at every start.
std::optional<QString> MatchRecord(const RunRecord& record, CommandLine* line);

} // namespace vesk
