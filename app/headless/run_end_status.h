#pragma once
#include "app/cli/exit_status.h"
#include "measurement/record/run_account.h"

#include <string>

namespace vesk {

// How a run that started has ended, from its account alone: lines that never
// reached the file (3) first, then not one good sample (4), then data missing
// although everything measured was written (5: failed or skipped samples,
// the line down, or the run interrupted), else whole (0).
ExitStatus RunEndStatus(const RunAccount& account);

// The words the summary closes with for the status: "data is missing" for a
// degraded run (the summary's account before it says which), else empty.
std::string EndStatusWords(ExitStatus status);

} // namespace vesk
