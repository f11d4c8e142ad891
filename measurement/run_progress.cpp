/*
 * Words a run's progress and its end from the run's current counts, keeping nothing between calls.
 */
#include "measurement/run_progress.h"

#include "common/number_format.h"
#include "measurement/measurement_run.h"
#include "measurement/output_file.h"

namespace vesk {

RunProgress ProgressOf(const MeasurementRun& run)
{
    const RunState& state = run.State();
    // Of 1000 ticks with 400 gone, 600 are left, shown as 0:10:00. A count past the end is shown
    // as zero.
    const int left = state.measurementTime - state.tickCount; // ticks, 1 s each
    return {Counted(run.SamplesTaken(), "sample", "samples"), FullPath(run.m_strOutputFile),
            FormatHms(left > 0 ? left : 0) + " left"};
}

std::string RunEndNotice(const MeasurementRun& run, RunEnd end)
{
    if (end == RunEnd::None)
        return {};
    return std::string(end == RunEnd::TimeUp ? "Run finished: " : "Run stopped: ") +
           Counted(run.Log().WrittenCount(), "line", "lines") + " in " + FullPath(run.m_strOutputFile);
}

} // namespace vesk
