#include "measurement/run/run_continuation.h"

#include "common/printable_name.h"
#include "measurement/log/output_file.h"
#include "measurement/record/run_record_read.h"

#include <algorithm>

namespace vesk {
namespace {

bool EndedShort(RunEndReason end)
{
    return end == RunEndReason::Running || end == RunEndReason::Signal;
}

// An instant at seconds since the run's start, in the start's own offset.
QDateTime At(const QDateTime& started, double seconds)
{
    return started.addMSecs(static_cast<qint64>(seconds * 1000.0));
}

} // namespace

Continuation PlanContinuation(const std::optional<RunRecord>& record, const QDateTime& recordWritten,
                              const LogExtent& extent, std::int64_t wallNowMs)
{
    Continuation plan;
    plan.extent = extent;
    if (!record || !EndedShort(record->account.end))
        return plan;
    plan.record = *record;
    const QDateTime& started = record->account.started;
    plan.now = static_cast<double>(wallNowMs - started.toMSecsSinceEpoch()) / 1000.0;
    plan.nowAt = QDateTime::fromMSecsSinceEpoch(wallNowMs).toOffsetFromUtc(started.offsetFromUtc());
    plan.endsAt = At(started, record->settings.measurementTime);
    const double lastLine = extent.lastSeconds.value_or(0.0);
    plan.lastLineAt = At(started, lastLine);
    // Times in a log never go backwards: the next line must come after the last.
    if (plan.now <= lastLine || plan.now < 0.0) {
        plan.kind = Continuation::Kind::ClockBehind;
        return plan;
    }
    const double written =
        recordWritten.isValid() ? static_cast<double>(started.msecsTo(recordWritten)) / 1000.0 : lastLine;
    plan.interruptedFrom = std::clamp(written, lastLine, plan.now);
    plan.kind = plan.now > record->settings.measurementTime ? Continuation::Kind::TimeUp
                                                             : Continuation::Kind::Continue;
    return plan;
}

Continuation ContinuationOf(const std::string& logPath, std::int64_t wallNowMs)
{
    const std::string full = FullPath(logPath);
    const RecordRead read = ReadRunRecord(full);
    return PlanContinuation(read.record, read.lastWrite, ReadLogExtent(full), wallNowMs);
}

std::string ClockBehindText(const Continuation& plan)
{
    return "the wall clock (" + WithOffset(plan.nowAt, false).toStdString() + ") is behind the log's last line (" +
           WithOffset(plan.lastLineAt, false).toStdString() + "): not continuing, so that times do not go backwards";
}

std::string TimeUpText(const Continuation& plan, const std::string& logPath)
{
    return "The measurement time of " + PrintableName(FullPath(logPath)) + " ended at " +
           WithOffset(plan.endsAt, false).toStdString() +
           " while the run was interrupted: closed as time-up, nothing sampled";
}

} // namespace vesk
