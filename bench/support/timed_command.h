#pragma once
// Another program run to its end, as the benches that compare Vesk with its
// peers time it: wall time and peak resident memory, its output discarded.
#include <string>
#include <vector>

namespace vesk::bench {

struct Outcome {
    bool ran = false; // exited with status 0
    int status = -1;  // its exit status, or 128 + the signal that ended it
    double seconds = 0;
    double peakMB = 0;
};

Outcome TimeCommand(const std::vector<std::string>& command);

} // namespace vesk::bench
