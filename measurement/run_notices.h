#pragma once
#include "measurement/serial_device.h"

#include <string>

namespace vesk {

class MeasurementRun;

// The texts that tell the user how the run stands, chosen from its typed
// state. Shared by the window's status bar and any other front end.

// Why a confirmed Start could not open the port, e.g.
// "Can't open serial port COM3 (/dev/ttyUSB0): another program is using it".
std::string OpenFailureNotice(const std::string& port, const OpenResult& result);

// What stands in the way of the run right now; empty when all is well.
std::string RunNotice(const MeasurementRun& run);

// Shown before a sample that follows a silent one, while the window is
// held by the read.
std::string WaitingNotice(const MeasurementRun& run);

} // namespace vesk
