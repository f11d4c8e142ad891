#pragma once

namespace vesk {

// A write to a reader that went away (a FIFO's or socket's reader, a closed
// pipe) must fail with EPIPE and a reason, so that the data log holds the
// line and says why, not kill the process as SIGPIPE's default action does.
// A choice for the whole process, so each program's main() makes it first
// thing, not a library. Nothing to do where the system has no SIGPIPE.
void IgnoreBrokenPipeSignal();

} // namespace vesk
