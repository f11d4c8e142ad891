/*
 * Words what the user reads when a Start meets a log that already holds data. Two private helpers
 * phrase the reason of the end and the line count. FinishedRunText states the facts, and the
 * refusal and the question both build on that sentence, so the three texts cannot disagree about
 * the same run.
 */
#include "measurement/words/finished_words.h"

#include "measurement/record/run_record.h"

namespace vesk {
namespace {

std::string Why(RunEndReason end)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a reason is added.
    switch (end) {
    case RunEndReason::TimeUp: return "its measurement time was up";
    case RunEndReason::Stopped: return "it was stopped (Measurement > Stop)";
    case RunEndReason::WindowClosed: return "its window was closed";
    case RunEndReason::Running:
    case RunEndReason::Signal: break;
    }
    return "it ended";
}

std::string Lines(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace

std::string FinishedRunText(const std::string& fullPath, const FinishedRun& run)
{
    // Without a valid end time the whole " at ..." part is left out, and the sentence still reads
    // as complete.
    const std::string when = run.ended.isValid() ? " at " + WithOffset(run.ended, false).toStdString() : "";
    return fullPath + " holds a finished run: " + Why(run.end) + when;
}

std::string FinishedRunRefusal(const std::string& fullPath, const FinishedRun& run, const std::string& newName)
{
    return FinishedRunText(fullPath, run) + ". There is nothing to continue: a new run needs a new " + newName +
           ", or --force replaces its " + Lines(run.lines);
}

std::string ReplaceQuestionText(const std::string& fullPath, const std::optional<FinishedRun>& finished)
{
    if (!finished)
        return fullPath + " already holds data. Replace it?";
    return FinishedRunText(fullPath, *finished) + ".\n\nReplace its " + Lines(finished->lines) + "?";
}

} // namespace vesk
