#include "common/broken_pipe.h"

#include <csignal>

namespace vesk {

void IgnoreBrokenPipeSignal()
{
#ifdef SIGPIPE
    // Cannot fail for a valid signal and SIG_IGN; should it, the default
    // stays and a gone reader ends the process as before.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
}

} // namespace vesk
