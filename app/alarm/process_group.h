#pragma once
// A command and every process it starts, as one process group: the command
// leads a session of its own, so that a shell hook's children (sleep,
// sendmail, curl) are ended with it, and a Ctrl-C in the terminal reaches
// Vesk alone, which ends its commands itself.
#include <QtGlobal>

QT_FORWARD_DECLARE_CLASS(QProcess)

namespace vesk {

// Once started, the process leads a new session and its process group,
// whose id is the process's own id.
void LeadOwnSession(QProcess& process);

// A process of the group has not ended yet. A zombie has ended (only its
// parent's wait is missing, and an init that never waits leaves it so); a
// process the system hides (another user's, a set-group-id one) counts as
// living.
bool GroupLives(qint64 group);

// Sends the signal to the group's processes; false when none took it.
bool SignalGroup(qint64 group, int signal);

} // namespace vesk
