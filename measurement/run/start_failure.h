#pragma once
#include "measurement/line/serial_device.h"

#include <string>

namespace vesk {

// Why a confirmed Start did not run: the output file or the port, and what
// the system said. The words the user reads are chosen from it in one place
// (run_notices).
struct StartFailure {
    // Continue: the run in the file could not go on (the wall clock is
    // behind its last line); nothing was changed.
    enum class Kind { File, Port, Continue };

    Kind kind = Kind::File;
    std::string target; // File: the output file's name as given; Port: "COM3 (/dev/ttyUSB0)"
    OpenResult open;    // Port: how the open ended
    std::string reason; // File: the system's reason, never empty; Continue: why not
};

} // namespace vesk
