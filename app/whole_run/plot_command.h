#pragma once
// `vesk --plot`: the whole-run chart of a log written to a PNG, without a
// display.
#include "app/cli/plot_request.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <string>

namespace vesk {

// Draws the log as the whole-run window does at the request's size, under
// a heading; the exit status: 0 written, 1 with the reason when the log
// cannot be read or holds no log line, or the picture cannot be written, 2
// when the size is too small for the labels to stay apart. Notes that do not
// stop the picture (clock time asked for without a record) go to notes.
// Needs a QGuiApplication.
int PlotLogToPng(const PlotRequest& request, std::string* error, std::string* notes);

// The refusal of a picture file that is the log or a file beside it, before
// anything is written; empty when the output is free. option is "--png", or
// empty where none was typed (the window).
std::string PlotClash(const PlotRequest& request, const std::string& option);

// The heading of a picture of the log: its file name, and its Start from
// the run record when there is one, on the clock of zone.
QString PlotHeading(const std::string& logPath, const QDateTime& started, const QTimeZone& zone);

// The program's --plot: makes its own application object on the offscreen
// platform. Exit status as PlotLogToPng's, and 2 when the picture's file is
// the log or a file beside it.
int RunPlot(const PlotRequest& request, int argc, char** argv);

} // namespace vesk
