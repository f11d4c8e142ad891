/*
 * Words everything about picking up a run that was cut short: the notice after continuing it, the
 * notice about bytes cut off its log, the reason existing data is kept, and the question between
 * Continue and Replace. The texts are put together from the run's record and the continuation
 * plan. Instant, Ending and SavedElsewhere hold the phrases; SavedElsewhere returns no closing
 * punctuation, so its callers add their own separators.
 */
#include "measurement/words/continue_words.h"

#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/line/port_names.h"
#include "measurement/log/log_family.h"

#include <algorithm>
#include <cmath>

namespace vesk {
namespace {

std::string Instant(const QDateTime& at)
{
    return WithOffset(at, false).toStdString();
}

// "measurement time 600 s; the run will end at 2026-12-17 14:05:00", or
// that it has no end.
std::string Ending(int measurementTime, const QDateTime& ends)
{
    // In this case ends is not read, so it need not hold a meaningful time.
    if (measurementTime == kUntilStopped)
        return "no measurement time: the run goes on until it is stopped";
    return "measurement time " + std::to_string(measurementTime) + " s; the run will end at " +
           ends.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// Lines an earlier part held at its end went to another file: the log
// alone is not the whole run.
std::string SavedElsewhere(const LogLines& lines)
{
    // Empty unless lines were saved and their file is known; callers test for that to leave out
    // the separator too.
    if (lines.saved == 0 || lines.savedTo.empty())
        return {};
    return Counted(lines.saved, "log line", "log lines") + " of it " + (lines.saved == 1 ? "is" : "are") + " in " +
           lines.savedTo + ", not in the log";
}

} // namespace

std::string ContinuedNotice(const RunState& state, const RunAccount& account)
{
    std::string gap;
    // Only the latest interruption is told, however many the account holds. Its length is held at
    // zero or more, so an end earlier than its start reads as no time rather than a negative one.
    if (!account.interruptions.empty()) {
        const Interruption& last = account.interruptions.back();
        gap = " after " + FormatHms(std::llround(std::max(0.0, last.to - last.from))) + " without it (" +
              (last.ended == RunEndReason::Signal ? "a signal had stopped it)" : "the process had died)");
    }
    // Counted from the original start, so an interruption does not move the end: a 600 s run
    // started at 14:00:00 ends at 14:10:00 even after a gap.
    const std::string until = state.measurementTime == kUntilStopped
                                  ? "stopped"
                                  : Instant(account.started.addSecs(state.measurementTime));
    return "continued the run started " + Instant(account.started) + " on " + account.port.Described() + gap +
           ", every " + std::to_string(state.sampleInterval) + " s until " + until + ", log " + PrintableName(account.lines.path) +
           (SavedElsewhere(account.lines).empty() ? "" : "; " + SavedElsewhere(account.lines));
}

std::string TornLineNotice(const std::string& logPath, const LogExtent& extent)
{
    // What follows the whole lines and is not padding: size 1000, wholeBytes 900 and padding 60
    // leave 40 torn bytes. The arithmetic is unsigned, so wholeBytes and padding together must not
    // exceed size. Without padding the text speaks of a torn line whatever this value is, so call
    // it only when something was cut.
    const std::uint64_t torn = extent.size - extent.wholeBytes - extent.padding;
    if (extent.padding == 0)
        return "cut a torn last line off " + logPath + ": the run ended in the middle of writing it";
    return "cut " + std::string(torn > 0 ? "a torn last line and " : "") +
           Counted(extent.padding, "NUL byte", "NUL bytes") + " off " + PrintableName(logPath) +
           ": a power cut leaves them where a line was being written";
}

// The first case that fits decides the text, from an unreadable record down to plain existing
// data. Apart from the last, each answer carries the same account of what --force would do, with
// the number of lines at stake when it is known to be above zero.
std::string KeptDataText(const Continuation& plan, const std::string& fullPath, bool resume)
{
    using Kind = Continuation::Kind;
    // --force as what it does, never as advice.
    const std::string force = plan.linesInLog > 0
                                  ? "--force replaces its " + Counted(plan.linesInLog, "line", "lines")
                                  : "--force replaces it with a new run";
    // The reason comes last: it may be a field's own sentence.
    if (plan.kind == Kind::Unreadable)
        return "the run in " + fullPath + " cannot be continued (" + force +
               "): " + UnreadableRecordText(fullPath, plan.recordTrouble);
    if (plan.Refused())
        return fullPath + " holds a run that was cut short and cannot be continued (" + force +
               "): " + RefusalText(plan, fullPath);
    if (plan.Continuable())
        return fullPath + " holds a run that was cut short: --resume continues it (" + force + ")";
    // A missing record matters only to someone who asked to resume; otherwise the file is treated
    // as ordinary data below.
    if (plan.kind == Kind::NoRecord && resume)
        return "no run to continue in " + fullPath + ": its run record " + RecordPathFor(fullPath) +
               " is missing (" + force + ")";
    return fullPath + " already holds data: add --force to replace it";
}

std::string ContinueQuestionText(const std::string& fullPath, const Continuation& plan)
{
    const RunRecord& r = plan.record;
    // The planned end is shown in local time, like the start, so that the two can be compared.
    const QDateTime ends = plan.endsAt.toLocalTime();
    return PrintableName(fullPath) + " holds a run that was cut short, started " +
           Instant(r.account.started.toLocalTime()) + ".\n\nContinue goes on with its recorded settings: every " +
           std::to_string(r.settings.interval) + " s on " + r.account.port.Described() + ", " +
           Ending(r.settings.measurementTime, ends) + "." +
           (SavedElsewhere(r.account.lines).empty() ? "" : "\n" + SavedElsewhere(r.account.lines) + ".") +
           "\nReplace empties the file and starts a new run with the values just entered.";
}

} // namespace vesk
