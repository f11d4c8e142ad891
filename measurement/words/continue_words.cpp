#include "measurement/words/continue_words.h"

#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/line/port_names.h"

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
    if (measurementTime == kUntilStopped)
        return "no measurement time: the run goes on until it is stopped";
    return "measurement time " + std::to_string(measurementTime) + " s; the run will end at " +
           ends.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

} // namespace

std::string ContinuedNotice(const RunState& state, const RunAccount& account)
{
    std::string gap;
    if (!account.interruptions.empty()) {
        const Interruption& last = account.interruptions.back();
        gap = " after " + FormatHms(std::llround(std::max(0.0, last.to - last.from))) + " without it (" +
              (last.ended == RunEndReason::Signal ? "a signal had stopped it)" : "the process had died)");
    }
    const std::string until = state.measurementTime == kUntilStopped
                                  ? "stopped"
                                  : Instant(account.started.addSecs(state.measurementTime));
    return "continued the run started " + Instant(account.started) + " on " + account.port.Described() + gap +
           ", every " + std::to_string(state.sampleInterval) + " s until " + until + ", log " + PrintableName(account.lines.path);
}

std::string TornLineNotice(const std::string& logPath)
{
    return "cut a torn last line off " + PrintableName(logPath) + ": the run ended in the middle of writing it";
}

std::string ContinueQuestionText(const std::string& fullPath, const Continuation& plan)
{
    const RunRecord& r = plan.record;
    const QDateTime ends = plan.endsAt.toLocalTime();
    return PrintableName(fullPath) + " holds a run that was cut short, started " +
           Instant(r.account.started.toLocalTime()) + ".\n\nContinue goes on with its recorded settings: every " +
           std::to_string(r.settings.interval) + " s on " + r.account.port.Described() + ", " +
           Ending(r.settings.measurementTime, ends) + ".\nReplace empties the file and starts a new run with the values just entered.";
}

} // namespace vesk
