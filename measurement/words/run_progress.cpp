#include "measurement/words/run_progress.h"

#include "common/number_format.h"
#include "measurement/run/measurement_run.h"
#include "measurement/log/output_file.h"
#include "measurement/words/run_notices.h"
#include "measurement/record/run_record.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

RunProgress ProgressOf(const MeasurementRun& run)
{
    const RunState& state = run.State();
    const int left = state.measurementTime - state.tickCount; // ticks, 1 s each
    return {Counted(run.SamplesTaken(), "sample", "samples"), FullPath(run.m_strOutputFile),
            FormatHms(left > 0 ? left : 0) + " left"};
}

namespace {

std::string WallClock(const QDateTime& at)
{
    return WithOffset(at, false).toStdString();
}

} // namespace

std::string RunTimes(const MeasurementRun& run)
{
    if (!run.StartedAt().isValid())
        return {};
    std::string text = "Started " + WallClock(run.StartedAt());
    if (!run.State().running && run.EndedAt().isValid())
        text += ", ended " + WallClock(run.EndedAt());
    return text;
}

std::string RunEndNotice(const MeasurementRun& run, RunEnd end)
{
    if (end == RunEnd::None)
        return {};
    const std::string trouble = RunTrouble(run);
    return std::string(end == RunEnd::TimeUp ? "Run finished: " : "Run stopped: ") +
           Counted(run.Log().WrittenCount(), "line", "lines") + " in " + FullPath(run.m_strOutputFile) +
           (trouble.empty() ? "" : "; " + trouble);
}

std::string RunTrouble(const MeasurementRun& run)
{
    std::vector<std::string> parts;
    if (run.SamplesWithoutReply() > 0)
        parts.push_back(Counted(run.SamplesWithoutReply(), "sample", "samples") +
                        " failed: no usable reply from the instrument");
    if (!run.Outages().empty()) {
        // Whole seconds; an outage shorter than one still happened.
        const auto seconds = std::max<long long>(1, std::llround(run.SecondsDisconnected()));
        parts.push_back("disconnected for " + std::to_string(seconds) + " s");
    }
    if (run.SamplesSkipped() > 0)
        parts.push_back(Counted(run.SamplesSkipped(), "sample", "samples") +
                        " skipped while waiting for the instrument");
    const DataLog& log = run.Log();
    if (log.UnwrittenCount() > 0) {
        std::string part = Counted(log.UnwrittenCount(), "line", "lines") + " could not be written";
        if (!log.HeldReason().empty())
            part += ": " + log.HeldReason();
        if (log.SavedCount() > 0)
            part += ", " + std::to_string(log.SavedCount()) + " saved to " + log.SavedPath();
        parts.push_back(part);
    }
    if (const std::string record = RecordNotice(run); !record.empty())
        parts.push_back(record);
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

} // namespace vesk
