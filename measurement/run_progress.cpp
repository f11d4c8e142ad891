#include "measurement/run_progress.h"

#include "common/number_format.h"
#include "measurement/measurement_run.h"

#include <QFileInfo>
#include <cstdio>

namespace vesk {

RunProgress ProgressOf(const MeasurementRun& run)
{
    const RunState& state = run.State();
    const int left = state.measurementTime - state.tickCount; // ticks, 1 s each
    return {Counted(run.SamplesTaken(), "sample", "samples"), FullPath(run.m_strOutputFile),
            FormatHms(left > 0 ? left : 0) + " left"};
}

std::string RunEndNotice(const MeasurementRun& run, RunEnd end)
{
    if (end == RunEnd::None)
        return {};
    return std::string(end == RunEnd::TimeUp ? "Run finished: " : "Run stopped: ") +
           Counted(LinesWritten(run), "line", "lines") + " in " + FullPath(run.m_strOutputFile);
}

std::uint64_t LinesWritten(const MeasurementRun& run)
{
    // Every sample taken went to the log at once or is held for it; the
    // oldest held ones may have been dropped.
    const std::uint64_t notWritten = run.Log().UnwrittenCount();
    return run.SamplesTaken() > notWritten ? run.SamplesTaken() - notWritten : 0;
}

std::string FormatHms(std::int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace vesk
