/*
 * Times a note by the recorded Start and the instant now, then appends it to the notes kept for
 * the log.
 */
#include "app/cli/note_command.h"

#include "app/cli/exit_status.h"
#include "common/printable_name.h"
#include "measurement/log/run_notes.h"
#include "measurement/record/run_record_read.h"

namespace vesk {

int RunNoteCommand(const NoteRequest& request, const QDateTime& now, std::FILE* err)
{
    const std::string name = PrintableName(request.log);
    const RecordedStart start = ReadRecordedStart(request.log);
    // Without a valid start instant the command ends before AppendNote, so no note is filed under
    // a meaningless time.
    if (!start.started.isValid()) {
        std::fprintf(err, "vesk: %s: the note's time since Start is unknown\n",
                     PrintableName(RecordTroubleText(request.log, start)).c_str());
        return ExitCode(ExitStatus::StartFailed);
    }
    const RunNote note = NoteAt(start.started, now, request.text);
    std::string error;
    // Shares status 1 with the missing start above; only the text on err tells the two apart.
    if (!AppendNote(request.log, note, &error)) {
        std::fprintf(err, "vesk: can't add the note to %s: %s\n", PrintableName(NotesPathFor(request.log)).c_str(),
                     error.c_str());
        return ExitCode(ExitStatus::StartFailed);
    }
    return ExitCode(ExitStatus::Whole);
}

} // namespace vesk
