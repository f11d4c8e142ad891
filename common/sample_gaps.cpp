#include "common/sample_gaps.h"

#include <algorithm>
#include <vector>

namespace vesk {

double GapAfter(const double* time, std::size_t count, int interval)
{
    if (interval > 0)
        return 1.5 * interval;
    // The usual step of the first few: a failed sample among them must not
    // set the measure.
    std::vector<double> steps;
    for (std::size_t i = 1; i < count && steps.size() < 16; ++i)
        if (time[i] > time[i - 1])
            steps.push_back(time[i] - time[i - 1]);
    if (steps.empty())
        return 0;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    return 1.5 * steps[steps.size() / 2];
}

} // namespace vesk
