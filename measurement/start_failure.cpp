/*
 * Words why the last Start failed, giving a log file that could not be created precedence over the
 * run's general start problem.
 */
#include "measurement/start_failure.h"

#include "measurement/measurement_run.h"
#include "measurement/run_progress.h"

namespace vesk {

std::string StartFailureNotice(const MeasurementRun& run)
{
    if (run.State().running || run.StartProblem().empty())
        return {};
    const std::string& createError = run.Log().CreateError();
    if (createError.empty())
        return run.StartProblem(); // the port, with its device and reason
    // Without a name there is no path to show, so the notice says that instead.
    if (run.m_strOutputFile.empty())
        return "Can't create file : (no output file name given)";
    return "Can't create file : " + FullPath(run.m_strOutputFile) + ": " + createError;
}

} // namespace vesk
