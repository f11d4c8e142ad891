#include "measurement/run/sample_history.h"

#include <algorithm>

namespace vesk {

void AppendSample(RunState& run, SampleHistory& history)
{
    constexpr int last = SampleHistory::kWindow - 1;
    int slot = run.sampleCount;
    if (slot < SampleHistory::kWindow) {
        ++run.sampleCount;
    } else {
        // No ring index: the arrays stay in time order from index 0, so the
        // chart can read them in place.
        std::copy(history.time + 1, history.time + last + 1, history.time);
        for (auto& ch : history.channel)
            std::copy(ch + 1, ch + last + 1, ch);
        slot = last;
    }
    history.time[slot] = run.elapsedTime;
    for (int k = 0; k < 4; ++k)
        history.channel[k][slot] = run.reading[k];
}

} // namespace vesk
