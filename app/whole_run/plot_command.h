#pragma once
// `vesk --plot`: the whole-run chart of a log written to a PNG, without a
// display.
#include "app/cli/plot_request.h"

#include <string>

namespace vesk {

// Draws the log as the whole-run window does at the request's size; false
// with the reason when the log cannot be read or holds no log line, or the
// picture cannot be written. Needs a QGuiApplication.
bool PlotLogToPng(const PlotRequest& request, std::string* error);

// The program's --plot: makes its own application object on the offscreen
// platform. Exit status 0 when the picture was written, else 1.
int RunPlot(const PlotRequest& request, int argc, char** argv);

} // namespace vesk
