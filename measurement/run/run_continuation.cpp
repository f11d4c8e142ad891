/*
 * Decides whether an interrupted run can go on in its log, and words the outcome for the user.
 * ContinuationOf reads the record and the log's extent, counts lines where needed and hands them
 * to PlanContinuation, which touches no file itself. The plan is filled in step by step and
 * returned at the first obstacle, so which of its fields are set depends on its kind.
 */
#include "measurement/run/run_continuation.h"

#include "common/number_format.h"
#include "measurement/line/wire_trace.h"
#include "common/printable_name.h"
#include "measurement/log/output_file.h"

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
    // The cast drops what is below a millisecond: 12.3456 s adds 12345 ms.
    return started.addMSecs(static_cast<qint64>(seconds * 1000.0));
}

// The log as the record knows it: a continuation never claims lines the
// log does not have, and never cuts more than a torn line or padding.
Continuation::Kind KindOfLog(const Continuation& plan)
{
    using Kind = Continuation::Kind;
    // The order matters: a log that could not be read comes with a line count of 0 from
    // ContinuationOf, and would pass for a short one if it were not caught first.
    if (!plan.extent.read)
        return Kind::LogMissing;
    if (plan.extent.tail == LogExtent::Tail::Unknown)
        return Kind::LogTail;
    // Only a shortfall refuses. Against 28 recorded lines, a log of 30 goes on and one of 27 does
    // not.
    if (plan.linesInLog < plan.record.account.lines.written)
        return Kind::LogShort;
    return Kind::Continue;
}

std::string Instant(const QDateTime& at)
{
    return WithOffset(at, false).toStdString();
}

std::string ClockBehindText(const Continuation& plan)
{
    // Times in a log never go backwards: the next line must come after the last.
    const std::string clock = "the wall clock (" + Instant(plan.nowAt) + ") is behind ";
    const std::string why = ": not continuing, so that times do not go backwards";
    if (plan.now < 0.0)
        return clock + "the run's recorded start (started.local " + Instant(plan.record.account.started) + ")" + why;
    return clock + "the log's last line (" + Instant(plan.lastLineAt) + ")" + why;
}

std::string LogTailText(const LogExtent& extent)
{
    // Bytes past the last whole line.
    const std::uint64_t after = extent.size - extent.wholeBytes;
    // The dots tell that more bytes follow than the extent kept for quoting.
    const std::string found = QuotedBytes(extent.tailBytes) + (after > extent.tailBytes.size() ? "..." : "");
    const std::string where = after >= kLogTailBytes
                                  ? "no line end in its last " + std::to_string(kLogTailBytes) + " bytes"
                                  : Counted(after, "byte", "bytes") + " after its last line end";
    return "the log ends in " + where + " that are neither a torn log line nor NUL padding (" + found +
           "): not continuing, nothing was cut";
}

} // namespace

Continuation PlanContinuation(const RecordRead& read, const LogExtent& extent, std::uint64_t linesInLog,
                              std::int64_t wallNowMs)
{
    using Kind = Continuation::Kind;
    Continuation plan;
    plan.extent = extent;
    plan.linesInLog = linesInLog;
    if (!read.record) {
        // Without a usable record only the extent, the line count and the trouble are filled in.
        plan.kind = read.found == RecordFound::Missing ? Kind::NoRecord : Kind::Unreadable;
        plan.recordTrouble = read.why;
        return plan;
    }
    // Set before the end is looked at, so that a run that was not cut short returns here as
    // Finished, without its record copied into the plan.
    plan.kind = Kind::Finished;
    if (!EndedShort(read.record->account.end))
        return plan;
    plan.record = *read.record;
    const QDateTime& started = plan.record.account.started;
    // Both instants are in epoch milliseconds, so a change of time zone since the start does not
    // matter. A start at 10:00:00.000 and a clock at 10:01:30.500 give 90.5.
    plan.now = static_cast<double>(wallNowMs - started.toMSecsSinceEpoch()) / 1000.0;
    plan.nowAt = QDateTime::fromMSecsSinceEpoch(wallNowMs).toOffsetFromUtc(started.offsetFromUtc());
    plan.endsAt = At(started, plan.record.settings.measurementTime);
    // With no last time in the extent, the start itself stands in for the last line.
    const double lastLine = extent.lastSeconds.value_or(0.0);
    plan.lastLineAt = At(started, lastLine);
    plan.kind = KindOfLog(plan);
    if (plan.kind != Kind::Continue)
        return plan;
    // A clock level with the last line counts as behind too: after a line at 60 s, a now of 60.0
    // refuses and 60.5 passes.
    if (plan.now <= lastLine || plan.now < 0.0) {
        plan.kind = Kind::ClockBehind;
        return plan;
    }
    const double written =
        read.lastWrite.isValid() ? static_cast<double>(started.msecsTo(read.lastWrite)) / 1000.0 : lastLine;
    // std::clamp needs its lower bound not above its upper one, which the check for a clock behind
    // has just ensured. With the last line at 60 s and now at 300 s, a record written at 75 s
    // gives 75, one at 50 s gives 60 and one at 400 s gives 300.
    plan.interruptedFrom = std::clamp(written, lastLine, plan.now);
    // The end itself still belongs to the run: of 1000 s, a now of 1000.0 continues and 1000.5 is
    // time up.
    plan.kind = plan.now > plan.record.settings.measurementTime ? Kind::TimeUp : Kind::Continue;
    return plan;
}

Continuation ContinuationOf(const std::string& logPath, std::int64_t wallNowMs)
{
    const std::string full = FullPath(logPath);
    const RecordRead read = ReadRunRecord(full);
    const LogExtent extent = ReadLogExtent(full);
    // The whole log is read once to count its lines, where they are held
    // against the record or named in a refusal; a finished run needs neither.
    const bool finished = read.record && !EndedShort(read.record->account.end);
    // Passing 0 does no harm here, since the plan is settled in both cases before the count is
    // compared.
    const std::uint64_t lines = finished || !extent.read ? 0 : CountLines(full, extent.wholeBytes);
    return PlanContinuation(read, extent, lines, wallNowMs);
}

std::string RefusalText(const Continuation& plan, const std::string& logPath)
{
    using Kind = Continuation::Kind;
    // Built for the log cases only. An Unreadable plan carries an empty record, so its text must
    // not use this.
    const std::string written =
        "its record says " + Counted(plan.record.account.lines.written, "line was", "lines were") + " written to it";
    switch (plan.kind) {
    case Kind::ClockBehind: return ClockBehindText(plan);
    case Kind::LogMissing:
        return (plan.extent.missing ? "the log is missing" : "the log cannot be read (" + plan.extent.trouble + ")") +
               ", but " + written + ": nothing was changed";
    case Kind::LogShort:
        return "the log holds " + Counted(plan.linesInLog, "line", "lines") + ", but " + written +
               ": nothing was changed";
    case Kind::LogTail: return LogTailText(plan.extent);
    case Kind::Unreadable:
        return UnreadableRecordText(FullPath(logPath), plan.recordTrouble);
    case Kind::Continue:
    case Kind::TimeUp:
    case Kind::NoRecord:
    case Kind::Finished: break;
    }
    // Kinds that refuse nothing give an empty text.
    return {};
}

std::string TimeUpText(const Continuation& plan, const std::string& logPath)
{
    return "The measurement time of " + PrintableName(FullPath(logPath)) + " ended at " +
           WithOffset(plan.endsAt, false).toStdString() +
           " while the run was interrupted: closed as time-up, nothing sampled";
}

} // namespace vesk
