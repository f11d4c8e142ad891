#pragma once
// `vesk --note LOG TEXT`: a note on a run's timeline from a shell, for a
// run that has no window (a service). Its time since Start comes from the
// run record's start instant and the wall clock, as a continued run's do.
#include "app/cli/note_request.h"

#include <QDateTime>

#include <cstdio>

namespace vesk {

// Adds the note at the instant now; the exit status (0 added, 1 no record
// to time it by or not written). Errors go to err.
int RunNoteCommand(const NoteRequest& request, const QDateTime& now, std::FILE* err);

} // namespace vesk
